#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene_system.h"
#include "game/services/games_provider.h"

namespace engine {
class Scene;
}

namespace game {

// Where the local games service keeps its player, inside the data folder.
inline constexpr const char* kGamesFileName = "Saves/games_service.json";

// The games service as the game sees it: sign-in, achievements, the leaderboard and their
// views, passed on to the provider behind it. It lives for the whole app run, across scene
// reloads, so the provider's file is read once. It also keeps in memory what the game
// asked of the service, where tests and the driver can see every unlock and report.
class GamesService : public engine::SceneSystem {
  public:
    explicit GamesService(engine::Scene& scene);
    ~GamesService() override;

    // Once per app run, by the surviving PlayGamesScript.
    void Initialize();
    int initializations() const { return initializations_; }

    bool IsAuthenticated() const { return provider_ && provider_->IsAuthenticated(); }
    void SignIn();
    // Signing in, then giving the leaderboard the best score the save already holds when the
    // service has none as high: a first sign-in does not leave it empty.
    void SignIn(int64_t bestHeld);
    void SignOut();
    // Whether the service in use keeps everything on this computer; the one made on first
    // need does.
    bool OnThisComputer() const { return !provider_ || provider_->OnThisComputer(); }

    // Nothing reaches the provider while signed out; the request is still recorded.
    void UnlockAchievement(std::string_view id);
    void ReportScore(int64_t score, std::string_view leaderboard, const GamesProvider::Done& done);
    void ShowAchievementsUI();
    void ShowLeaderboardsUI();
    int achievementsViews() const { return achievementsViews_; }
    int leaderboardsViews() const { return leaderboardsViews_; }
    GamesView openView() const { return provider_ ? provider_->openView() : GamesView::kNone; }
    // True when a view was open: the Back key that closed it does nothing else.
    bool CloseView();
    const GamesProfile& profile() const;

    // The provider, made on first need: the local one, on the data folder's profile file.
    GamesProvider& provider();
    // The provider when one has been made, else null.
    const GamesProvider* current() const { return provider_.get(); }
    // Another provider in place of the local one (tests: a service that fails).
    void SetProvider(std::unique_ptr<GamesProvider> provider) { provider_ = std::move(provider); }

    // What has been asked of the service, for tests and the dump.
    const std::vector<std::string>& unlocked() const { return unlocked_; }
    int unlockRequests() const { return unlockRequests_; }
    const std::vector<int64_t>& reportedScores() const { return reported_; }

    // Every call in the order it was first made. The game asks for the same unlock every
    // frame its condition holds, so a repeated unlock counts up its first entry instead of
    // adding one; each score report is an entry of its own; a sign-in, a sign-out or a view
    // asked for again right after the same call counts that one up.
    struct Call {
        enum Kind { kUnlock, kScore, kSignIn, kSignOut, kView };
        Kind kind = kUnlock;
        std::string id;  // the achievement or the leaderboard
        int64_t score = 0;
        int times = 1;
    };
    const std::vector<Call>& calls() const { return calls_; }

  private:
    void RecordRepeat(Call::Kind kind, std::string_view id);

    engine::Scene& scene_;
    std::unique_ptr<GamesProvider> provider_;
    int initializations_ = 0;
    std::vector<Call> calls_;
    std::vector<std::string> unlocked_;  // each id once, in the order first unlocked
    int unlockRequests_ = 0;
    std::vector<int64_t> reported_;
    int achievementsViews_ = 0;
    int leaderboardsViews_ = 0;
};

}  // namespace game
