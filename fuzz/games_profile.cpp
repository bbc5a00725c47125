// Feeds arbitrary bytes to the games service's profile reader, and checks what it promises:
// a profile or a reason, never both and never neither; what it reads keeps to the profile's
// bounds; and a profile written back reads again as the same profile.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "game/services/games_provider.h"
#include "game/services/local_games.h"

namespace {

void Check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "games profile invariant broken: %s\n", what);
    std::abort();
}

bool SameProfile(const game::GamesProfile& a, const game::GamesProfile& b) {
    if (a.created != b.created || a.unlocked.size() != b.unlocked.size() ||
        a.scores.size() != b.scores.size())
        return false;
    for (size_t i = 0; i < a.unlocked.size(); ++i) {
        if (a.unlocked[i].id != b.unlocked[i].id || a.unlocked[i].date != b.unlocked[i].date)
            return false;
    }
    for (size_t i = 0; i < a.scores.size(); ++i) {
        if (a.scores[i].leaderboard != b.scores[i].leaderboard ||
            a.scores[i].score != b.scores[i].score || a.scores[i].date != b.scores[i].date)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const game::GamesFileReading reading = game::ReadGamesFileText(text);
    Check(reading.profile.has_value() == reading.error.empty(), "a profile or a reason");
    if (!reading.profile) return 0;
    const game::GamesProfile& profile = *reading.profile;
    Check(size <= game::kMaxGamesFileBytes, "an oversized file is refused");
    const game::GamesFileReading again = game::ReadGamesFileText(game::MakeGamesFileText(profile));
    Check(again.profile.has_value(), "a written profile reads again");
    Check(SameProfile(profile, *again.profile), "a written profile reads as itself");
    return 0;
}
