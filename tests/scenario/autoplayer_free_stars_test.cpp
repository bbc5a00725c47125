// The autoplayer takes the star shop's free stars when the hour still offers them, and
// walks on to its run when it does not.
#include "app/autoplayer.h"
#include "engine/platform/clock.h"
#include "game/scene/shop_tuning.h"
#include "game/services/ad_mob_script.h"
#include "tests/scenario/scenario_fixture.h"

namespace scenario {
namespace {

using FreeStarsAutoplayer = ScenarioTest;

TEST_F(FreeStarsAutoplayer, TakesTheHoursStarsOnceBeforeItsRun) {
    const struct {
        const char* name;
        bool takenThisHour;
        int stars;
    } cases[] = {
        {"offered", false, 50},
        {"taken already this hour", true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game_.reset();
        fs::remove_all(dataDir());
        fs::create_directories(dataDir());
        Game& game = Launch(4);
        game.Frame();
        auto* ads = game.scene().FindObjectOfType<game::AdMobScript>();
        ASSERT_NE(ads, nullptr);
        const engine::LocalDateTime now = game.scene().System<engine::Clock>().Now();
        if (c.takenThisHour) {
            ads->dayAd = now.day;
            ads->timeAd = static_cast<float>(now.hour);
        }
        app::Autoplayer bot(game.scene(), 4, 1, game.app().frameTime());
        ASSERT_TRUE(game.FramesUntil(
            [&] {
                bot.BeforeFrame();
                return !game.player().inMenu;
            },
            6000))
            << "the run never began";
        // The bot spends what pays for its next cape on the way.
        const int spent = game.player().journeyBought ? game::tuning::kPriceJourney : 0;
        EXPECT_EQ(game.player().money + spent, c.stars);
        EXPECT_EQ(ads->dayAd, now.day);
        EXPECT_EQ(ads->timeAd, static_cast<float>(now.hour));
    }
}

}  // namespace
}  // namespace scenario
