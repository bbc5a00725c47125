#include "game/services/games_service.h"

#include <algorithm>

namespace game {

void GamesService::UnlockAchievement(const std::string& id) {
    ++unlockRequests_;
    if (std::find(unlocked_.begin(), unlocked_.end(), id) == unlocked_.end())
        unlocked_.push_back(id);
}

void GamesService::ReportScore(int64_t score, const std::string& /*leaderboard*/,
                               const std::function<void(bool)>& done) {
    reported_.push_back(score);
    if (done) done(true);
}

}  // namespace game
