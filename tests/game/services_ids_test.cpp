/*
 * Checks the form of the game's achievement and leaderboard identifiers, so that a truncated,
 * mangled or doubly pasted string shows up.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "game/services/gpgs_ids.h"

namespace {

using game::GPGSIds;

TEST(GPGSIds, FourteenDistinctIdentifiersOfEighteenAsciiCharacters) {
    const char* ids[] = {
        GPGSIds::achievement_traveler,   GPGSIds::achievement_legend,
        GPGSIds::achievement_time,       GPGSIds::achievement_cassiopeia,
        GPGSIds::achievement_argo_navis, GPGSIds::achievement_poor_little_thing,
        GPGSIds::achievement_absorption, GPGSIds::achievement_orion,
        GPGSIds::achievement_ursa_minor, GPGSIds::achievement_andromeda,
        GPGSIds::achievement_abyss,      GPGSIds::leaderboard_leaderboards,
        GPGSIds::achievement_ursa_maior, GPGSIds::achievement_collector,
    };
    std::set<std::string> distinct;
    for (const char* id : ids) {
        EXPECT_EQ(std::strlen(id), 18u) << id;
        // These bounds exclude spaces, control characters and bytes above ASCII, whether char is
        // signed or not.
        for (const char* c = id; *c; ++c) EXPECT_TRUE(*c > 0x20 && *c < 0x7f) << id;
        distinct.insert(id);
    }
    // The set drops repeats, so one duplicated entry would leave 13.
    EXPECT_EQ(distinct.size(), 14u);
}

}  // namespace
