/*
 * Builds the controls panel and the high-contrast plates and ties both to one ComfortOptions
 * component. That component is created first; the button handlers call it through a captured
 * pointer, and its fields receive the panel, value labels, prompt and plates as they are made. The
 * menu manager and player controller are dereferenced without a test, so both must be set in the
 * scene parts beforehand, and the player's score and star labels must exist by then to get plates.
 * The Traductions object is optional: when given, it receives pointers to the captions, which
 * otherwise just keep the text written here.
 */
#include "game/scene/comfort_builder.h"

#include <array>
#include <string>

#include "engine/core/scene.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_element.h"
#include "game/common/comfort_tuning.h"
#include "game/localisation/traductions.h"
#include "game/menus/comfort_options.h"
#include "game/menus/menu_manager.h"
#include "game/player/player_controller.h"
#include "game/scene/scene_parts.h"
#include "game/scene/ui_kit.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Scene;
using ui::kCentre;
using ui::kTop;

constexpr engine::Color kVeil{0.02f, 0.02f, 0.08f, 0.7f};
// Over the options screen (75) and its message panels (77), under the exit dialog (80).
constexpr int kControlsOrder = 78;

// The four key rows land at 250, 415, 580 and 745. Everything below them has a fixed position,
// starting with the reset button at 930, so another row or a larger step means moving those too.
constexpr float kRowTop = 250;
constexpr float kRowStep = 165;

// The rim round a platform's standing slab: the drawing's own 120 x 28 box, so it sits
// where the platform sits; the slab is its top 9 units.
SpriteRef RimSprite() {
    // Half of the 1.8 stroke lies outside the rectangle, so the inset of 0.9 brings its outer edge
    // exactly to the box's left, right and top sides instead of being cut off there.
    return engine::MakeSprite(
        "contrast_rim",
        "<svg xmlns='http://www.w3.org/2000/svg' width='120' height='28' viewBox='0 0 120 28'>"
        "<rect x='0.9' y='0.9' width='118.2' height='8.2' rx='3' fill='#ffffff' "
        "fill-opacity='0.22' stroke='#ffffff' stroke-width='1.8'/></svg>");
}

// Looks the label up under the button, since ui::Control returns only the button.
engine::Label* Caption(const engine::Button& button) {
    return button.gameObject().GetComponentInChildren<engine::Label>();
}

engine::Label& RowCaption(Scene& scene, const std::string& name, GameObject& panel, float x,
                          float y, float width, const char* text) {
    auto& label =
        ui::Text(scene, name, panel, {kTop, {x, y}, {width, 110}}, text, 52, ui::kTextColor, true);
    // Captions of different lengths start at the same x, as long as their rows share x and width.
    label.alignment = engine::TextAlign::kLeft;
    return label;
}

// A solid plate behind a HUD element: its sibling just before it, so it is drawn first,
// placed and sized by ComfortOptions to what it backs; off until high contrast.
ImageRef Plate(Scene& scene, const std::string& name, GameObject* element) {
    GameObject* parent = element ? element->transform().parent() : nullptr;
    // The plate has to be a sibling, so a null element or one without a parent gets none, and the
    // empty reference goes into hudPlates as it is.
    if (!parent) return {};
    auto& plate =
        ui::Picture(scene, name, *parent, {{0, 0}, {}, {0, 0}}, "", tuning::kContrastPlate);
    auto* box = plate.GetComponent<engine::UiElement>();
    box->SetPivot({0, 0});
    // A plate is a backdrop, not a control: a tap on it still jumps.
    box->raycastTarget = false;
    plate.enabled = false;
    // Taking the element's own index pushes the element back by one: with the score at 3, the
    // plate becomes 3 and the score 4.
    plate.gameObject().transform().SetSiblingIndex(element->transform().GetSiblingIndex());
    return &plate;
}

}  // namespace

