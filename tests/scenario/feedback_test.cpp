#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "app/autoplayer.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/ui/ui_element.h"
#include "game/common/comfort.h"
#include "game/player/feedback_best.h"
#include "game/player/feedback_jump.h"
#include "game/player/feedback_shake.h"
#include "game/player/feedback_swallow.h"
#include "tests/scenario/scenario_fixture.h"

namespace scenario {
namespace {

template <class T>
T& The(Game& game) {
    T* found = game.scene().FindObjectOfType<T>();
    if (!found) throw std::runtime_error("the game scene has no feedback component it needs");
    return *found;
}

bool Heard(Game& game, const std::string& clip) {
    auto& backend = dynamic_cast<engine::NullAudioBackend&>(
        game.scene().System<engine::AudioSystem>().backend());
    for (const auto& play : backend.RecentPlays())
        if (play.clip == clip) return true;
    return false;
}

enum class Launch { kThunderJump, kJourney };

struct ShakeCase {
    const char* name;
    Launch launch;
    bool reducedMotion;
};
void PrintTo(const ShakeCase& c, std::ostream* out) {
    *out << c.name;
}

class FeedbackShake : public ::testing::TestWithParam<ShakeCase> {};

TEST_P(FeedbackShake, ShakesOnlyThePictureAndNotWithReducedMotion) {
    const ShakeCase& c = GetParam();
    DataDir dir;
    Game game(3, dir.path());
    // As the options screen sets it: after the game has read the player's preferences.
    game.scene().System<game::ComfortSettings>().current.reducedMotion = c.reducedMotion;
    game::PlayerController& pc = game.player();
    pc.capeWorn[game::Cape::nimbus] = false;
    (c.launch == Launch::kJourney ? pc.capeWorn[game::Cape::journey]
                                  : pc.capeWorn[game::Cape::kennen]) = true;
    pc.kennenTutorial = false;
    ASSERT_NO_FATAL_FAILURE(game.ReachFirstTap());
    ASSERT_TRUE(game.Press("TapToJump"));
    if (c.launch == Launch::kThunderJump) pc.kennenBoostCount = 3;

    auto& shake = The<game::CameraShake>(game);
    auto& view = *engine::Camera::main(game.scene());
    float strongest = 0;
    bool live = false;
    // The journey's launch comes 1.382 s after the tap; the thunder jump at once.
    for (int frame = 0; frame < 150; ++frame) {
        game.Frame();
        strongest = std::max({strongest, std::fabs(shake.offsetX()), std::fabs(shake.offsetY())});
        EXPECT_EQ(view.shakeOffset.x, shake.offsetX());
        EXPECT_EQ(view.shakeOffset.y, shake.offsetY());
        // The camera the game reads follows the character exactly, shaken or not (from the
        // first frame the follow runs in: the journey begins the run after it).
        if (live) {
            const engine::Vec3 at = game.camera().position();
            EXPECT_EQ(at.x, 0);
            EXPECT_EQ(at.y, pc.transform().position().y);
        }
        live = !pc.inMenu;
    }
    ASSERT_FALSE(pc.inMenu) << "the run never began";
    if (c.reducedMotion)
        EXPECT_EQ(strongest, 0);
    else
        EXPECT_GT(strongest, 0.05f);
    EXPECT_EQ(view.shakeOffset.x, 0) << "the shake has died away";
}

INSTANTIATE_TEST_SUITE_P(
    Launches, FeedbackShake,
    ::testing::Values(ShakeCase{"ThunderJump", Launch::kThunderJump, false},
                      ShakeCase{"ThunderJumpReducedMotion", Launch::kThunderJump, true},
                      ShakeCase{"JourneyLaunch", Launch::kJourney, false},
                      ShakeCase{"JourneyLaunchReducedMotion", Launch::kJourney, true}),
    [](const ::testing::TestParamInfo<ShakeCase>& row) { return std::string(row.param.name); });

struct BestCase {
    const char* name;
    int64_t bestBefore;
    int points;
    bool newBest;
};
void PrintTo(const BestCase& c, std::ostream* out) {
    *out << c.name;
}

class FeedbackNewBest : public ::testing::TestWithParam<BestCase> {};

TEST_P(FeedbackNewBest, TheFinalScreenMarksABestOnlyWhenItWasBeaten) {
    const BestCase& c = GetParam();
    DataDir dir;
    Game game(1, dir.path());
    ASSERT_NO_FATAL_FAILURE(game.StartRun());
    game.player().maxScore = c.bestBefore;
    game.player().points = c.points;
    ASSERT_NO_FATAL_FAILURE(game.IdleUntilDeath());
    game.Frames(60);  // the Shadow's cover comes and goes
    ASSERT_TRUE(game.Press("NoThanks"));
    game.Frame();

    ASSERT_TRUE(game.Shown("FinalDeathMenu"));
    EXPECT_EQ(game.Shown("FinalNewBest"), c.newBest);
    EXPECT_EQ(The<game::BestScoreMark>(game).newBest(), c.newBest);
    const int64_t best = std::max<int64_t>(c.bestBefore, c.points);
    EXPECT_EQ(game.Find("FinalBest")->GetComponent<engine::Label>()->text,
              std::to_string(best) + "m");
    EXPECT_TRUE(game.Shown("FinalStarIcon"));
    EXPECT_EQ(game.Find("FinalStarsCaption")->GetComponent<engine::Label>()->text, "Stars");
}

INSTANTIATE_TEST_SUITE_P(
    Scores, FeedbackNewBest,
    ::testing::Values(BestCase{"Beaten", 50, 80, true}, BestCase{"Equalled", 80, 80, false},
                      BestCase{"Lower", 120, 80, false}, BestCase{"FirstRunEver", 0, 80, true}),
    [](const ::testing::TestParamInfo<BestCase>& row) { return std::string(row.param.name); });

class FeedbackDeath : public ScenarioTest {
  protected:
    bool Held(const char* screen) {
        engine::GameObject* object = game().Find(screen);
        return object && object->GetComponent<engine::UiElement>()->drawHeld();
    }
    // Until the Shadow has caught the idle character: the death screen is shown, under the
    // cover.
    void UntilCaught() {
        ASSERT_TRUE(
            game().FramesUntil([&] { return game().Shown("DeathMenu"); }, Game::kIdleDeathLimit));
    }
    // A finger down and up on the control's middle, each inside a frame as the app has it.
    void TapOn(const char* control) {
        engine::Button* button = game().scene().System<engine::UiSystem>().FindControl(control);
        ASSERT_TRUE(button);
        const engine::Vec2 at =
            engine::Centre(button->GetComponent<engine::UiElement>()->ScreenRect());
        game().input().PointerPress(at);
        game().Frame();
        game().input().PointerRelease(at);
        game().Frame();
    }
};

TEST_F(FeedbackDeath, TheShadowsCoverRisesThenShowsTheDeathScreenWhichThenWaitsAMoment) {
    Game& game = Launch();
    ASSERT_NO_FATAL_FAILURE(game.StartRun());
    ASSERT_NO_FATAL_FAILURE(UntilCaught());
    game.Frame();
    auto& swallow = The<game::DeathSwallow>(game);

    EXPECT_EQ(swallow.phase(), game::DeathSwallow::kRising);
    EXPECT_TRUE(Heard(game, "death"));
    // The Shadow's fade is drawn from the catch; the cover waits for it to be black.
    EXPECT_FALSE(Held("Fade"));
    EXPECT_FALSE(game.Shown("Swallow"));
    EXPECT_TRUE(Held("DeathMenu"));
    // Shown but not in sight: it answers nothing.
    EXPECT_TRUE(game.Shown("DeathMenu"));
    EXPECT_FALSE(game.Pressable("NoThanks"));
    game.Frames(8);
    EXPECT_FALSE(game.Shown("Swallow"));
    EXPECT_EQ(swallow.progress(), 0);
    game.Frame();  // the first frame after the tenth of the fade
    EXPECT_TRUE(game.Shown("Swallow"));

    float last = swallow.progress();
    game.Frames(18);  // 0.3 s
    EXPECT_GT(swallow.progress(), last);
    EXPECT_LT(swallow.progress(), 1);
    game.Frames(20);  // past 0.6 s
    EXPECT_EQ(swallow.phase(), game::DeathSwallow::kRevealing);
    EXPECT_FALSE(Held("DeathMenu"));
    EXPECT_FALSE(Held("Fade"));
    // In sight, and for half a second still quiet.
    EXPECT_FALSE(game.Pressable("NoThanks"));
    game.Frames(20);
    EXPECT_EQ(swallow.phase(), game::DeathSwallow::kDone);
    EXPECT_FALSE(game.Shown("Swallow"));
    EXPECT_FALSE(game.Pressable("NoThanks"));
    game.Frames(12);
    EXPECT_TRUE(game.Pressable("NoThanks"));
}

struct MashCase {
    const char* name;
    bool pointer;  // a finger on the revival button; else the jump key
};

class DeathScreenMashing : public FeedbackDeath, public ::testing::WithParamInterface<MashCase> {};

// A player still tapping as the Shadow catches the character, under the cover and through
// the first half second of the death screen in sight, then of the final one: nothing is
// bought, nothing declined, no run left unseen.
TEST_P(DeathScreenMashing, PressesNothingUntilEachScreenHasBeenSeen) {
    const MashCase& c = GetParam();
    Game& game = Launch();
    ASSERT_NO_FATAL_FAILURE(game.StartRun());
    game.player().money = 10;
    ASSERT_NO_FATAL_FAILURE(UntilCaught());
    int taps = 0;
    auto mash = [&](const char* control) {
        if (c.pointer) {
            TapOn(control);
        } else {
            game.input().KeyTap();
            game.Frame();
        }
        ++taps;
    };
    int64_t from = game.frame();
    while (!game.Pressable("StarsPay") && taps < 200) mash("StarsPay");
    EXPECT_GE(game.frame() - from, 65) << "the cover's rise (0.6 s), then 0.5 s in sight";
    EXPECT_EQ(game.player().money, 10);
    EXPECT_FALSE(game.player().revived);
    EXPECT_TRUE(game.Shown("DeathMenu"));

    ASSERT_TRUE(game.Press("NoThanks"));
    game.Frame();
    ASSERT_TRUE(game.Shown("FinalDeathMenu"));
    taps = 0;
    from = game.frame();
    while (!game.Pressable("PlayAgain") && taps < 200) mash("PlayAgain");
    EXPECT_GE(game.frame() - from, 29) << "half a second";
    EXPECT_TRUE(game.Shown("FinalDeathMenu")) << "no new run began unseen";
    EXPECT_TRUE(game.Pressable("PlayAgain"));
}

INSTANTIATE_TEST_SUITE_P(Inputs, DeathScreenMashing,
                         ::testing::Values(MashCase{"Pointer", true}, MashCase{"JumpKey", false}),
                         [](const auto& row) { return std::string(row.param.name); });

// A revival the advertising part grants while the cover still rises.
TEST_F(FeedbackDeath, ARevivalUnderTheCoverTakesItAwayAtOnce) {
    Game& game = Launch();
    ASSERT_NO_FATAL_FAILURE(game.StartRun());
    ASSERT_NO_FATAL_FAILURE(UntilCaught());
    game.Frame();
    ASSERT_EQ(The<game::DeathSwallow>(game).phase(), game::DeathSwallow::kRising);
    EXPECT_FALSE(game.Press("StarsPay"));

    game.menu().Revive();
    game.Frame();

    EXPECT_EQ(The<game::DeathSwallow>(game).phase(), game::DeathSwallow::kIdle);
    EXPECT_FALSE(game.Shown("Swallow"));
    EXPECT_FALSE(Held("DeathMenu"));
    EXPECT_FALSE(Held("FinalDeathMenu"));
}

TEST_F(FeedbackDeath, TheRealSceneSoundsLandingsAndPerfectJumps) {
    Game& game = Launch();
    ASSERT_NO_FATAL_FAILURE(game.StartRun());
    auto& feedback = The<game::JumpFeedback>(game);
    ASSERT_TRUE(game.FramesUntil([&] { return feedback.landings() > 0; }, 300))
        << "the first jump never landed";
    EXPECT_TRUE(Heard(game, "landing"));
    game.Frames(30);  // standing: the next tap is a normal jump, the one after it perfect
    game.input().KeyTap();
    game.Frame();
    game.input().KeyTap();
    game.Frame();

    EXPECT_EQ(feedback.chain(), 1);
    EXPECT_TRUE(Heard(game, "perfect_chain_1"));
    EXPECT_TRUE(game.Shown("Perfect Pop"));
}

// The same seed and bot, with and without every feedback component: the game must not
// tell them apart. The dust draws from its own chance and the shake never moves the camera.
TEST(FeedbackDeterminism, FeedbackLeavesTheGameAsItWas) {
    auto play = [](bool feedback) {
        DataDir dir;
        Game game(3, dir.path());
        if (!feedback) {
            for (const char* name : {"Jump Feedback", "Landing Dust", "Death Swallow"})
                game.Find(name)->SetActive(false);
            The<game::CameraShake>(game).enabled = false;
        }
        app::Autoplayer bot(game.scene(), 77, 1);
        bot.Play(true);
        for (int i = 0; i < 1500; ++i) {
            game.Frame();
        }
        nlohmann::json dump = game.app().Dump();
        nlohmann::json state;
        for (const char* key : {"bodies", "PlayerController", "Shadow", "TerrainGenerator",
                                "CameraController", "counts", "objects"})
            state[key] = dump[key];
        return state;
    };
    const nlohmann::json with = play(true);
    const nlohmann::json without = play(false);
    EXPECT_EQ(with, without);
    EXPECT_GT(with["PlayerController"]["points"].get<int>(), 20) << "the bot barely played";
}

}  // namespace
}  // namespace scenario
