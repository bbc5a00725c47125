#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/scene_system.h"

namespace engine {
class Scene;
}

namespace game {

// The outside games service: sign-in, achievements, the leaderboard. The desktop build
// has no such service, so this local one keeps what the game asked of it in memory,
// where tests and the driver can see every unlock and report.
class GamesService : public engine::SceneSystem {
  public:
    explicit GamesService(engine::Scene&) {}

    // Once per app run, by the surviving PlayGamesScript.
    void Initialize() { ++initializations_; }
    int initializations() const { return initializations_; }

    bool IsAuthenticated() const { return signedIn_; }
    void SignIn() { signedIn_ = true; }
    void SignOut() { signedIn_ = false; }

    void UnlockAchievement(const std::string& id);
    void ReportScore(int64_t score, const std::string& leaderboard,
                     const std::function<void(bool)>& done);
    // The service's own views; here only counted.
    void ShowAchievementsUI() { ++achievementsViews_; }
    void ShowLeaderboardsUI() { ++leaderboardsViews_; }
    int achievementsViews() const { return achievementsViews_; }
    int leaderboardsViews() const { return leaderboardsViews_; }

    // What has been asked of the service, for tests and the dump.
    const std::vector<std::string>& unlocked() const { return unlocked_; }
    int unlockRequests() const { return unlockRequests_; }
    const std::vector<int64_t>& reportedScores() const { return reported_; }

    // Every call in the order it was first made. The game asks for the same unlock every
    // frame its condition holds, so a repeated unlock counts up its first entry instead of
    // adding one; each score report is an entry of its own.
    struct Call {
        enum Kind { kUnlock, kScore };
        Kind kind = kUnlock;
        std::string id;  // the achievement or the leaderboard
        int64_t score = 0;
        int times = 1;
    };
    const std::vector<Call>& calls() const { return calls_; }

  private:
    bool signedIn_ = false;
    int initializations_ = 0;
    std::vector<Call> calls_;
    std::vector<std::string> unlocked_;  // each id once, in the order first unlocked
    int unlockRequests_ = 0;
    std::vector<int64_t> reported_;
    int achievementsViews_ = 0;
    int leaderboardsViews_ = 0;
};

}  // namespace game