void BuildComfortPanel(Scene& scene, SceneParts& parts, GameObject& soundSection,
                       Traductions* texts) {
    MenuManager& menu = *parts.menuManager;
    GameObject& holder = scene.Create("Comfort");
    auto& comfort = holder.AddComponent<ComfortOptions>();
    comfort.rimSprite = RimSprite();
    // The handlers copy this pointer and run long after this function has returned, so the
    // component must live as long as the buttons do.
    ComfortOptions* c = &comfort;

    auto& open = ui::Control(
        scene, "Controls", soundSection, {kTop, {0, 1040}, {600, 150}}, "ui_button",
        [c] { c->Open(); }, "Controls");
    // Only the opening button joins the menu's list; the buttons inside the panel are left out.
    menu.optionsButtons.push_back(&open);

    GameObject& screen = ui::Screen(scene, "ControlsScreen", false, kControlsOrder);
    comfort.panel = &screen;
    ui::Picture(scene, "Veil", screen, {kCentre, {}, {1080, 3000}}, "", kVeil);
    GameObject& panel =
        ui::Picture(scene, "Panel", screen, {kCentre, {}, {940, 1600}}, "ui_panel").gameObject();
    auto& title = ui::Text(scene, "ControlsTitle", panel, {kTop, {0, 110}, {800, 110}}, "Controls",
                           66, ui::kGoldColor, true);

    // The name is the stem of the object names, the caption is the starting text, and the member
    // pointer selects the Traductions field that receives the caption's label.
    struct Row {
        const char* name;
        const char* caption;
        LabelRef Traductions::*text;
    };
    // Order matters, because a row's index is also its key action: Left, at index 1, calls
    // CaptureKey(1) and shows its key through keyLabels[1].
    const std::array<Row, engine::kKeyActionCount> rows{{
        {"Jump", "Jump", &Traductions::saltar},
        {"Left", "Left", &Traductions::izquierda},
        {"Right", "Right", &Traductions::derecha},
        {"Back", "Pause / Back", &Traductions::pausa},
    }};
    for (int i = 0; i < engine::kKeyActionCount; ++i) {
        const Row& row = rows[static_cast<size_t>(i)];
        const float y = kRowTop + kRowStep * static_cast<float>(i);
        auto& caption = RowCaption(scene, std::string(row.name) + "KeyCaption", panel, -170, y, 460,
                                   row.caption);
        // The handler copies i; a reference would point at a loop variable that is gone by the
        // time the button is pressed.
        auto& key = ui::Control(
            scene, std::string(row.name) + "Key", panel, {kTop, {240, y}, {330, 130}}, "ui_button",
            [c, i] { c->CaptureKey(i); }, "-");
        comfort.keyLabels[static_cast<size_t>(i)] = Caption(key);
        if (texts) texts->*row.text = &caption;
    }
    auto& reset = ui::Control(
        scene, "DefaultKeys", panel, {kTop, {0, 930}, {600, 130}}, "ui_button",
        [c] { c->ResetKeys(); }, "Default Keys");

    auto& motion =
        RowCaption(scene, "ReducedMotionCaption", panel, -150, 1100, 600, "Reduced Motion");
    auto& motionToggle = ui::Control(
        scene, "ReducedMotion", panel, {kTop, {290, 1100}, {230, 130}}, "ui_button",
        [c] { c->ToggleReducedMotion(); }, "Off");
    comfort.reducedMotionValue = Caption(motionToggle);
    auto& contrast =
        RowCaption(scene, "HighContrastCaption", panel, -150, 1260, 600, "High Contrast");
    auto& contrastToggle = ui::Control(
        scene, "HighContrast", panel, {kTop, {290, 1260}, {230, 130}}, "ui_button",
        [c] { c->ToggleHighContrast(); }, "Off");
    comfort.highContrastValue = Caption(contrastToggle);

    comfort.prompt = &ui::Text(scene, "ControlsPrompt", panel, {kTop, {0, 1385}, {880, 110}}, "",
                               40, ui::kGoldColor, true);
    ui::Control(
        scene, "ControlsClose", panel, {kTop, {0, 1500}, {150, 150}}, "ui_button_round",
        [c] { c->Close(); }, {}, "icon_close");

    // The score stands alone; the count stands in a group with its star, and the plate backs
    // the group.
    PlayerController& player = *parts.playerController;
    GameObject* score = player.pointsText ? &player.pointsText->gameObject() : nullptr;
    GameObject* counter = player.starsText ? player.starsText->transform().parent() : nullptr;
    GameObject* star = nullptr;
    // The first child with an image is taken as the star, so no other picture may come before it
    // in the group.
    if (counter)
        for (GameObject* part : counter->transform().children())
            if (!star && part->GetComponent<engine::Image>()) star = part;
    // These three lists run in parallel, with slot 0 for the score and slot 1 for the stars. The
    // score has no icon, and its empty reference keeps the star in slot 1.
    comfort.hudPlates = {Plate(scene, "ScorePlate", score), Plate(scene, "StarsPlate", counter)};
    comfort.plateTexts = {player.pointsText, player.starsText};
    comfort.plateIcons = {ObjectRef{}, star};

    if (texts) {
        texts->controles = Caption(open);
        texts->tituloControles = &title;
        texts->restablecerTeclas = Caption(reset);
        texts->movimientoReducido = &motion;
        texts->altoContraste = &contrast;
    }
}

}  // namespace game
