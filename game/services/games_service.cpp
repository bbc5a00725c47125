/*
 * Stands between the game and its games provider: a request is first noted in memory, then passed
 * on. Unlocks and scores reach the provider only while signed in, whereas signing in or opening a
 * view makes the local provider if there is none yet. Queries such as profile never make one and,
 * without it, answer as for a player who is signed out. A provider set before the first such
 * request keeps the local one from being made.
 */
#include "game/services/games_service.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/scene.h"
#include "engine/platform/clock.h"
#include "engine/platform/platform.h"
#include "game/services/gpgs_ids.h"
#include "game/services/local_games.h"

namespace game {

GamesService::GamesService(engine::Scene& scene) : scene_(scene) {}

GamesService::~GamesService() = default;

GamesProvider& GamesService::provider() {
    if (!provider_) {
        const std::string& data = scene_.System<engine::Platform>().dataFolder();
        std::filesystem::path file;
        // A second game on the same data folder reads the profile but leaves writing it to
        // the first, as it does with the save.
        engine::Platform& platform = scene_.System<engine::Platform>();
        // Without a data folder the path stays empty and the platform is not asked about writing.
        bool mayWrite = true;
        if (!data.empty()) {
            file = std::filesystem::path(data) / kGamesFileName;
            mayWrite = platform.mayWrite();
        }
        // The callback outlives this call, so it holds the scene's address by value; the clock is
        // looked up afresh for each date.
        engine::Scene* scene = &scene_;
        provider_ = std::make_unique<LocalGamesProvider>(
            std::move(file),
            [scene] { return engine::FormatLocalDateTime(scene->System<engine::Clock>().Now()); },
            mayWrite, &platform.writeFailures());
    }
    return *provider_;
}

void GamesService::Initialize() {
    ++initializations_;
    provider().Initialize();
}

// The outcome is not awaited: callers ask IsAuthenticated when it matters.
void GamesService::RecordRepeat(Call::Kind kind, std::string_view id) {
    // Only the last entry is compared, which keeps the order of calls readable: sign-in, sign-in,
    // view, sign-in gives three entries counted 2, 1 and 1.
    if (!calls_.empty() && calls_.back().kind == kind && calls_.back().id == id)
        ++calls_.back().times;
    else
        calls_.push_back({kind, std::string(id), 0, 1});
}

void GamesService::SignIn() {
    RecordRepeat(Call::kSignIn, {});
    provider().Authenticate(nullptr);
}

void GamesService::SignIn(int64_t bestHeld) {
    SignIn();
    // Read straight after the request, so the score is passed on only if the provider signed in
    // within that call. With 120 held, a service best of 90 gets a report of 120; a best of 120
    // gets none.
    if (!IsAuthenticated() || bestHeld <= 0) return;
    const GamesProfile::Score* best = profile().Best(GPGSIds::leaderboard_leaderboards);
    if (!best || best->score < bestHeld)
        ReportScore(bestHeld, GPGSIds::leaderboard_leaderboards, nullptr);
}

void GamesService::SignOut() {
    RecordRepeat(Call::kSignOut, {});
    // Signing out is recorded but does not make a provider just to sign out of it.
    if (provider_) provider_->SignOut();
}

// Keeps three records: the total of requests, the distinct ids, and one Call whose count grows.
// Three requests for one id give 3, one id, and one entry with times at 3. While signed in, the
// repeats are passed on too.
void GamesService::UnlockAchievement(std::string_view id) {
    ++unlockRequests_;
    if (std::find(unlocked_.begin(), unlocked_.end(), id) == unlocked_.end())
        unlocked_.emplace_back(id);
    bool recorded = false;
    // The whole list is searched, not just its end, since other calls may have come between two
    // requests for the same unlock.
    for (Call& call : calls_)
        if (call.kind == Call::kUnlock && call.id == id) {
            ++call.times;
            recorded = true;
            break;
        }
    if (!recorded) calls_.push_back({Call::kUnlock, std::string(id), 0, 1});
    if (IsAuthenticated()) provider_->ReportProgress(id, 100.0, nullptr);
}

void GamesService::ReportScore(int64_t score, std::string_view leaderboard,
                               const GamesProvider::Done& done) {
    reported_.push_back(score);
    calls_.push_back({Call::kScore, std::string(leaderboard), score, 1});
    if (IsAuthenticated()) {
        provider_->ReportScore(leaderboard, score, done);
    } else if (done) {
        // A signed-out report is answered at once, inside this call, so a caller waiting on the
        // callback still hears back.
        done(false);
    }
}

void GamesService::ShowAchievementsUI() {
    ++achievementsViews_;
    RecordRepeat(Call::kView, "achievements");
    provider().ShowAchievementsUI();
}

void GamesService::ShowLeaderboardsUI() {
    ++leaderboardsViews_;
    RecordRepeat(Call::kView, "leaderboard");
    provider().ShowLeaderboardsUI();
}

bool GamesService::CloseView() {
    // This also guards the next line: without a provider openView answers kNone.
    if (openView() == GamesView::kNone) return false;
    provider_->CloseView();
    return true;
}

const GamesProfile& GamesService::profile() const {
    // Static, so the returned reference stays valid when there is no provider.
    static const GamesProfile kNobody;
    return provider_ ? provider_->profile() : kNobody;
}

}  // namespace game
