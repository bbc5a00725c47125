/*
 * Plays the real game scene frame by frame to check what rewarded videos, interstitials and
 * banners do to stars, revival, menus and the save file. The base fixture launches the game, sets
 * up the local advertisement service and opens the star shop unless told not to; later fixtures
 * add a finished run or a table of cases. The usual path names the reward kind, shows the
 * advertisement, waits for its card to come and then to go, and reads the result two frames later.
 * The last test stands apart and checks that the Play Games script survives scene reloads.
 */
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/clock.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_system.h"
#include "game/common/scene_index.h"
#include "game/menus/ad_mob_script.h"
#include "game/persistence/generic_save.h"
#include "game/services/games_service.h"
#include "game/services/local_ads.h"
#include "game/services/play_games_script.h"
#include "scenario_fixture.h"

namespace scenario {
namespace {

// Every line logged while it lives.
class LogLines {
  public:
    // The sink captures `this`, so the object has to stay where it was built for as long as it
    // listens. The sink it replaces is kept and put back at the end.
    LogLines()
        : previous_(engine::SetLogSink(
              [this](engine::LogLevel, std::string_view line) { lines.emplace_back(line); })) {}
    // Puts the earlier sink back before `lines` is destroyed, so no later log call can reach a
    // dead vector.
    ~LogLines() { engine::SetLogSink(previous_); }
    // Compares whole lines, not parts of them: a caller has to build the complete message, as the
    // failed show test does with its prefix and the service's text.
    bool Has(std::string_view text) const {
        for (const std::string& line : lines)
            if (line == text) return true;
        return false;
    }
    // Declared above `previous_` because members are built in that order: the vector has to exist
    // before the sink that writes to it is installed.
    std::vector<std::string> lines;

