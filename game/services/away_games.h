#pragma once

#include <optional>
#include <string_view>

#include "game/services/games_provider.h"

namespace game {

// Which games service the game talks to.
enum class GamesProviderMode {
    kLocal,    // the game's own, on the data folder's profile file
    kNone,     // nothing answers: a sign-in never completes, nothing is ever reported
    kFailing,  // every request fails at once
};
std::optional<GamesProviderMode> GamesProviderModeNamed(std::string_view name);
std::string_view GamesProviderModeName(GamesProviderMode mode);

// A games service that is not there (none) or refuses everything (failing). The player is
// never signed in, no view opens, and the game plays on as if nothing had been asked.
class AwayGamesProvider : public GamesProvider {
  public:
    explicit AwayGamesProvider(GamesProviderMode mode)
        : failing_(mode == GamesProviderMode::kFailing) {}

    void Initialize() override {}
    void Authenticate(const Done& done) override { Answer(done); }
    bool IsAuthenticated() const override { return false; }
    void SignOut() override {}
    void ReportProgress(std::string_view, double, const Done& done) override { Answer(done); }
    void ReportScore(std::string_view, int64_t, const Done& done) override { Answer(done); }
    void ShowAchievementsUI() override {}
    void ShowLeaderboardsUI() override {}
    GamesView openView() const override { return GamesView::kNone; }
    void CloseView() override {}
    const GamesProfile& profile() const override { return nobody_; }

  private:
    void Answer(const Done& done) const {
        if (failing_ && done) done(false);
    }

    bool failing_;
    GamesProfile nobody_;
};

}  // namespace game
