#include "app/dump_options.h"

#include <array>
#include <utility>

#include "app/dump_fields.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/ui/label.h"
#include "game/common/character_state.h"
#include "game/common/comfort.h"
#include "game/menus/comfort_options.h"
#include "game/menus/menu_manager.h"
#include "game/services/games_service.h"

namespace app {
namespace {

using nlohmann::json;

bool ShownSelf(const engine::ObjectRef& object) {
    return object && object->activeSelf();
}

std::string_view TextOf(const game::LabelRef& label) {
    return label ? std::string_view(label->text) : std::string_view();
}

// The player's keys by action, the capture, both comfort settings and the last rumble.
json ComfortSection(engine::Scene& scene) {
    const engine::Input& input = scene.System<engine::Input>();
    json keys = json::object();
    for (engine::KeyAction action : engine::kKeyActions)
        keys[std::string(engine::KeyActionName(action))] =
            engine::KeyMap::KeyName(input.keyMap().key(action));
    const auto* comfort = scene.FindObjectOfType<game::ComfortOptions>();
    const int capturing = comfort ? comfort->capturing : -1;
    const engine::RumbleRecord& rumble = input.lastRumble();
    json lastRumble = nullptr;
    if (rumble.count > 0)
        lastRumble = {{"moment", rumble.pulse.moment},
                      {"low", Number(rumble.pulse.low)},
                      {"high", Number(rumble.pulse.high)},
                      {"milliseconds", rumble.pulse.milliseconds},
                      {"felt", rumble.felt}};
    return {
        {"keys", std::move(keys)},
        {"capturing", capturing >= 0
                          ? json(engine::KeyActionName(static_cast<engine::KeyAction>(capturing)))
                          : json(nullptr)},
        {"controlsShown", comfort && ShownSelf(comfort->panel)},
        {"reducedMotion", game::ComfortOf(scene).reducedMotion},
        {"highContrast", game::ComfortOf(scene).highContrast},
        {"lastRumble", std::move(lastRumble)},
        {"rumbles", rumble.count},
    };
}

}  // namespace

void DumpOptions(engine::Scene& scene, json& section) {
    section = json::object();
    auto* menu = scene.FindObjectOfType<game::MenuManager>();
    if (!menu) return;
    json titles = json::object();
    if (menu->titlesOptions)
        for (engine::GameObject* title : menu->titlesOptions->transform().children())
            if (auto* label = title->GetComponentInChildren<engine::Label>())
                titles[title->name()] = Number(label->color.a);
    auto& games = scene.System<game::GamesService>();
    // The menu's own working flags, as its table shows them.
    json fields = json::object();
    JsonWriter writer(fields, /*nested=*/false);
    menu->Reflect(writer);
    section = {
        {"shown", ShownSelf(menu->optionsMenu)},
        {"running", fields["running"]},
        {"panelX", Number(game::LocalXOf(menu->optionsMenu))},
        {"stripX", Number(game::LocalXOf(menu->titlesOptions))},
        {"titleAlphas", std::move(titles)},
        {"musicPercent", TextOf(menu->musicPercent)},
        {"sfxPercent", TextOf(menu->sfxPercent)},
        {"maxScore", TextOf(menu->maxScore)},
        {"changeLanguage", ShownSelf(menu->changeLanguage)},
        {"tutoConfirm", ShownSelf(menu->tutoConfirm)},
        {"google", ShownSelf(menu->google)},
        {"logIn", ShownSelf(menu->log.object())},
        {"logOut", ShownSelf(menu->close.object())},
        {"achievementsViews", games.achievementsViews()},
        {"leaderboardsViews", games.leaderboardsViews()},
        {"linksOpened", fields["linksOpened"]},
        {"lastPageOpened", scene.System<engine::Platform>().lastOpenedPage()},
        {"comfort", ComfortSection(scene)},
    };
}

void DumpTutorials(engine::Scene& scene, json& section) {
    section = json::object();
    auto* pc = game::FindCharacter(scene);
    if (!pc) return;
    // The panels in the order a player meets them, with the child that goes on from each.
    const std::array<std::pair<const engine::ObjectRef*, int>, 8> panels{{
        {&pc->firstTutorialCanvas, 3},
        {&pc->secondTutorialCanvas, 3},
        {&pc->thirdTutorialCanvas, 3},
        {&pc->kennenTuto1, 3},
        {&pc->kennenTuto2, 3},
        {&pc->fourthTutorialCanvas, 3},
        {&pc->fifthTutorialCanvas, 2},
        {&pc->sixthTutorialCanvas, 3},
    }};
    json shown = json::array();
    json ready = json::array();
    for (const auto& [panel, next] : panels) {
        const engine::ObjectRef& object = *panel;
        if (!object || !object->activeInHierarchy()) continue;
        shown.push_back(object->name());
        engine::GameObject* control = object->transform().GetChild(next);
        if (control && control->activeSelf()) ready.push_back(control->name());
    }
    section = {{"tutorial", pc->tutorial},
               {"kennenTutorial", pc->kennenTutorial},
               {"panels", std::move(shown)},
               {"continueShown", std::move(ready)}};
}

}  // namespace app
