#include <climits>
#include <string>

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/common/comfort_tuning.h"
#include "game/menus/menu_manager.h"
#include "game/player/player_controller.h"
#include "game/player/player_tuning.h"
#include "game/services/games_service.h"
#include "game/services/gpgs_ids.h"
#include "game/world/shadow.h"

namespace game {
namespace {

struct HeightAchievement {
    int points;
    const char* id;
};

// Each is asked for only once the one before it was reached; the last one needs more than
// 4999, which for whole points is 5000.
constexpr HeightAchievement kHeightAchievements[] = {
    {100, GPGSIds::achievement_orion},       {200, GPGSIds::achievement_ursa_minor},
    {500, GPGSIds::achievement_ursa_maior},  {1000, GPGSIds::achievement_cassiopeia},
    {2000, GPGSIds::achievement_argo_navis}, {5000, GPGSIds::achievement_andromeda},
};

}  // namespace

void PlayerController::HeightScore() {
    const float y = transform().position().y;
    if (!(y > static_cast<float>(points))) return;
    const float lifted = y + 0.0001f;
    // A height past what an int holds is no score anyone climbs to; hold it there.
    points = lifted >= static_cast<double>(INT_MAX) ? INT_MAX
                                                    : static_cast<int>(engine::RoundToInt(lifted));
    if (pointsText) pointsText->text = std::to_string(points);
    UnlockHeightAchievements();
}

void PlayerController::UnlockHeightAchievements() {
    if (!SignedIn()) return;
    auto& games = scene().System<GamesService>();
    for (const HeightAchievement& step : kHeightAchievements) {
        if (points < step.points) break;
        games.UnlockAchievement(step.id);
    }
}

void PlayerController::Death() {
    // The Shadow swallows what it reaches; a character riding a platform there must not go
    // with it.
    transform().DetachFromParent();
    if (menu && menu->playMenu) menu->playMenu->SetActive(false);
    HoldStill();
    speed = 0;
    jumpSpeed = 0;
    if (shadow) shadow->shadowSpeed = 0;
    auto& games = scene().System<GamesService>();
    if (SignedIn()) games.UnlockAchievement(GPGSIds::achievement_poor_little_thing);
    if (myAnimator) myAnimator->Play("Idle");
    scene().System<engine::Input>().Rumble(tuning::kDeathRumble);

    if (revived) {
        if (menu) menu->FinalDeathMenu();
    } else if (menu) {
        if (money < tuning::kRevivalPrice && menu->starsPay) menu->starsPay->interactable = false;
        if (menu->deathMenu) menu->deathMenu->SetActive(true);
    }

    if (points > maxScore) {
        maxScore = points;
        if (SignedIn()) games.ReportScore(maxScore, GPGSIds::leaderboard_leaderboards, [](bool) {});
    }
    if (deathPointsText) deathPointsText->text = std::to_string(points) + "m";
    if (deathStarsText) deathStarsText->text = std::to_string(inGameStars);
    lastScore = static_cast<float>(points);
}

void PlayerController::HoldStill() {
    // A body left to fall sinks through the Shadow, whose trigger only answers an entry: a
    // revival taken late would start its rescue far below and the run could never end.
    caught = true;
    if (!rb) return;
    rb->SetGravityScale(0);
    rb->SetVelocity({0, 0});
    rb->SetAngularVelocity(0);
}

}  // namespace game