  private:
    engine::LogSink previous_;
};

// Throws instead of asserting, since GoogleTest's fatal assertions work only in functions that
// return void and this one returns a value. GoogleTest reports the exception as a failure of the
// running test.
template <class T>
T* Found(T* found) {
    if (!found) throw std::runtime_error("the scene has no such component");
    return found;
}

class AdsTest : public ScenarioTest {
  protected:
    // Launches first, because the service and the script are both looked up in the running game.
    // Pass false for `openShop` where the shop would get in the way: it puts up a banner of its
    // own and covers the start screen.
    Game& Start(game::AdProviderMode mode = game::AdProviderMode::kLocal, bool openShop = true) {
        Game& g = Launch();
        ads().Configure({mode, 1.0f, 5.0f});
        // The wrapper asked for its first rewarded advertisement before the change.
        g.Frames(2);
        // Asks again, so that the advertisement the test goes on to use is requested under the
        // mode just configured.
        script().RequestRewardBasedVideo();
        // The free-stars control is watched from the star shop.
        if (openShop && !g.Press("MoneyShop"))
            throw std::runtime_error("the star shop does not open");
        if (openShop) g.Frames(200);
        return g;
    }
    // These lookups run on each call instead of being kept, as a test may launch the game again or
    // reload its scene and so replace what was found before.
    game::LocalAds& ads() { return game().scene().System<game::LocalAds>(); }
    game::AdMobScript& script() {
        return *Found(game().scene().FindObjectOfType<game::AdMobScript>());
    }
    game::ActiveAddButton& freeStars() {
        return *Found(game().scene().FindObjectOfType<game::ActiveAddButton>());
    }
    // The year is fixed, so cases differ from the month down to the minute.
    void SetClock(int month, int day, int hour, int minute) {
        game().scene().System<engine::Clock>().Set({2026, month, day, hour, minute});
    }
    // Until the rewarded advertisement is ready to show.
    void WaitForLoad() {
        // A fatal assertion leaves this helper and not the test that called it: the failure is
        // recorded and the caller's next line still runs.
        ASSERT_TRUE(game().FramesUntil([&] { return script().rewardedLoaded(); }, 200));
    }
    // Shows the rewarded advertisement for `kind` and watches it to the end.
    void Watch(const std::string& kind) {
        WaitForLoad();
        // The kind has to be named before the show, because the reward given at the end is chosen
        // by it.
        script().PressedButton(kind);
        script().ShowVideoRewardAd();
        // Both waits are needed: `showing` is still false just after the request, so waiting only
        // for it to be false would end at once, before the card had opened.
        ASSERT_TRUE(game().FramesUntil([&] { return ads().showing(); }, 5));
        ASSERT_TRUE(game().FramesUntil([&] { return !ads().showing(); }, 400));
        game().Frames(2);
    }
};

// A moment at which the player comes back, and whether the free stars are offered then. The name
// becomes part of the test's name, so it has to be made of letters, digits and underscores.
struct HourCase {
    const char* name;
    int month, day, hour, minute;
    bool available;
};

class FreeStarsHour : public AdsTest, public ::testing::WithParamInterface<HourCase> {};

// Taken at 14:20 on 5 March.
TEST_P(FreeStarsHour, ComeBackWithTheNextClockHourOnly) {
    const HourCase& c = GetParam();
    Start();
    // Only the hour and the day of the month are recorded. That is why 5 April at 14:05 is still
    // refused, while 6 March at 14:20 is offered again.
    script().timeAd = 14;
    script().dayAd = 5;
    SetClock(c.month, c.day, c.hour, c.minute);
    // The control follows the clock during a frame, so one has to pass before its state is read.
    game().Frames(1);
    EXPECT_EQ(freeStars().isActive(), c.available);
    ASSERT_TRUE(freeStars().tinted);
    EXPECT_FLOAT_EQ(freeStars().tinted->color.a, c.available ? 1.0f : 0.4f);

    // The rest concerns a refusal: asking anyway brings the explanation, with no advertisement and
    // no stars.
    if (c.available) return;
    const int money = game().player().money;
    freeStars().ShowReward(50);
    EXPECT_TRUE(freeStars().menuConfirnm->activeSelf());
    EXPECT_EQ(freeStars().text->text, "You can watch an ad once every hour");
    // Elsewhere the card is expected within 5 frames of the request, so 30 without one is enough
    // to show that none is coming.
    game().Frames(30);
    EXPECT_FALSE(ads().showing());
    EXPECT_EQ(game().player().money, money);
}

// Each case moves one step from 14:20 on 5 March. 13:59 counts as available because the test is
// for a different hour, not for a later one.
INSTANTIATE_TEST_SUITE_P(Cases, FreeStarsHour,
                         ::testing::Values(HourCase{"SameHour", 3, 5, 14, 20, false},
                                           HourCase{"EndOfTheHour", 3, 5, 14, 59, false},
                                           HourCase{"NextHour", 3, 5, 15, 0, true},
                                           HourCase{"SameHourNextMonth", 4, 5, 14, 5, false},
                                           HourCase{"SameHourNextDay", 3, 6, 14, 20, true},
                                           HourCase{"HourBefore", 3, 5, 13, 59, true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(AdsTest, FreeStarsAreGrantedAndSavedAtOnce) {
    Start();
    SetClock(3, 5, 14, 20);
    WaitForLoad();
    const int money = game().player().money;
    // The script learns the kind here and the amount comes with ShowReward below; the 50 passed
    // there is what reaches the balance and the message.
    script().PressedButton(game::kRewardFreeStars);
    freeStars().ShowReward(50);
    ASSERT_TRUE(game().FramesUntil([&] { return ads().showing(); }, 5));
    ASSERT_TRUE(game().FramesUntil([&] { return !ads().showing(); }, 400));
    game().Frames(2);

    EXPECT_EQ(game().player().money, money + 50);
    EXPECT_EQ(script().timeAd, 14);
    EXPECT_EQ(script().dayAd, 5);
    EXPECT_TRUE(freeStars().menuConfirnm->activeSelf());
    EXPECT_EQ(freeStars().text->text, "You got 50 stars!");
    EXPECT_FALSE(freeStars().isActive());

    // Reads the file from disk with the component's own key, with no scene change or exit in
    // between, so the values can only be there if the reward itself caused a save.
    auto* save = Found(game().scene().FindObjectOfType<game::GenericSave>());
    std::ifstream in(save->SavePath(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    game::SaveFileReading file = game::ReadSaveFileText(bytes.str(), save->key);
    // `data` is empty when the text could not be read, so this check has to come before the fields
    // are used; the reader's error is printed with the failure.
    ASSERT_TRUE(file.data) << file.error;
    EXPECT_EQ(file.data->money, money + 50);
    EXPECT_EQ(file.data->timeAd, 14);
    EXPECT_EQ(file.data->dayAd, 5);
    // The next one is already on its way.
    EXPECT_TRUE(game().FramesUntil([&] { return script().rewardedLoaded(); }, 200));
}

// The star shop names itself and what its control gives; once the hour's stars are taken
// it counts the minutes to the next clock hour, in the player's language, and says what a
// reward gave as a sentence with the right plural.
TEST_F(AdsTest, TheStarShopSaysWhatItGivesAndHowLongUntilTheNext) {
    // One language and one reward amount, with the texts expected for them. The wait is 60 minus
    // the minute of the clock: 60 - 20 = 40 at 14:20, and 60 - 59 = 1 at 14:59.
    struct Case {
        const char* language;
        const char* title;
        int reward;
        const char* rewarded;
        const char* wait;        // at 14:20
        const char* lastMinute;  // at 14:59
    };
    // Amounts of 1 and 50 call for the singular and the plural: English has both, Spanish the
    // plural and German the singular.
    const Case cases[] = {
        {"English", "Star Shop", 50, "You got 50 stars!", "Next free stars in 40 min",
         "Next free stars in 1 min"},
        {"English", "Star Shop", 1, "You got 1 star!", "Next free stars in 40 min",
         "Next free stars in 1 min"},
        {"Spanish", "Tienda de estrellas", 50, "¡Has conseguido 50 estrellas!",
         "Próximas estrellas gratis en 40 min", "Próximas estrellas gratis en 1 min"},
        {"Deutsch", "Sternenladen", 1, "Du hast 1 Stern bekommen!",
         "Nächste Gratis-Sterne in 40 Min.", "Nächste Gratis-Sterne in 1 Min."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.reward));
        Start();
        // The hour's stars taken by the case before are the saved hour's: a new player here.
        script().timeAd = -1;
        // No clock reads hour -1 or day 0, so this pair matches no moment and the offer stands.
        script().dayAd = 0;
        game().menu().ChangeLanguage(c.language);
        SetClock(3, 5, 14, 20);
        game().Frame();
        EXPECT_EQ(Found(game().Find("StarsShopTitle"))->GetComponent<engine::Label>()->text,
                  c.title);
        // This is the control's own amount and stays at 50 in each case: the case's reward is
        // handed straight to ShowReward further down.
        EXPECT_EQ(Found(game().Find("FreeStarsAmount"))->GetComponent<engine::Label>()->text,
                  "+50");
        EXPECT_FALSE(game().Shown("NextFreeStars")) << "no wait while the offer stands";

        WaitForLoad();
        script().PressedButton(game::kRewardFreeStars);
        freeStars().ShowReward(c.reward);
        ASSERT_TRUE(game().FramesUntil([&] { return ads().showing(); }, 5));
        ASSERT_TRUE(game().FramesUntil([&] { return !ads().showing(); }, 400));
        game().Frames(2);
        EXPECT_EQ(freeStars().text->text, c.rewarded);
        auto& wait = *Found(game().Find("NextFreeStars"))->GetComponent<engine::Label>();
        EXPECT_TRUE(game().Shown("NextFreeStars"));
        EXPECT_EQ(wait.text, c.wait);
        // The same label is read again after the clock alone has moved, which shows that the count
        // is worked out anew and not fixed when the reward is given.
        SetClock(3, 5, 14, 59);
        game().Frame();
        EXPECT_EQ(wait.text, c.lastMinute);
        SetClock(3, 5, 15, 0);
        game().Frame();
        EXPECT_FALSE(game().Shown("NextFreeStars")) << "the next hour brings the offer back";
        EXPECT_TRUE(freeStars().isActive());
    }
}

TEST_F(AdsTest, EachRewardKindGrantsItsOwnReward) {
    Start();
    auto& player = game().player();

    player.inGameStars = 7;
    const int money = player.money;
    // Doubling works on the stars of the run, 7 to 14, and leaves the balance alone; the button is
    // then switched off so that the same run is not doubled twice.
    Watch(game::kRewardDouble);
    EXPECT_EQ(player.inGameStars, 14);
    EXPECT_EQ(player.deathStarsText->text, "14");
    EXPECT_FALSE(game().menu().x2Button->interactable);
    EXPECT_EQ(player.money, money);

    player.revived = false;
    Watch(game::kRewardRevive);
    EXPECT_TRUE(player.revived);
    for (const auto& part : game().menu().pauseRewardParts) EXPECT_FALSE(part->activeSelf());

    // Names that match no reward: the advertisement plays to its end, one line is logged, and the
    // 14 stars, the balance and the revival stay as they were.
    for (const char* other : {"", "Triple", "freestars"}) {
        // A fresh listener for each name, so that a line logged for the one before cannot satisfy
        // this check.
        LogLines log;
        player.revived = false;
        Watch(other);
        EXPECT_TRUE(log.Has("no hay bonificacion")) << other;
        EXPECT_EQ(player.inGameStars, 14) << other;
        EXPECT_EQ(player.money, money) << other;
        EXPECT_FALSE(player.revived) << other;
    }
}

// Both rewards add to counts the player may have built up over years; neither wraps, and
// the balance the file keeps is the one the next start reads.
TEST_F(AdsTest, RewardsStopAtTheLargestCountAndTheSaveKeepsIt) {
    Start();
    auto& player = game().player();
    // Adding 50 would pass the largest int by 40, so the sum has to stop at INT_MAX.
    player.money = INT_MAX - 10;
    script().PressedButton(game::kRewardFreeStars);
    freeStars().ShowReward(50);
    ASSERT_TRUE(game().FramesUntil([&] { return ads().showing(); }, 5));
    ASSERT_TRUE(game().FramesUntil([&] { return !ads().showing(); }, 400));
    game().Frames(2);
    EXPECT_EQ(player.money, INT_MAX);

    // Twice this is 3,000,000,000, above the largest int of 2,147,483,647, so the doubling has to
    // stop there too.
    player.inGameStars = 1'500'000'000;
    Watch(game::kRewardDouble);
    EXPECT_EQ(player.inGameStars, INT_MAX);
    EXPECT_EQ(player.deathStarsText->text, std::to_string(INT_MAX));

    // Launches again over the same data directory, so the balance checked next has been through
    // the save file.
    Launch();
    game().Frame();
    EXPECT_EQ(game().player().money, INT_MAX);
}

TEST_F(AdsTest, ClosingEarlyGrantsNothingAndRequestsTheNext) {
    Start();
    WaitForLoad();
    const int money = game().player().money;
    // Kept to compare after the close: a different object in the field shows that a new
    // advertisement was requested instead of the closed one being used again.
    auto first = script().rewardBasedVideo;
    script().PressedButton(game::kRewardFreeStars);
    freeStars().ShowReward(50);
    // Long enough for the card to be up, yet short of the end, where the reward would be earned.
    game().Frames(60);
    ASSERT_TRUE(game().Press("AdClose"));
    game().Frames(2);
    EXPECT_FALSE(ads().showing());
    EXPECT_EQ(game().player().money, money);
    EXPECT_NE(script().rewardBasedVideo, first);
    EXPECT_TRUE(game().FramesUntil([&] { return script().rewardedLoaded(); }, 200));
}

TEST_F(AdsTest, WithoutALoadedAdvertisementNothingHappens) {
    Start(game::AdProviderMode::kNone);
    // Longer than the 200 frames WaitForLoad allows, so an advertisement that was going to load
    // would have done so by now.
    game().Frames(300);
    EXPECT_FALSE(script().rewardedLoaded());
    const int money = game().player().money;
    script().PressedButton(game::kRewardFreeStars);
    freeStars().ShowReward(50);
    game().Frames(400);
    EXPECT_FALSE(ads().showing());
    EXPECT_EQ(game().player().money, money);
    // The hour is not used up by a request that showed nothing, so the offer still stands.
    EXPECT_TRUE(freeStars().isActive());
}

TEST_F(AdsTest, AFailedShowIsLoggedAndGrantsNothing) {
    // In this mode the advertisement loads as usual and fails only when shown, which is why
    // WaitForLoad still succeeds below.
    Start(game::AdProviderMode::kFailing);
    LogLines log;
    WaitForLoad();
    const int money = game().player().money;
    script().PressedButton(game::kRewardFreeStars);
    freeStars().ShowReward(50);
    game().Frames(400);
    EXPECT_TRUE(log.Has("HandleRewardedAdFailedToShow event received with message: " +
                        std::string(game::LocalAds::kFailMessage)));
    EXPECT_EQ(game().player().money, money);
    EXPECT_FALSE(freeStars().menuConfirnm->activeSelf());
}

TEST_F(AdsTest, AnInterstitialClosedAfterReviveResumes) {
    Start();
    LogLines log;
    script().RequestInterstitial();
    ASSERT_TRUE(game().FramesUntil([&] { return script().interstitialLoaded(); }, 200));
    game().menu().Pause();
    // Checked first, so that the time scale of 1 at the end can only come from closing the
    // advertisement.
    ASSERT_EQ(game().timeScale(), 0);
    // An interstitial gives no reward here, but the kind named last still decides what its closing
    // does: after the revival kind, the paused game goes on.
    script().PressedButton(game::kRewardRevive);
    script().ShowInterstitialAd();
    game().Frames(2);
    EXPECT_TRUE(log.Has("HandleAdOpened event received"));
    ASSERT_TRUE(game().Press("AdClose"));
    game().Frames(2);
    EXPECT_EQ(game().timeScale(), 1);
}

struct BannerCase {
    const char* name;
    const char* steps;  // R request, H hide, D destroy, W wait for the load
    // `onScreen` counts banners the player can see and `held` tells whether the script still owns
    // one. They differ after a hide: request, wait, hide leaves 0 on screen but one held.
    int onScreen;
    bool held;
};

class BannerOrder : public AdsTest, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(BannerOrder, LeavesOnlyWhatTheLastCallAsks) {
    // Started without the star shop, which shows a banner of its own and would upset the counts.
    Start(game::AdProviderMode::kLocal, false);
    for (const char* step = GetParam().steps; *step; ++step) {
        if (*step == 'R') script().RequestBanner();
        if (*step == 'H') script().HideBanner();
        if (*step == 'D') script().DestroyBanner();
        if (*step == 'W') game().Frames(90);
    }
    // Gives a request made as the last step, as in "R" or "RWHR", the time to load before anything
    // is counted.
    game().Frames(90);
    EXPECT_EQ(ads().bannersOnScreen(), GetParam().onScreen);
    // At most one is held whatever the order: in "RWRW" the second request replaces the first
    // banner instead of adding to it.
    EXPECT_EQ(ads().bannersHeld(), GetParam().held ? 1 : 0);
    EXPECT_EQ(static_cast<bool>(script().bannerView), GetParam().held);
    EXPECT_EQ(game().Shown("AdBanner"), GetParam().onScreen > 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, BannerOrder,
                         ::testing::Values(BannerCase{"HideBeforeAnyRequest", "H", 0, false},
                                           BannerCase{"DestroyBeforeAnyRequest", "DH", 0, false},
                                           BannerCase{"Request", "R", 1, true},
                                           BannerCase{"RequestHide", "RWH", 0, true},
                                           BannerCase{"RequestDestroy", "RWD", 0, false},
                                           BannerCase{"DestroyThenHide", "RWDH", 0, false},
                                           BannerCase{"HideThenDestroy", "RWHD", 0, false},
                                           BannerCase{"RequestTwice", "RWRW", 1, true},
                                           BannerCase{"RequestAfterHide", "RWHR", 1, true}),
                         [](const auto& param) { return std::string(param.param.name); });

// Follows the count through one visit and the next, 1 to 0 to 1. The last check on the held count
// makes sure that coming back leaves no earlier banner behind.
TEST_F(AdsTest, TheStarShopBannerGoesWithTheShop) {
    Start();
    EXPECT_EQ(ads().bannersOnScreen(), 1);
    ASSERT_TRUE(game().Press("StarsShopBack"));
    game().Frames(200);
    EXPECT_EQ(ads().bannersOnScreen(), 0);
    ASSERT_TRUE(game().Press("MoneyShop"));
    game().Frames(200);
    EXPECT_EQ(ads().bannersOnScreen(), 1);
    EXPECT_EQ(ads().bannersHeld(), 1);
}

// The parameter is true for the refused message and false for the granted one.
class FreeStarsMessage : public AdsTest, public ::testing::WithParamInterface<bool> {};

// The free stars' message, granted or refused, belongs to the star shop: leaving the shop
// with it open takes it away, and the start screen's Play is free to press.
TEST_P(FreeStarsMessage, GoesWithTheStarShop) {
    Game& g = Start();
    WaitForLoad();
    // Recording the current hour and day as taken makes the control refuse, so the message comes
    // without an advertisement.
    if (GetParam()) {
        const engine::LocalDateTime now = g.scene().System<engine::Clock>().Now();
        script().dayAd = now.day;
        script().timeAd = static_cast<float>(now.hour);
    }
    ASSERT_TRUE(g.Press("FreeStars"));
    // The limit has to cover the granted case, where the message waits until the whole
    // advertisement has been watched.
    ASSERT_TRUE(g.FramesUntil([&] { return g.Shown("FreeStarsConfirm"); }, 400));
    ASSERT_TRUE(g.Press("StarsShopBack"));
    g.Frames(200);
    EXPECT_FALSE(g.Shown("FreeStarsConfirm"));
    EXPECT_TRUE(g.Press("Play"));
}

INSTANTIATE_TEST_SUITE_P(GrantedOrRefused, FreeStarsMessage, ::testing::Bool(),
                         [](const auto& param) { return param.param ? "Refused" : "Granted"; });

// The run's screens, with an advertisement ready to show on them.
class AdsOverTheRun : public AdsTest {
  protected:
    // The run starts from the start screen, so the shop stays closed. The load is awaited after
    // the death, so the advertisement is ready by the time a test presses anything.
    Game& DieWithAnAdReady() {
        Game& g = Start(game::AdProviderMode::kLocal, false);
        g.StartRun();
        g.IdleUntilDeath();
        WaitForLoad();
        return g;
    }
};

struct BackCase {
    const char* name;
    bool onDeathScreen;  // else the star shop's free stars
};

// Runs the same key presses over two different screens, since each answers Back in its own way
// once the card is gone.
class BackOverTheCard : public AdsOverTheRun, public ::testing::WithParamInterface<BackCase> {};

// The card is the service's own screen: the Back key closes it early, and nothing under it
// (the exit dialog, the pause panel) hears the key.
TEST_P(BackOverTheCard, ClosesTheCardAndNothingElse) {
    const BackCase& c = GetParam();
    Game& g = c.onDeathScreen ? DieWithAnAdReady() : Start();
    if (!c.onDeathScreen) WaitForLoad();
    const int money = g.player().money;
    ASSERT_TRUE(g.Press(c.onDeathScreen ? "ReviveAd" : "FreeStars"));
    ASSERT_TRUE(g.FramesUntil([&] { return ads().showing(); }, 5));
    g.Frames(30);
    g.input().Back();
    g.Frames(3);
    EXPECT_FALSE(ads().showing());
    EXPECT_FALSE(g.Shown("ExitMenu"));
    EXPECT_FALSE(g.Shown("PauseMenu"));
    EXPECT_EQ(g.timeScale(), 1);
    // Waits past the time a full showing would take, so a reward arriving late would be caught as
    // well.
    g.Frames(400);
    EXPECT_EQ(g.player().money, money);
    EXPECT_FALSE(g.player().revived);
    EXPECT_EQ(g.Shown("DeathMenu"), c.onDeathScreen);
    // A second Back, with no card, is the game's again.
    g.input().Back();
    g.Frames(2);
    EXPECT_TRUE(g.Shown(c.onDeathScreen ? "PauseMenu" : "ExitMenu"));
}

INSTANTIATE_TEST_SUITE_P(Cases, BackOverTheCard,
                         ::testing::Values(BackCase{"StarShop", false},
                                           BackCase{"DeathScreen", true}),
                         [](const auto& param) { return std::string(param.param.name); });

// Enter twice on the revival: the second press lands on the card that the first one opened,
// and must not close it before the reward.
TEST_F(AdsOverTheRun, ConfirmingTwiceKeepsTheCardToItsEnd) {
    Game& g = DieWithAnAdReady();
    auto* ui = &g.scene().System<engine::UiSystem>();
    // The condition also does the work: each frame without the focus on the revival button moves
    // it one step further.
    ASSERT_TRUE(g.FramesUntil(
        [&] {
            if (ui->focused() && ui->focused()->gameObject().name() == "ReviveAd") return true;
            g.input().Navigate(1);
            return false;
        },
        // The keys reach the death screen once the Shadow's cover has lifted (about 0.6 s).
        120));
    // The presses fall on two frames in a row, so the second arrives while the card has only just
    // opened.
    for (int press = 0; press < 2; ++press) {
        g.input().Submit();
        g.Frame();
    }
    EXPECT_TRUE(ads().showing());
    ASSERT_TRUE(g.FramesUntil([&] { return !ads().showing(); }, 400));
    g.Frames(2);
    EXPECT_TRUE(g.player().revived);
    EXPECT_TRUE(g.Shown("PlayMenu"));
}

// Only a run that earned stars is offered their doubling.
TEST_F(AdsOverTheRun, TheDoublingIsOfferedOnlyForStarsEarned) {
    for (const int stars : {0, 3}) {
        SCOPED_TRACE(stars);
        Game& g = DieWithAnAdReady();
        // Set between the death and the final screen, because it is the final screen that decides
        // whether to offer the doubling.
        g.player().inGameStars = stars;
        ASSERT_TRUE(g.Press("NoThanks"));
        ASSERT_TRUE(g.UntilAnswering("FinalDeathMenu"));
        EXPECT_EQ(g.Pressable("X2Ad"), stars > 0);
    }
}

// The doubling waits for the run's last stars: it is offered on the final death screen, and
// its stars reach the balance when the run is left.
TEST_F(AdsOverTheRun, TheFinalDeathScreenDoublesTheRunsStars) {
    Game& g = DieWithAnAdReady();
    EXPECT_FALSE(g.Pressable("X2Ad"));
    auto& player = g.player();
    player.inGameStars = 7;
    ASSERT_TRUE(g.Press("NoThanks"));
    ASSERT_TRUE(g.UntilAnswering("FinalDeathMenu"));
    const int money = player.money;
    ASSERT_TRUE(g.Press("X2Ad"));
    ASSERT_TRUE(g.FramesUntil([&] { return ads().showing(); }, 5));
    // Pressed again under the card: nothing more happens.
    g.Frame();
    // Press reports false here, as the button cannot be reached under the card; without that, 7
    // stars could be doubled more than once.
    EXPECT_FALSE(g.Press("X2Ad"));
    ASSERT_TRUE(g.FramesUntil([&] { return !ads().showing(); }, 400));
    g.Frames(2);
    EXPECT_EQ(player.inGameStars, 14);
    EXPECT_EQ(player.deathStarsText->text, "14");
    EXPECT_FALSE(g.Pressable("X2Ad"));
    // Doubling changes only the run's stars. The 14 are paid into the balance on leaving for the
    // start screen, which the last check confirms.
    EXPECT_EQ(player.money, money);
    ASSERT_TRUE(g.Press("GoToStart"));
    g.Frames(3);
    EXPECT_EQ(g.player().money, money + 14);
}

}  // namespace
}  // namespace scenario

namespace scenario {
namespace {

// The instance has to be the first object each time, not an equal one, and the games service has
// to be initialized once over all three reloads.
TEST_F(ScenarioTest, OnePlayGamesScriptOutlivesEveryReload) {
    Game& g = Launch();
    g.Frames(2);
    game::PlayGamesScript* first = game::PlayGamesScript::Instance();
    ASSERT_NE(first, nullptr);
    for (int reload = 0; reload < 3; ++reload) {
        g.scene().RequestReload(game::kGameSceneIndex);
        // The reload is only requested above, so frames have to pass for it to happen before the
        // next one is asked for.
        g.Frames(3);
    }
    EXPECT_EQ(g.scene().ComponentsOfType(typeid(game::PlayGamesScript)).size(), 1u);
    EXPECT_EQ(game::PlayGamesScript::Instance(), first);
    EXPECT_EQ(g.scene().System<game::GamesService>().initializations(), 1);
}

}  // namespace
}  // namespace scenario
