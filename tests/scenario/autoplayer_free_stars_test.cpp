// The autoplayer takes the star shop's free stars when the hour still offers them, and
// walks on to its run when it does not.
#include "app/autoplayer.h"
#include "engine/platform/clock.h"
#include "game/capes/cape_table.h"
#include "game/menus/ad_mob_script.h"
#include "game/shop/shop_tuning.h"
#include "tests/scenario/scenario_fixture.h"

namespace scenario {
namespace {

using FreeStarsAutoplayer = ScenarioTest;

TEST_F(FreeStarsAutoplayer, TakesTheHoursStarsOnTheStartScreenBetweenRuns) {
    const struct {
        const char* name;
        bool takenThisHour;
        bool taken;
    } cases[] = {
        {"offered", false, true},
        {"taken already this hour", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game_.reset();
        fs::remove_all(dataDir());
        fs::create_directories(dataDir());
        Game& game = Launch(5);
        game.Frame();
        auto* ads = game.scene().FindObjectOfType<game::AdMobScript>();
        ASSERT_NE(ads, nullptr);
        const engine::LocalDateTime now = game.scene().System<engine::Clock>().Now();
        if (c.takenThisHour) {
            ads->dayAd = now.day;
            ads->timeAd = static_cast<float>(now.hour);
        }
        app::Autoplayer bot(game.scene(), 5, 2, game.app().frameTime());
        bot.Play(true);
        bool gotFreeStars = false;
        int money = game.player().money;
        bool paid = false;
        for (int i = 0; i < 30000 && !bot.finished(); ++i) {
            // Journey paid for after the first run: the bot comes back to the start screen by
            // way of the cape shop before its second run.
            if (!paid && bot.results().size() == 1) {
                paid = true;
                game.player().money = money = game::CapeOf(game::Cape::journey).price;
            }
            game.Frame();
            // Only the free stars come fifty at once on a menu.
            if (game.player().inMenu && game.player().money == money + 50) gotFreeStars = true;
            money = game.player().money;
            game.shadow().nearSpeed = game.shadow().farSpeed = game.shadow().nearSpeedHigh = 40;
        }
        ASSERT_TRUE(bot.finished());
        EXPECT_TRUE(game.player().capeBought[game::Cape::journey]);
        EXPECT_EQ(gotFreeStars, c.taken);
        // The wrapper of the scene now loaded: the old one went with a reload.
        ads = game.scene().FindObjectOfType<game::AdMobScript>();
        ASSERT_NE(ads, nullptr);
        EXPECT_EQ(ads->dayAd, now.day);
        EXPECT_EQ(ads->timeAd, static_cast<float>(now.hour));
    }
}

}  // namespace
}  // namespace scenario
