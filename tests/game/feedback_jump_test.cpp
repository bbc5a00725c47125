#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/render/particle_system.h"
#include "engine/ui/world_text.h"
#include "game/player/feedback_jump.h"
#include "tests/game/player_fixture.h"

namespace player_test {
namespace {

// A character standing in a live run, held by zero gravity so that each test decides when
// it leaves the ground, with the jump feedback watching it.
class FeedbackWorld : public PlayerWorld {
  public:
    void Build(float gravityScale = 0) {
        AddPlatform(0, 0, 40);
        AddPlayer({0, StandingY(0), 0}, 1, gravityScale);
        player->jumpSpeed = 12;
        engine::GameObject& object = Make("Jump Feedback");
        feedback = &object.AddComponent<game::JumpFeedback>();
        feedback->voice = &object.AddComponent<engine::AudioSource>();
        feedback->landAudio = Clip("landing");
        for (size_t step = 0; step < feedback->chainAudio.size(); ++step)
            feedback->chainAudio[step] = Clip("perfect_chain_" + std::to_string(step + 1));
        feedback->pop = &Make("Pop").AddComponent<engine::WorldText>();
        auto& dust = Make("Dust").AddComponent<engine::ParticleSystem>();
        dust.playOnAwake = false;
        dust.loop = false;
        dust.emissionRate = 0;
        dust.burstCount = 8;
        dust.UseOwnRandom(1);
        feedback->dust = &dust;
        Tick(3);  // settles, and finds the ground
        player->inMenu = false;
    }

    static game::ClipRef Clip(const std::string& name) {
        auto clip = std::make_shared<engine::AudioClip>();
        clip->name = name;
        clip->samples.assign(441, 0);
        return clip;
    }

    // The newest sound of the feedback's own (the character's nameless test clips aside).
    std::string LastHeard() {
        auto& backend =
            dynamic_cast<engine::NullAudioBackend&>(scene.System<engine::AudioSystem>().backend());
        std::string last;
        for (const auto& play : backend.RecentPlays())
            if (!play.clip.empty()) last = play.clip;
        return last;
    }

    void TapFrame() {
        input().KeyTap();
        Tick();
    }

    // Stands still on the platform for this many frames, as a character does between taps.
    void Stand(int frames) {
        for (int i = 0; i < frames; ++i) {
            character().transform().SetPosition({0, StandingY(0), 0});
            body->SetVelocity({0, 0});
            Tick();
        }
        character().transform().SetPosition({0, StandingY(0), 0});
        body->SetVelocity({0, 0});
    }

    game::JumpFeedback* feedback = nullptr;
};

// What happens after the run's first (normal) jump, at 60 frames a second.
enum class Step {
    kQuickTap,   // a tap 10 frames after the jump before: a perfect jump
    kLateTap,    // a tap 40 frames after: a normal jump
    kStandLate,  // no tap; standing on past the perfect window
};

struct ChainCase {
    const char* name;
    std::vector<Step> steps;
    int chain;
    const char* pop;    // the pop's text, when a perfect jump showed it
    const char* sound;  // the last sound the feedback played
};
void PrintTo(const ChainCase& c, std::ostream* out) {
    *out << c.name;
}

class FeedbackChain : public ::testing::TestWithParam<ChainCase>, public FeedbackWorld {};

TEST_P(FeedbackChain, CountsPerfectJumpsInARowUntilSomethingBreaksTheChain) {
    const ChainCase& c = GetParam();
    Build();
    TapFrame();
    EXPECT_EQ(feedback->chain(), 0) << "the first jump of a run is a normal one";
    for (Step step : c.steps) {
        if (step == Step::kQuickTap || step == Step::kLateTap) {
            Stand(step == Step::kQuickTap ? 10 : 40);
            TapFrame();
        } else {
            Stand(35);
        }
    }
    EXPECT_EQ(feedback->chain(), c.chain);
    ASSERT_TRUE(feedback->pop);
    EXPECT_EQ(feedback->pop->text, c.pop);
    EXPECT_EQ(LastHeard(), c.sound);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, FeedbackChain,
    ::testing::Values(ChainCase{"OnePerfect", {Step::kQuickTap}, 1, "Perfect!", "perfect_chain_1"},
                      ChainCase{"ThreeInARow",
                                {Step::kQuickTap, Step::kQuickTap, Step::kQuickTap},
                                3,
                                "Perfect! x3",
                                "perfect_chain_3"},
                      ChainCase{"PastTheHighestSound", std::vector<Step>(7, Step::kQuickTap), 7,
                                "Perfect! x7", "perfect_chain_5"},
                      ChainCase{"ANormalJumpBreaksIt",
                                {Step::kQuickTap, Step::kQuickTap, Step::kLateTap},
                                0,
                                "Perfect! x2",
                                "perfect_chain_2"},
                      ChainCase{"StandingPastTheWindowBreaksIt",
                                {Step::kQuickTap, Step::kQuickTap, Step::kStandLate},
                                0,
                                "Perfect! x2",
                                "perfect_chain_2"},
                      ChainCase{"AfterABreakItStartsAgain",
                                {Step::kQuickTap, Step::kQuickTap, Step::kLateTap, Step::kQuickTap},
                                1,
                                "Perfect!",
                                "perfect_chain_1"}),
    [](const ::testing::TestParamInfo<ChainCase>& row) { return std::string(row.param.name); });

class FeedbackLanding : public ::testing::Test, public FeedbackWorld {};

TEST_F(FeedbackLanding, AFallOntoAPlatformIsOneLandingAndTheTakeOffIsNone) {
    Build(1);
    TapFrame();
    // Up and back down onto the same platform: the feet touch it while rising, too.
    for (int frame = 0; frame < 240 && player->isGrounded; ++frame) Tick();
    for (int frame = 0; frame < 240 && !player->isGrounded; ++frame) Tick();
    ASSERT_TRUE(player->isGrounded) << "the jump never came down";
    Tick();

    EXPECT_EQ(LastHeard(), "landing");
    EXPECT_GT(feedback->dust->particleCount(), 0);
    EXPECT_NEAR(feedback->dust->transform().position().y, 0, 0.1) << "dust at the feet";
    // Squashed onto its feet, in the drawing only: the body's box and the animator's own
    // scale are untouched.
    EXPECT_GT(feedback->squash().x, 1);
    EXPECT_LT(feedback->squash().y, 1);
    EXPECT_EQ(sprite->effectScale.x, feedback->squash().x);
    EXPECT_EQ(sprite->effectScale.y, feedback->squash().y);
    EXPECT_EQ(sprite->drawScale.x, 1);
    EXPECT_EQ(character().GetComponent<engine::BoxCollider>()->size.y, 2 * kHalfHeight);

    Tick(30);
    EXPECT_EQ(sprite->effectScale.x, 1);
    EXPECT_EQ(sprite->effectScale.y, 1);
    EXPECT_EQ(feedback->landings(), 1);
}

}  // namespace
}  // namespace player_test
