/*
 * Translates between the games service modes and their names.
 */
#include "game/services/away_games.h"

namespace game {

// The match is exact, capitals included; an unknown name gives an empty result, leaving the choice
// to the caller.
std::optional<GamesProviderMode> GamesProviderModeNamed(std::string_view name) {
    if (name == "local") return GamesProviderMode::kLocal;
    if (name == "none") return GamesProviderMode::kNone;
    if (name == "failing") return GamesProviderMode::kFailing;
    return std::nullopt;
}

std::string_view GamesProviderModeName(GamesProviderMode mode) {
    switch (mode) {
        case GamesProviderMode::kLocal:
            return "local";
        case GamesProviderMode::kNone:
            return "none";
        case GamesProviderMode::kFailing:
            return "failing";
    }
    // Reached just by a value outside the enum.
    return "local";
}

}  // namespace game
