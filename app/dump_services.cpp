#include "app/dump_services.h"

#include "engine/core/scene.h"
#include "game/services/games_service.h"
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

}  // namespace

void DumpServices(engine::Scene& scene, nlohmann::json& section) {
    // The service is the game's own stand-in, made on first use: asking early makes it.
    const auto& games = scene.System<game::GamesService>();
    nlohmann::json calls = nlohmann::json::array();
    for (const game::GamesService::Call& call : games.calls()) {
        if (call.kind == game::GamesService::Call::kUnlock)
            calls.push_back(
                {{"call", "UnlockAchievement"}, {"id", call.id}, {"times", call.times}});
        else
            calls.push_back(
                {{"call", "ReportScore"}, {"leaderboard", call.id}, {"score", call.score}});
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
                 {"initializations", games.initializations()}}}};
}

std::vector<Entry> ServiceEntries(engine::Scene& scene) {
    auto* games = &scene.System<game::GamesService>();
    return {{"games", [games](DumpVisitor& v) { VisitGames(*games, v); }}};
}

}  // namespace app
