#include <array>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/platform.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_element.h"
#include "game/common/character_state.h"
#include "game/common/named_slot.h"
#include "game/common/scene_index.h"
#include "game/localisation/linea_score_trad.h"
#include "game/menus/menu_manager.h"
#include "game/menus/menu_tuning.h"
#include "game/persistence/generic_save.h"
#include "game/player/player_tuning.h"
#include "game/world/shadow.h"

// The run's way in and out: the start sequence, and leaving through a scene reload.
namespace game {
namespace {

constexpr const char* kPlayAgainKey = "PlayAgain";

void DisableButtons(engine::GameObject& screen) {
    if (auto* button = screen.GetComponent<engine::Button>()) button->interactable = false;
    engine::Transform& node = screen.transform();
    for (int i = 0; i < node.childCount(); ++i)
        if (engine::GameObject* child = node.GetChild(i)) DisableButtons(*child);
}

constexpr const char* kMarker = "MenuManager: score marker";

const LineaScoreTrad* MarkerTexts(const engine::GameObject& marker) {
    const auto* texts = marker.GetComponent<LineaScoreTrad>();
    if (!texts) engine::LogWarning(std::string(kMarker) + " without LineaScoreTrad; no text shown");
    return texts;
}

engine::SpriteRenderer* LookOf(const ObjectRef& object) {
    return object ? object->GetComponent<engine::SpriteRenderer>() : nullptr;
}

}  // namespace

void MenuManager::Save() {
    if (save) save->SaveData();
}

void MenuManager::StartFromPreference() {
    engine::PreferenceStore& prefs = scene().System<engine::Platform>().preferences();
    if (prefs.GetInt(kPlayAgainKey) != 1) return;
    Play();
    for (const ButtonRef& button : startMenu) SetShown(button, false);
    prefs.DeleteKey(kPlayAgainKey);
}

void MenuManager::Play() {
    // The Play button stays on screen while the camera comes down; a second press must not
    // start a second sequence (and a second first jump).
    if (runStarting) return;
    runStarting = true;
    SetShown(playMenu, true);
    StartRoutine(PlayAction());
}

engine::Routine MenuManager::PlayAction() {
    if (Shadow* darkness = ShadowOf()) ShowSlot(darkness->glow, true, "MenuManager", "Shadow glow");
    std::array<engine::Color, 2> steps{engine::Color{0, 0, 0, 0}, engine::Color{0, 0, 0, 0}};
    if (!startMenu.empty() && startMenu[0]) {
        if (auto* pressed = startMenu[0]->GetComponent<engine::Animator>())
            pressed->SetBool("Pressed", true);
        // Up where the title was, so that the character coming into view is not under it.
        if (auto* place = startMenu[0]->GetComponent<engine::UiElement>()) {
            place->SetAnchor({0.5f, 0.5f});
            place->SetPosition({0, tuning::kPlayDuringDescentY});
        }
    }
    for (size_t i = 1; i < startMenu.size(); ++i) SetShown(startMenu[i], false);
    SetShown(title, false);
    co_await engine::WaitSeconds{0.5f};

    // The camera comes down to the character; the Shadow sinks out of the way meanwhile.
    for (;;) {
        engine::Camera* camera = engine::Camera::main(scene());
        if (!camera || !player) break;
        engine::Transform& view = camera->transform();
        float c = view.position().y;
        float p = player->transform().position().y;
        if (c < p) {
            if (myAnimator) myAnimator->SetBool("WakeUp", true);
            co_await engine::WaitSeconds{1.35f};
            break;
        }
        float dt = scene().time().deltaTime;
        view.SetPosition(engine::Lerp(engine::Vec3{0, c, tuning::kCameraDepth},
                                      engine::Vec3{0, p - 0.1f, tuning::kCameraDepth}, 2 * dt));
        if (shadow) {
            engine::Vec3 s = shadow->transform().position();
            engine::Vec3 to = engine::Lerp(engine::Vec3{0, s.y, 0},
                                           engine::Vec3{0, tuning::kShadowRestY, 0}, 0.5f * dt);
            shadow->transform().SetPosition({to.x, to.y, s.z});
        }
        co_await engine::NextFrame{};
    }
    if (!startMenu.empty()) SetShown(startMenu[0], false);
    co_await engine::NextFrame{};

    // The starting platforms fade in; their alphas run past 1 up to 3 and are kept so.
    for (;;) {
        engine::SpriteRenderer* first = LookOf(plat1);
        engine::SpriteRenderer* second = LookOf(plat2);
        if (!first || !second) break;
        if (!(first->color.a < tuning::kPlatformFullAlpha &&
              second->color.a < tuning::kPlatformFullAlpha))
            break;
        auto add = [](engine::Color& c, const engine::Color& step) {
            c = {c.r + step.r, c.g + step.g, c.b + step.b, c.a + step.a};
        };
        add(first->color, steps[0]);
        add(second->color, steps[1]);
        steps[0].a += tuning::kPlatformFadeStep;
        steps[1].a += tuning::kPlatformFadeStep;
        co_await engine::NextFrame{};
    }

    // A tutorial that is due comes first; it ends by showing these same controls.
    if (player && player->tutorial)
        player->Tutorial();
    else if (player && player->kennenTutorial && player->Wears(Cape::kennen))
        player->KennenTutorial();
    else
        ShowRunControls();
    PlaceScoreMarkers();
    co_await engine::NextFrame{};
}

void MenuManager::ShowRunControls() {
    SetShown(points, true);
    SetShown(pause, true);
    SetShown(tapToJump, true);
    if (player) SetShown(player->starsText, true);
    if (Shadow* darkness = ShadowOf()) darkness->shadowSpeed = 0;
}

void MenuManager::PlaceScoreMarkers() {
    if (!player || !player->scoreLine) return;
    if (player->lastScore > 10) {
        engine::GameObject& marker =
            scene().Instantiate(*player->scoreLine, {0, player->lastScore, 0});
        if (auto* texts = MarkerTexts(marker))
            ShowSlot(texts->lastScoreText, true, kMarker, "last-score text");
    }
    if (player->maxScore > 10) {
        engine::GameObject& marker =
            scene().Instantiate(*player->scoreLine, {0, static_cast<float>(player->maxScore), 0});
        if (auto* texts = MarkerTexts(marker))
            ShowSlot(texts->maxScoreText, true, kMarker, "best-score text");
    }
}

bool MenuManager::BeginLeaving() {
    // The reload waits for the frame's end; a click and Enter in the same frame would
    // otherwise bank the run's stars twice, and save them so.
    if (leaving) return false;
    leaving = true;
    if (finalDeathMenu) DisableButtons(*finalDeathMenu);
    return true;
}

void MenuManager::GoToStart() {
    if (!BeginLeaving()) return;
    if (player) player->progress().BankRunStars();
    Save();
    scene().RequestReload(kGameSceneIndex);
}

void MenuManager::PlayAgain() {
    if (!BeginLeaving()) return;
    if (player) player->progress().BankRunStars();
    engine::PreferenceStore& prefs = scene().System<engine::Platform>().preferences();
    prefs.DeleteKey(kPlayAgainKey);
    prefs.SetInt(kPlayAgainKey, 1);
    Save();
    scene().RequestReload(kGameSceneIndex);
}

void MenuManager::Close() {
    Save();
    scene().System<engine::Platform>().Quit();
}

}  // namespace game
