/*
 * Checks the arithmetic and ownership rules of PlayerProgress without building a player or a
 * scene. Holder owns plain values and hands their addresses to a PlayerProgress, so a test changes
 * them through the progress and then reads the result straight from the holder. The table covers
 * the star counts, including refusals and the upper int limit; the other tests cover capes and the
 * language.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "game/common/player_progress.h"

namespace {

using game::Cape;
using game::PlayerProgress;

// The values a player component holds, with a progress bound to them.
struct Holder {
    int money = 0;
    int runStars = 0;
    std::string language;
    game::PerCape<bool> bought = game::OnlyNimbus();
    game::PerCape<bool> worn = game::OnlyNimbus();

    // The returned progress points into this Holder, so the Holder must outlive it and must not be
    // moved or copied in its place.
    PlayerProgress progress() {
        PlayerProgress::Holdings at;
        at.money = &money;
        at.runStars = &runStars;
        at.language = &language;
        at.bought = &bought;
        at.worn = &worn;
        return PlayerProgress(at);
    }
};

struct CountCase {
    const char* name;
    int money, runStars;
    // A plain function pointer, so the lambdas in the table cannot capture anything. Verbs that
    // return a result check it inside the lambda; the counts are compared afterwards.
    void (*change)(PlayerProgress&);
    int moneyAfter, runStarsAfter;
};

class PlayerProgressCounts : public testing::TestWithParam<CountCase> {};

TEST_P(PlayerProgressCounts, ChangeByTheirVerbAndNeverWrap) {
    const CountCase& c = GetParam();
    Holder holder;
    holder.money = c.money;
    holder.runStars = c.runStars;
    PlayerProgress progress = holder.progress();
    c.change(progress);
    EXPECT_EQ(holder.money, c.moneyAfter);
    EXPECT_EQ(holder.runStars, c.runStarsAfter);
}

// Sums past INT_MAX (2,147,483,647) stop there: doubling 1,500,000,000 would give 3,000,000,000,
// and 2,147,483,640 has room for only 7 of the 50 stars. Banking leaves the run count as it was;
// StartRun is what clears it. Negative amounts are refused, since spending -100 would otherwise
// add stars.
INSTANTIATE_TEST_SUITE_P(
    Verbs, PlayerProgressCounts,
    testing::Values(
        CountCase{"PickupAddsOne", 5, 3, [](PlayerProgress& p) { p.EarnRunStars(); }, 5, 4},
        CountCase{"PickupAtTheTop", 5, INT_MAX, [](PlayerProgress& p) { p.EarnRunStars(); }, 5,
                  INT_MAX},
        CountCase{"Double", 0, 7, [](PlayerProgress& p) { p.DoubleRunStars(); }, 0, 14},
        CountCase{"DoubleOfAHugeRun", 0, 1'500'000'000,
                  [](PlayerProgress& p) { p.DoubleRunStars(); }, 0, INT_MAX},
        CountCase{"Bank", 5, 7, [](PlayerProgress& p) { p.BankRunStars(); }, 12, 7},
        CountCase{"BankIntoAFullBalance", INT_MAX - 2, 7,
                  [](PlayerProgress& p) { p.BankRunStars(); }, INT_MAX, 7},
        CountCase{"FreeStars", 10, 0, [](PlayerProgress& p) { p.EarnStars(50); }, 60, 0},
        CountCase{"FreeStarsIntoAFullBalance", 2'147'483'640, 0,
                  [](PlayerProgress& p) { p.EarnStars(50); }, INT_MAX, 0},
        CountCase{"ANegativeGiftGivesNothing", 10, 0, [](PlayerProgress& p) { p.EarnStars(-50); },
                  10, 0},
        CountCase{"SpendAll", 10, 0, [](PlayerProgress& p) { EXPECT_TRUE(p.Spend(10)); }, 0, 0},
        CountCase{"SpendTooMuch", 9, 0, [](PlayerProgress& p) { EXPECT_FALSE(p.Spend(10)); }, 9, 0},
        CountCase{"SpendANegativePrice", 9, 0,
                  [](PlayerProgress& p) { EXPECT_FALSE(p.Spend(-100)); }, 9, 0},
        CountCase{"NewRun", 9, 4, [](PlayerProgress& p) { p.StartRun(); }, 9, 0}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(PlayerProgressCapes, ABoughtCapeIsPaidOnceAndOnlyAnOwnedOneIsWorn) {
    Holder holder;
    holder.money = 300;
    PlayerProgress progress = holder.progress();

    EXPECT_FALSE(progress.Equip(Cape::kirby));
    EXPECT_TRUE(holder.worn[0]);

    EXPECT_FALSE(progress.Buy(Cape::kirby, 301));
    EXPECT_EQ(holder.money, 300);
    EXPECT_TRUE(progress.Buy(Cape::kirby, 200));
    EXPECT_EQ(holder.money, 100);
    // 50 would be affordable with the 100 left, so this refusal comes from the cape being owned
    // already.
    EXPECT_FALSE(progress.Buy(Cape::kirby, 50));
    EXPECT_EQ(holder.money, 100);

    EXPECT_TRUE(progress.Equip(Cape::kirby));
    // Exactly one flag may be set, so equipping must also take off the cape worn from the start.
    for (size_t i = 0; i < game::kCapeCount; ++i)
        EXPECT_EQ(holder.worn[i], i == static_cast<size_t>(Cape::kirby)) << i;
}

// Names are not checked against a list of languages: an unknown or empty one replaces the previous
// value like any other.
TEST(PlayerProgressLanguage, KeepsTheCodeAsGiven) {
    Holder holder;
    PlayerProgress progress = holder.progress();
    for (const char* code : {"Deutsch", "Klingon", ""}) {
        progress.SetLanguage(code);
        EXPECT_EQ(holder.language, code);
    }
}

}  // namespace
