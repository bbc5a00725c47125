/*
 * Forwards static calls to the GamesService of the live instance's scene, and does nothing while
 * there is no instance. Awake claims the instance, so Start sets up the service only for the copy
 * that holds it.
 */
#include "game/services/play_games_script.h"

#include "engine/core/scene.h"
#include "game/services/games_service.h"

namespace game {

PlayGamesScript::~PlayGamesScript() {
    // A duplicate being destroyed must not clear the live instance, or the static calls would stop
    // working.
    if (instance == this) SetInstance(nullptr);
}

void PlayGamesScript::Awake() {
    if (instance && instance != this) {
        scene().Remove(gameObject());
        return;
    }
    SetInstance(this);
}

void PlayGamesScript::Start() {
    if (instance != this) return;
    scene().System<GamesService>().Initialize();
    gameObject().keepOnReload = true;
}

void PlayGamesScript::SignIn() {
    if (instance) instance->scene().System<GamesService>().SignIn();
}

void PlayGamesScript::LogOut() {
    if (instance) instance->scene().System<GamesService>().SignOut();
}

void PlayGamesScript::UnlockAchievement(std::string_view id) {
    if (instance) instance->scene().System<GamesService>().UnlockAchievement(id);
}

void PlayGamesScript::ShowAchievementsUI() {
    if (instance) instance->scene().System<GamesService>().ShowAchievementsUI();
}

void PlayGamesScript::ShowLeaderboardsUI() {
    if (instance) instance->scene().System<GamesService>().ShowLeaderboardsUI();
}

}  // namespace game
