// The autoplayer on its way through the cape shop: it buys the next cape it can pay for,
// wears it, and names it on the run's line.
#include "app/autoplayer.h"
#include "game/capes/cape_table.h"
#include "game/shop/shop_tuning.h"
#include "tests/scenario/scenario_fixture.h"

namespace scenario {
namespace {

using ShopAutoplayer = ScenarioTest;

TEST_F(ShopAutoplayer, BuysAndWearsTheNextCapeItCanPayForThenPlays) {
    Game& game = Launch(5);
    game.Frame();
    // Enough for journey, not for kirby after it.
    game.player().money = game::CapeOf(game::Cape::journey).price + 1;
    app::Autoplayer bot(game.scene(), 5, 1, game.app().frameTime());
    bot.Play(true);
    bool boughtBeforePlay = false;
    for (int i = 0; i < 20000 && !bot.finished(); ++i) {
        game.Frame();
        if (!boughtBeforePlay && game.player().capeBought[game::Cape::journey])
            boughtBeforePlay = game.player().inMenu && !game.Shown("PlayMenu");
        // A quick Shadow keeps the run short once it has begun.
        game.shadow().nearSpeed = game.shadow().farSpeed = game.shadow().nearSpeedHigh = 40;
    }
    ASSERT_TRUE(bot.finished());
    ASSERT_EQ(bot.results().size(), 1u);
    EXPECT_TRUE(boughtBeforePlay);
    EXPECT_TRUE(game.player().capeBought[game::Cape::journey]);
    EXPECT_FALSE(game.player().capeBought[game::Cape::kirby]);
    EXPECT_EQ(bot.results()[0].cape, 1);
    std::string line = app::Autoplayer::Describe(1, bot.results()[0]);
    EXPECT_EQ(line.rfind("run 1: score ", 0), 0u) << line;
    EXPECT_TRUE(line.ends_with(", cape journey")) << line;
}

}  // namespace
}  // namespace scenario
