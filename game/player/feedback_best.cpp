#include "game/player/feedback_best.h"

#include <string>

#include "engine/core/scene.h"
#include "engine/ui/label.h"
#include "game/common/character_state.h"
#include "game/player/run_screens.h"

namespace game {

void BestScoreMark::Start() {
    player = FindCharacter(scene());
    // The player's own start, which loads the save, came first: this is the saved best.
    if (player) bestBefore_ = player->maxScore;
    if (newBestMark) newBestMark->SetActive(false);
}

bool BestScoreMark::DeathShown() const {
    return screens && screens->DeathScreenShown();
}

void BestScoreMark::Update() {
    if (!player) return;
    if (!deathSeen_) {
        if (!DeathShown()) {
            // Until the first death the best may still change (a `set`, a late load).
            bestBefore_ = player->maxScore;
            return;
        }
        deathSeen_ = true;
    }
    newBest_ = player->points > bestBefore_;
    if (newBestMark && newBestMark->activeSelf() != newBest_) newBestMark->SetActive(newBest_);
    if (bestText && shownBest_ != player->maxScore) {
        shownBest_ = player->maxScore;
        bestText->text = std::to_string(shownBest_) + "m";
    }
}

}  // namespace game
