#include "game/services/games_service.h"

#include <algorithm>

namespace game {

void GamesService::UnlockAchievement(const std::string& id) {
    ++unlockRequests_;
    if (std::find(unlocked_.begin(), unlocked_.end(), id) == unlocked_.end())
        unlocked_.push_back(id);
    for (Call& call : calls_)
        if (call.kind == Call::kUnlock && call.id == id) {
            ++call.times;
            return;
        }
    calls_.push_back({Call::kUnlock, id, 0, 1});
}

void GamesService::ReportScore(int64_t score, const std::string& leaderboard,
                               const std::function<void(bool)>& done) {
    reported_.push_back(score);
    calls_.push_back({Call::kScore, leaderboard, score, 1});
    if (done) done(true);
}

}  // namespace game
