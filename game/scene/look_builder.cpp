#include "game/scene/look_builder.h"

#include <array>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_element.h"
#include "engine/ui/ui_system.h"
#include "game/localisation/traductions.h"
#include "game/menus/menu_manager.h"
#include "game/player/player_controller.h"
#include "game/player/player_tuning.h"
#include "game/scene/best_score_label.h"
#include "game/scene/comfort_look.h"
#include "game/scene/look_tuning.h"
#include "game/scene/scene_parts.h"
#include "game/scene/ui_kit.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Scene;

void Lighting(Scene& scene) {
    engine::NearLighting lighting;
    lighting.on = true;
    lighting.farBelowOrder = tuning::kFarBelowOrder;
    lighting.skyGlow = tuning::kSkyGlow;
    lighting.skyDusk = tuning::kSkyDusk;
    lighting.fullAtIntensity = tuning::kNearFullAtIntensity;
    lighting.plateau = tuning::kNearPlateau;
    scene.System<engine::RenderSystem>().SetNearLighting(lighting);
}

// The strip goes first among the run screen's children, so everything on it draws over it.
void HudStrip(Scene& scene, MenuManager& menu) {
    if (!menu.playMenu) return;
    auto& strip = ui::Picture(scene, "HudStrip", *menu.playMenu,
                              {ui::kTop,
                               {0, tuning::kHudStripHeight / 2},
                               {engine::CanvasLayout::kReferenceWidth, tuning::kHudStripHeight}},
                              "", tuning::kHudStripColor);
    // Taps on the strip still jump, as they did on the sky there.
    strip.GetComponent<engine::UiElement>()->raycastTarget = false;
    strip.transform().SetSiblingIndex(0);
    ui::Picture(scene, "HudStripLine", strip.gameObject(),
                {ui::kBottom,
                 {0, -tuning::kHudStripLine / 2},
                 {engine::CanvasLayout::kReferenceWidth, tuning::kHudStripLine}},
                "", tuning::kHudStripLineColor)
        .GetComponent<engine::UiElement>()
        ->raycastTarget = false;
}

void Modals(Scene& scene, MenuManager& menu, PlayerController& player) {
    scene.System<engine::UiSystem>().SetModalVeil(tuning::kModalVeil);
    for (GameObject* panel :
         {menu.deathMenu.get(), menu.finalDeathMenu.get(), menu.confirmMenu.get(),
          menu.tutoConfirm.get(), menu.changeLanguage.get()})
        if (panel) ui::Modal(*panel);
    // The sign-in question is asked over a start screen that stays usable.
    if (menu.google) ui::Modal(*menu.google, /*dims=*/false);
    for (GameObject* panel : {player.firstTutorialCanvas.get(), player.secondTutorialCanvas.get(),
                              player.thirdTutorialCanvas.get(), player.fourthTutorialCanvas.get(),
                              player.fifthTutorialCanvas.get(), player.sixthTutorialCanvas.get(),
                              player.kennenTuto1.get(), player.kennenTuto2.get()})
        // A panel inside another tutorial's shows with it, as one.
        if (panel)
            if (auto* element = panel->GetComponent<engine::UiElement>())
                if (!element->parentElement()) ui::Modal(*panel);
    for (engine::Component* c : scene.ComponentsOfType(typeid(engine::UiElement)))
        if (c->gameObject().name() == "FreeStarsConfirm") ui::Modal(c->gameObject());
}

void OpeningMarks(Scene& scene) {
    auto* texts = scene.FindObjectOfType<Traductions>();
    if (!texts) return;
    for (GameObject* mark : {texts->continuarMark.get(), texts->confirmacionSalirMark.get(),
                             texts->confirmacionCompraMark.get(), texts->resetearTutorialMark.get(),
                             texts->logInGoogleMark.get()})
        if (mark)
            if (auto* label = mark->GetComponent<engine::Label>()) label->leadsParent = true;
}

engine::Button* StartButton(MenuManager& menu, std::string_view name) {
    for (const auto& button : menu.startMenu)
        if (button && button->gameObject().name() == name) return button.get();
    return nullptr;
}

void Place(engine::Button* button, engine::Vec2 anchor, engine::Vec2 at, engine::Vec2 size) {
    if (!button) return;
    auto* element = button->GetComponent<engine::UiElement>();
    element->SetAnchor(anchor);
    element->SetPosition(at);
    element->SetSize(size);
}

// Play, then one row of the cape shop, the star shop and the options under it, all on the
// start screen; the best score above Play.
void StartScreen(Scene& scene, MenuManager& menu) {
    if (menu.startMenu.empty() || !menu.startMenu.front()) return;
    GameObject* screen = menu.startMenu.front()->gameObject().transform().parent();
    if (!screen) return;
    const engine::Vec2 round{tuning::kStartRoundSide, tuning::kStartRoundSide};
    // From the top, as the title and the sign-in prompt under it are: on a taller screen the
    // group stays under the title and the prompt below the group, the extra height going to
    // the world at the bottom.
    Place(menu.startMenu.front().get(), ui::kTop, {0, tuning::kStartCentreY + tuning::kPlayY},
          {560, 170});
    const std::array<std::string_view, 3> row{"Shop", "MoneyShop", "Options"};
    for (size_t i = 0; i < row.size(); ++i) {
        engine::Button* button = StartButton(menu, row[i]);
        if (!button) continue;
        // The options button was built in the title's corner; it joins the others.
        if (button->gameObject().transform().parent() != screen)
            button->gameObject().transform().SetParent(screen, false);
        Place(button, ui::kTop,
              {(static_cast<float>(i) - 1) * tuning::kStartRowStep,
               tuning::kStartCentreY + tuning::kStartRowY},
              round);
    }
    // With the title, so that it goes when a run or the options take the screen.
    GameObject* title = menu.title.get();
    if (!title) return;
    GameObject& best =
        ui::Element(scene, "BestScore", *title, {ui::kTop, {0, tuning::kBestScoreY}, {560, 110}});
    best.GetComponent<engine::UiElement>()->raycastTarget = false;
    ui::Picture(scene, "BestScoreIcon", best, {{0, 0.5f}, {150, 0}, {90, 90}}, "icon_trophy")
        .GetComponent<engine::UiElement>()
        ->raycastTarget = false;
    auto& score = ui::Text(scene, "BestScoreValue", best, {{0, 0.5f}, {370, 0}, {320, 110}}, "0",
                           84, ui::kGoldColor, true);
    score.alignment = engine::TextAlign::kLeft;
    ui::Display(score);
    score.gameObject().AddComponent<BestScoreLabel>();
}

// Titles and numbers the other screens set in the body face.
void DisplayFaces(Scene& scene) {
    static constexpr std::array<std::string_view, 9> kNames{
        "Points",      "Stars",      "DeathPoints",       "DeathStars",
        "FinalPoints", "FinalStars", "FinalScoreCaption", "Continue",
        "Money"};
    for (engine::Component* c : scene.ComponentsOfType(typeid(engine::Label)))
        for (std::string_view name : kNames)
            if (c->gameObject().name() == name) static_cast<engine::Label*>(c)->display = true;
}

}  // namespace

void FinishLook(Scene& scene, SceneParts& parts) {
    Lighting(scene);
    if (!parts.menuManager || !parts.playerController) return;
    if (parts.menu) parts.menu->AddComponent<ComfortLook>();
    MenuManager& menu = *parts.menuManager;
    HudStrip(scene, menu);
    Modals(scene, menu, *parts.playerController);
    OpeningMarks(scene);
    StartScreen(scene, menu);
    DisplayFaces(scene);
}

}  // namespace game
