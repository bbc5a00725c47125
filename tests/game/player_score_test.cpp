/*
 * Checks how height becomes score and achievements, and what a death does to the run, the menus,
 * the best score and the character's body. The height tests place a weightless character at a
 * chosen y and run one frame, so the score comes from that position alone. The death tests set
 * points, stars or money by hand, call Death directly and read the labels, menus and game service
 * afterwards. Some then run more frames, to see that the caught character stays put and survives
 * the loss of its platform. The last test covers the capped addition of star counts.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "game/common/saturating.h"
#include "game/services/gpgs_ids.h"
#include "tests/game/player_fixture.h"

namespace player_test {
namespace {

using game::GPGSIds;

// A character held in the air (no gravity, no platform) wherever a test puts it.
class ScoreWorld : public PlayerWorld {
  public:
    // The label is attached before the first frame, and inMenu is cleared only after it, so
    // scoring starts with the first ClimbTo.
    void Build() {
        AddPlayer({0, 0, 0}, 1, 0);
        player->pointsText = &AddLabel("Points");
        Tick();
        player->inMenu = false;
    }

    // Moves the character in one jump, without passing the heights between. Zeroing the velocity
    // keeps it at y while the frame runs, so the score is taken from the height asked for.
    void ClimbTo(float y) {
        character().transform().SetPosition({0, y, 0});
        body->SetVelocity({0, 0});
        Tick();
    }
};

class PlayerHeightScore : public ::testing::Test, public ScoreWorld {};

TEST_F(PlayerHeightScore, RoundsTheHeightAndNeverGoesDown) {
    Build();
    games().SignIn();
    ClimbTo(99.4f);
    EXPECT_EQ(player->points, 99);
    EXPECT_EQ(player->pointsText->text, "99");
    EXPECT_TRUE(games().unlocked().empty());

    // The achievement for 100 follows the rounded score, not the raw height: 99.5 is enough, while
    // 99.4 gave 99 and unlocked nothing.
    ClimbTo(99.5f);
    EXPECT_EQ(player->points, 100);
    EXPECT_EQ(player->pointsText->text, "100");
    EXPECT_EQ(games().unlocked(), std::vector<std::string>{GPGSIds::achievement_orion});

    ClimbTo(40);
    EXPECT_EQ(player->points, 100);
    EXPECT_EQ(player->pointsText->text, "100");
}

TEST_F(PlayerHeightScore, NothingCountsInTheMenus) {
    Build();
    player->inMenu = true;
    ClimbTo(50);
    EXPECT_EQ(player->points, 0);
}

struct AchievementCase {
    float height;
    bool signedIn;
    // How many entries of the ladder, counted from its start, must be unlocked. It may not exceed
    // the ladder's six, as it is used as an iterator offset.
    size_t unlocked;
};

class PlayerHeightAchievements : public ::testing::TestWithParam<AchievementCase>,
                                 public ScoreWorld {};

TEST_P(PlayerHeightAchievements, UnlockEveryThresholdReachedWhenSignedIn) {
    const AchievementCase& c = GetParam();
    Build();
    if (c.signedIn) games().SignIn();
    ClimbTo(c.height);

    // Listed from the lowest threshold up. The vectors are compared element by element, so the
    // order of unlocking counts as well: a single frame at 5000 has to unlock all six in this
    // order.
    const std::vector<std::string> ladder = {
        GPGSIds::achievement_orion,      GPGSIds::achievement_ursa_minor,
        GPGSIds::achievement_ursa_maior, GPGSIds::achievement_cassiopeia,
        GPGSIds::achievement_argo_navis, GPGSIds::achievement_andromeda};
    EXPECT_EQ(games().unlocked(),
              std::vector<std::string>(ladder.begin(), ladder.begin() + c.unlocked));
}

// 99 and 4999 sit just below a threshold, 100, 200 and 5000 exactly on one. Between 999 and 2000
// two more unlock, so the count goes from 3 to 5. The last row reaches the top signed out and gets
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Heights, PlayerHeightAchievements,
    testing::Values(AchievementCase{99, true, 0}, AchievementCase{100, true, 1},
                    AchievementCase{200, true, 2}, AchievementCase{999, true, 3},
                    AchievementCase{2000, true, 5}, AchievementCase{4999, true, 5},
                    AchievementCase{5000, true, 6}, AchievementCase{5000, false, 0}));

TEST_F(PlayerHeightScore, UnlocksAreAskedAgainInEveryFrameTheScoreIsRewritten) {
    Build();
    games().SignIn();
    // 200.3 scores 200 and stays 0.3 above it. Two thresholds, 100 and 200, are met, so each frame
    // makes 2 requests: 2 after this climb and 10 after four more frames.
    ClimbTo(200.3f);
    const int once = games().unlockRequests();
    Tick(4);  // still above the whole-number score, so the score step runs each frame
    EXPECT_EQ(once, 2);
    EXPECT_EQ(games().unlockRequests(), 5 * once);
}

// The death of a run: a character with a menu, a Shadow and the death screen's labels.
class PlayerDeath : public ::testing::Test, public PlayerWorld {
  protected:
    // The first frame runs before the menu flag is cleared. The Shadow gets a speed other than
    // zero last, so that a test can see Death stop it.
    void SetUp() override {
        AddShadow();
        AddPlayer({0, 0, 0}, 1, 0);
        AddMenu();
        player->deathPointsText = &AddLabel("DeathPoints");
        player->deathStarsText = &AddLabel("DeathStars");
        Tick();
        player->inMenu = false;
        shadow->shadowSpeed = 3;
    }
};

TEST_F(PlayerDeath, StopsTheRunAndShowsTheScoreAndStars) {
    player->points = 137;
    player->inGameStars = 7;
    // Differs from the 7 stars of the run, so the label check below shows which of the two counts
    // the death screen displays.
    player->money = 50;

    player->Death();

    EXPECT_FALSE(menu->playMenu->activeSelf());
    EXPECT_TRUE(menu->deathMenu->activeSelf());
    EXPECT_FALSE(menu->finalDeathMenu->activeSelf());
    EXPECT_EQ(player->deathPointsText->text, "137m");
    EXPECT_EQ(player->deathStarsText->text, "7");
    EXPECT_FLOAT_EQ(player->lastScore, 137);
    EXPECT_FLOAT_EQ(player->speed, 0);
    EXPECT_FLOAT_EQ(player->jumpSpeed, 0);
    EXPECT_FLOAT_EQ(shadow->shadowSpeed, 0);
    EXPECT_EQ(animator->currentState(), "Idle");
}

// The first death happens signed out and must unlock nothing; only the death after signing in
// does. Death therefore has to work when called twice on one character.
TEST_F(PlayerDeath, SignedInItUnlocksThePoorLittleThing) {
    player->Death();
    EXPECT_TRUE(games().unlocked().empty());
    games().SignIn();
    player->Death();
    EXPECT_EQ(games().unlocked(), std::vector<std::string>{GPGSIds::achievement_poor_little_thing});
}

struct StarsPayCase {
    int money;
    bool interactableBefore;
    bool interactableAfter;
};

class PlayerDeathStarsPay : public ::testing::TestWithParam<StarsPayCase>, public PlayerWorld {};

// Death can only switch the button off. With 9 stars it is disabled, with 10 it keeps its earlier
// state, so a button that was already off stays off even when the stars suffice.
TEST_P(PlayerDeathStarsPay, TooFewStarsDisableTheRevivalForStars) {
    const StarsPayCase& c = GetParam();
    AddPlayer({0, 0, 0}, 1, 0);
    AddMenu();
    Tick();
    player->money = c.money;
    menu->starsPay->interactable = c.interactableBefore;
    player->Death();
    EXPECT_EQ(menu->starsPay->interactable, c.interactableAfter);
    EXPECT_TRUE(menu->deathMenu->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Money, PlayerDeathStarsPay,
                         testing::Values(StarsPayCase{9, true, false}, StarsPayCase{0, true, false},
                                         StarsPayCase{10, true, true},
                                         StarsPayCase{10, false, false}));

TEST_F(PlayerDeath, AfterARevivalTheFinalDeathScreenComesAtOnce) {
    player->revived = true;
    // With no money an ordinary death would disable the stars button. Finding it still enabled
    // afterwards shows that a death after a revival leaves that button alone.
    player->money = 0;
    menu->starsPay->interactable = true;

    player->Death();

    EXPECT_TRUE(menu->finalDeathMenu->activeSelf());
    EXPECT_FALSE(menu->deathMenu->activeSelf());
    EXPECT_FALSE(menu->playMenu->activeSelf());
    EXPECT_TRUE(menu->starsPay->interactable);
}

struct BestCase {
    int points;
    int64_t maxBefore;
    bool signedIn;
    int64_t maxAfter;
    std::vector<int64_t> reported;
};

class PlayerDeathBestScore : public ::testing::TestWithParam<BestCase>, public PlayerWorld {};

// An equal score counts as not beaten, so 50 against 50 reports nothing. Signed out, the local
// best still rises from 40 to 50 but no score is sent.
TEST_P(PlayerDeathBestScore, IsUpdatedAndReportedOnlyWhenBeaten) {
    const BestCase& c = GetParam();
    AddPlayer({0, 0, 0}, 1, 0);
    AddMenu();
    Tick();
    if (c.signedIn) games().SignIn();
    player->points = c.points;
    player->maxScore = c.maxBefore;
    player->Death();
    EXPECT_EQ(player->maxScore, c.maxAfter);
    EXPECT_EQ(games().reportedScores(), c.reported);
}

INSTANTIATE_TEST_SUITE_P(Scores, PlayerDeathBestScore,
                         testing::Values(BestCase{50, 40, true, 50, {50}},
                                         BestCase{50, 50, true, 50, {}},
                                         BestCase{50, 60, true, 60, {}},
                                         BestCase{50, 40, false, 50, {}}));

TEST_F(PlayerDeath, LetsGoOfThePlatformItStoodOnBeforeTheShadowSwallowsIt) {
    engine::GameObject& platform = Make("Platform");
    character().transform().SetParent(&platform);
    // The reference turns false once its object is gone, so the character's survival can be tested
    // before it is used again.
    engine::ObjectRef self = &character();

    player->Death();
    // Removing a platform takes its children along, so Death must already have cut the parent link
    // by this point.
    scene.Remove(platform);
    Tick();

    ASSERT_TRUE(self);
    EXPECT_EQ(self->transform().parent(), nullptr);
}

// A revival may come at any moment; until then the caught character stays where the Shadow
// caught it, even when something pushes it, and the rescue lifts it from there.
TEST_F(PlayerDeath, HoldsTheCaughtCharacterStillUntilTheRescue) {
    // SetUp built the character without gravity. Here it is falling and drifting sideways when
    // caught, so Death has to cancel gravity and velocity for the position to hold.
    body->SetGravityScale(1);
    body->SetVelocity({2, -5});
    Tick();
    const engine::Vec3 caughtAt = character().transform().position();

    player->Death();
    body->AddImpulse({0, 30});  // a thunder jump fired after the catch
    Tick(120);
    EXPECT_NEAR(character().transform().position().x, caughtAt.x, 1e-4f);
    EXPECT_NEAR(character().transform().position().y, caughtAt.y, 1e-4f);

    player->StartHollow(50);
    // Turns 1.2 seconds into a whole number of frames, rounded down. By then the rescue must have
    // lifted the character more than 1 above the catch and still be carrying it upwards.
    Tick(static_cast<int>(1.2f / kFrame));
    EXPECT_GT(character().transform().position().y, caughtAt.y + 1);
    EXPECT_GT(body->velocity().y, 0);
}

// Signed overflow is undefined in C++, so the sum has to be limited rather than corrected
// afterwards. INT_MAX - 1 plus 1 just fits, INT_MAX plus 1 stays at INT_MAX, and INT_MIN plus -1
// stays at INT_MIN.
TEST(PlayerStarSums, StopAtTheLargestBalanceInsteadOfWrapping) {
    struct Case {
        int a, b, sum;
    };
    for (const Case& c :
         {Case{5, 7, 12}, Case{INT_MAX - 1, 1, INT_MAX}, Case{INT_MAX, 1, INT_MAX},
          Case{INT_MAX - 3, INT_MAX, INT_MAX}, Case{INT_MIN, -1, INT_MIN}, Case{10, -10, 0}})
        EXPECT_EQ(game::SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

}  // namespace
}  // namespace player_test
