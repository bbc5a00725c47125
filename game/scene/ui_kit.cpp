/*
 * Builds the objects of the game's screens: a call creates a scene object, adds its UI components
 * and returns a reference the caller can go on adjusting. Element does the placing for the others:
 * Picture puts an image on it, Text a label, and Control puts a button on a Picture with an
 * optional icon and caption as children. Screen makes the roots these can hang under. Display and
 * Modal change what already exists, so Modal belongs after the panel's pictures are in place.
 */
#include "game/scene/ui_kit.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_element.h"
#include "game/scene/art_sprites.h"

namespace game::ui {

engine::GameObject& Screen(engine::Scene& scene, const std::string& name, bool shown,
                           int sortOrder) {
    engine::GameObject& screen = scene.Create(name);
    auto& element = screen.AddComponent<engine::UiElement>();
    element.SetSize({1080, 1920});
    element.SetFillParent(true);
    // The root covers the whole canvas, so as a target it could take clicks meant for a screen
    // below.
    element.raycastTarget = false;
    element.SetSortOrder(sortOrder);
    screen.SetActive(shown);
    return screen;
}

engine::GameObject& Element(engine::Scene& scene, const std::string& name,
                            engine::GameObject& parent, const Place& place) {
    engine::GameObject& object = scene.Create(name, &parent);
    auto& element = object.AddComponent<engine::UiElement>();
    element.SetAnchor(place.anchor);
    element.SetPosition(place.position);
    element.SetSize(place.size);
    return object;
}

engine::Image& Picture(engine::Scene& scene, const std::string& name, engine::GameObject& parent,
                       const Place& place, std::string_view drawing, engine::Color color) {
    engine::GameObject& object = Element(scene, name, parent, place);
    auto& image = object.AddComponent<engine::Image>();
    // An empty drawing leaves the sprite unset, and the image has just its colour.
    if (!drawing.empty()) image.sprite = ArtSprite(drawing);
    image.color = color;
    return image;
}

engine::Label& Text(engine::Scene& scene, const std::string& name, engine::GameObject& parent,
                    const Place& place, std::string text, float fontSize, engine::Color color,
                    bool bold) {
    engine::GameObject& object = Element(scene, name, parent, place);
    // A label lies over its button or panel and would otherwise catch the clicks meant for them.
    object.GetComponent<engine::UiElement>()->raycastTarget = false;
    auto& label = object.AddComponent<engine::Label>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.color = color;
    label.bold = bold;
    label.wrap = true;
    return label;
}

engine::Button& Control(engine::Scene& scene, const std::string& name, engine::GameObject& parent,
                        const Place& place, std::string_view drawing, std::function<void()> onClick,
                        std::string caption, std::string_view icon) {
    engine::Image& image = Picture(scene, name, parent, place, drawing);
    engine::GameObject& object = image.gameObject();
    auto& button = object.AddComponent<engine::Button>();
    // This drawing has pressed and disabled pictures to go with it; with others the button keeps
    // its default states.
    if (drawing == "ui_button") {
        button.pressed.sprite = ArtSprite("ui_button_pressed");
        button.disabled.sprite = ArtSprite("ui_button_disabled");
        button.disabled.tint = {1, 1, 1, 0.8f};
    }
    button.AddListener(std::move(onClick));
    float side = std::min(place.size.x, place.size.y);
    if (!icon.empty()) {
        // The icon is a square of 0.6 of the shorter side, centred unless a caption needs the
        // room. On a captioned 400 x 100 button it is 60 wide with its centre at -200 + 60 = -140,
        // which leaves 30 to the left edge.
        Place inner{{0.5f, 0.5f}, {}, {side * 0.6f, side * 0.6f}};
        if (!caption.empty()) inner.position.x = -place.size.x / 2 + side * 0.6f;
        Picture(scene, name + "Icon", object, inner, icon)
            .gameObject()
            .GetComponent<engine::UiElement>()
            ->raycastTarget = false;
    }
    // The caption's box is the whole button even beside an icon; on a 400 x 100 button the letters
    // are 40 high.
    if (!caption.empty())
        Text(scene, name + "Caption", object, {{0.5f, 0.5f}, {}, place.size}, std::move(caption),
             side * 0.4f, kTextColor, true);
    return button;
}

engine::Label& Display(engine::Label& label) {
    label.display = true;
    return label;
}

namespace {

// Walks down the subtree and marks images by the start of their sprite's name; an image without a
// sprite is passed over.
void SolidGlass(engine::GameObject& object) {
    if (auto* image = object.GetComponent<engine::Image>())
        if (image->sprite && image->sprite->name.starts_with("ui_panel")) image->solid = true;
    for (engine::GameObject* child : object.transform().children()) SolidGlass(*child);
}

}  // namespace

// The walk over the glass happens once, here: a picture added to the panel later is not made
// solid. An object without a UiElement is left as it was.
void Modal(engine::GameObject& panel, bool dims) {
    auto* element = panel.GetComponent<engine::UiElement>();
    if (!element) return;
    element->SetModal(true);
    element->dimsBehind = dims;
    SolidGlass(panel);
}

}  // namespace game::ui
