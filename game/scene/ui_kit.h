#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "game/common/engine_types.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Label;
class Scene;
}  // namespace engine

namespace game::ui {

// Small builders for the screens. Positions and sizes are reference pixels of the
// 1080 x 1920 canvas, y down, relative to the parent's anchor point.
struct Place {
    engine::Vec2 anchor{0.5f, 0.5f};
    engine::Vec2 position;
    engine::Vec2 size{100, 100};
};

// Anchors: points of the parent's rectangle, 0..1 from its top-left corner.
inline constexpr engine::Vec2 kTop{0.5f, 0};
inline constexpr engine::Vec2 kTopLeft{0, 0};
inline constexpr engine::Vec2 kTopRight{1, 0};
inline constexpr engine::Vec2 kCentre{0.5f, 0.5f};
inline constexpr engine::Vec2 kBottom{0.5f, 1};

inline constexpr engine::Color kTextColor{0.93f, 0.94f, 1.0f, 1};
inline constexpr engine::Color kGoldColor{1.0f, 0.86f, 0.45f, 1};

// A screen: a full-canvas element without a picture of its own, hidden or shown.
engine::GameObject& Screen(engine::Scene& scene, const std::string& name, bool shown,
                           int sortOrder);
engine::GameObject& Element(engine::Scene& scene, const std::string& name,
                            engine::GameObject& parent, const Place& place);
engine::Image& Picture(engine::Scene& scene, const std::string& name, engine::GameObject& parent,
                       const Place& place, std::string_view drawing,
                       engine::Color color = {1, 1, 1, 1});
engine::Label& Text(engine::Scene& scene, const std::string& name, engine::GameObject& parent,
                    const Place& place, std::string text, float fontSize,
                    engine::Color color = kTextColor, bool bold = false);
// A button with its drawing and, when given, a caption or an icon on it.
engine::Button& Control(engine::Scene& scene, const std::string& name, engine::GameObject& parent,
                        const Place& place, std::string_view drawing, std::function<void()> onClick,
                        std::string caption = {}, std::string_view icon = {});

// Sets a title or a number in the display face.
engine::Label& Display(engine::Label& label);
// Makes a shown panel modal: it dims what is behind it (unless `dims` is false), only the
// topmost of several is seen, and its glass pictures are drawn solid.
void Modal(engine::GameObject& panel, bool dims = true);

}  // namespace game::ui
