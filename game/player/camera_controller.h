#pragma once

#include "engine/core/field_table.h"
#include "game/common/field_types.h"
#include "game/common/partner.h"

namespace engine {
class Camera;
class RenderSystem;
}  // namespace engine

namespace game {

// On the main camera: shows the same width of the world on every screen, also while a window
// is resized, and keeps the column centred at the character's height during a run. In the
// menus it leaves the camera to the run flow.
class CameraController : public engine::ComponentWithFields<CameraController> {
  public:
    // The character's object (the one with PlayerController).
    ObjectRef player;

    static constexpr auto Fields();
    void Start() override;
    void Update() override;
    bool Dumped() const override { return true; }

  private:
    void FitToScreen();
    // The view's half height, as the dump shows it; 0 without a camera.
    static float ViewSize(const CameraController& controller);

    Partner<engine::Camera> view = nullptr;
    engine::RenderSystem* screen = nullptr;
    // The screen the view was last sized for.
    int fittedWidth = 0;
    int fittedHeight = 0;
};

constexpr auto CameraController::Fields() {
    using C = CameraController;
    using engine::Figure, engine::Reference;
    return std::tuple{
        Reference("player", &C::player),
        Figure("position.y", [](const C& c) { return c.transform().position().y; }),
        Figure("position.x", [](const C& c) { return c.transform().position().x; }),
        Figure("position.z", [](const C& c) { return c.transform().position().z; }),
        Figure("orthographicSize", &C::ViewSize),
    };
}

}  // namespace game
