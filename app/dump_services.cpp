#include "app/dump_services.h"

#include <filesystem>

#include "engine/core/scene.h"
#include "game/services/games_service.h"
#include "game/services/gpgs_ids.h"
#include "game/services/local_games.h"
#include "game/services/play_games_script.h"

namespace app {
namespace {

void VisitGames(game::GamesService& games, DumpVisitor& v) {
    bool signedIn = games.IsAuthenticated();
    v.Field("signedIn", signedIn);
    if (signedIn == games.IsAuthenticated()) return;
    if (signedIn)
        games.SignIn();
    else
        games.SignOut();
}

const char* ViewName(game::GamesView view) {
    switch (view) {
        case game::GamesView::kAchievements:
            return "achievements";
        case game::GamesView::kLeaderboard:
            return "leaderboard";
        case game::GamesView::kNone:
            break;
    }
    return nullptr;
}

// The signed-in player as the provider keeps it: its file (inside the data folder, so the
// same script prints the same bytes in any folder), each unlock with its date, the best.
nlohmann::json Profile(const game::GamesService& games) {
    if (!games.current()) return nullptr;
    const game::GamesProfile& profile = games.profile();
    nlohmann::json achievements = nlohmann::json::object();
    for (const auto& unlock : profile.unlocked) achievements[unlock.id] = unlock.date;
    const auto* best = profile.Best(game::GPGSIds::leaderboard_leaderboards);
    nlohmann::json section = {
        {"created",
         profile.created.empty() ? nlohmann::json(nullptr) : nlohmann::json(profile.created)},
        {"achievements", std::move(achievements)},
        {"best", best ? nlohmann::json({{"score", best->score}, {"date", best->date}})
                      : nlohmann::json(nullptr)},
        {"scores", profile.scores.size()},
        {"file", nullptr}};
    if (const auto* local = dynamic_cast<const game::LocalGamesProvider*>(games.current())) {
        if (!local->file().empty()) section["file"] = game::kGamesFileName;
        section["fileState"] = local->fileState();
        section["brokenCopy"] =
            local->brokenCopy().empty()
                ? nlohmann::json(nullptr)
                : nlohmann::json(std::filesystem::path(local->brokenCopy()).filename().string());
        section["writes"] = local->writes();
    }
    return section;
}

}  // namespace

void DumpServices(engine::Scene& scene, nlohmann::json& section) {
    // One of the game's systems, set up with the scene (game::AddSystems).
    const auto& games = scene.System<game::GamesService>();
    nlohmann::json calls = nlohmann::json::array();
    using Call = game::GamesService::Call;
    for (const Call& call : games.calls()) {
        switch (call.kind) {
            case Call::kUnlock:
                calls.push_back(
                    {{"call", "UnlockAchievement"}, {"id", call.id}, {"times", call.times}});
                break;
            case Call::kScore:
                calls.push_back(
                    {{"call", "ReportScore"}, {"leaderboard", call.id}, {"score", call.score}});
                break;
            case Call::kSignIn:
            case Call::kSignOut:
                calls.push_back({{"call", call.kind == Call::kSignIn ? "SignIn" : "SignOut"},
                                 {"times", call.times}});
                break;
            case Call::kView:
                calls.push_back({{"call", call.id == "achievements" ? "ShowAchievementsUI"
                                                                    : "ShowLeaderboardsUI"},
                                 {"times", call.times}});
                break;
        }
    }
    const size_t instances = scene.ComponentsOfType(typeid(game::PlayGamesScript)).size();
    section = {{"games",
                {{"signedIn", games.IsAuthenticated()},
                 {"calls", std::move(calls)},
                 {"unlocked", games.unlocked()},
                 {"bestReported", games.reportedScores().empty()
                                      ? nlohmann::json(nullptr)
                                      : nlohmann::json(games.reportedScores().back())},
                 {"instances", instances},
                 {"profile", Profile(games)},
                 {"view", ViewName(games.openView()) ? nlohmann::json(ViewName(games.openView()))
                                                     : nlohmann::json(nullptr)},
                 {"initializations", games.initializations()}}}};
}

std::vector<Entry> ServiceEntries(engine::Scene& scene) {
    auto* games = &scene.System<game::GamesService>();
    return {{"games", [games](DumpVisitor& v) { VisitGames(*games, v); }}};
}

}  // namespace app
