/*
 * Drives two kinds of platform through a small scene: one that cracks, stops being solid and
 * disappears after BreakPlatform is called, and one that sleeps until the character comes near and
 * then shuttles sideways. The breaking tests call BreakPlatform by hand in place of a landing and
 * count time in ticks of 0.1 s, while the moving tests use the fixture's frames of 1/60 s. Objects
 * are fully assembled before the first tick, since the platforms pick up the character, the capes
 * and their own state from the scene as it runs.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/world/broken_platform.h"
#include "game/world/mobile_platform.h"
#include "tests/game/world_fixture.h"

namespace world_test {
namespace {

using game::BrokenPlatform;
using game::MobilePlatform;

// --- breaking platforms --------------------------------------------------------------

class BrokenPlatformTest : public WorldFixture {
  protected:
    // Ticks of 0.1 s: the break times fall on whole ticks.
    static constexpr float kStep = 0.1f;

    // The character hangs 5 units above the platform without gravity, so the tests decide when
    // BreakPlatform is called, not a landing.
    void SetUp() override {
        player = &AddPlayer({0, 5, 0});
        // Differs from the platform's own volume of 1, so that a test can see the player's volume
        // being taken over.
        player->myAudio->volume = 0.3f;
        platformObject = &Make("Broken", {0, 0, 0}, "Terrain");
        surface = &platformObject->AddComponent<engine::BoxCollider>();
        sound = &platformObject->AddComponent<engine::AudioSource>();
        sound->volume = 1;
        sound->clip = std::make_shared<engine::AudioClip>();
        animator = &platformObject->AddComponent<engine::Animator>();
        platform = &platformObject->AddComponent<BrokenPlatform>();
        // Gives the platform one frame before any test calls it. The timelines count from
        // BreakPlatform, so this tick is not part of them.
        Tick(1, kStep);
    }

    game::PlayerController* player = nullptr;
    // Raw pointers into the scene. The platform's object and components are gone once it has
    // broken, so the tests keep an ObjectRef and ask Alive before using them.
    engine::GameObject* platformObject = nullptr;
    engine::BoxCollider* surface = nullptr;
    engine::AudioSource* sound = nullptr;
    engine::Animator* animator = nullptr;
    BrokenPlatform* platform = nullptr;
};

struct BreakCase {
    const char* name;
    bool keepsStanding;  // asked to break every tick, or only on landing
};

class BreakTimingTest : public BrokenPlatformTest,
                        public ::testing::WithParamInterface<BreakCase> {};

// Both rows share one timeline. With keepsStanding the call is repeated before every tick, so a
// repeated call must neither restart the countdown nor shorten it.
TEST_P(BreakTimingTest, CracksAtOneSecondDropsAtOnePointTwoGoesAtTwoPointTwo) {
    engine::ObjectRef ref = platformObject;
    platform->BreakPlatform();
    // The volume is taken over within the call itself, before any tick.
    EXPECT_FLOAT_EQ(sound->volume, 0.3f);

    struct Expect {
        int ticks;  // since the landing
        bool cracked;
        bool solid;
        bool present;
    };
    // The rows bracket each change with the tick before it and the tick of it: 9 and 10 for the
    // crack at 1.0 s, 11 and 12 for the collider going off at 1.2 s, 21 and 22 for the removal at
    // 2.2 s.
    const Expect timeline[] = {{9, false, true, true},  {10, true, true, true},
                               {11, true, true, true},  {12, true, false, true},
                               {21, true, false, true}, {22, false, false, false}};
    // Carries over from row to row: after the row for 9 ticks, the row for 10 runs just one more.
    int done = 0;
    for (const Expect& e : timeline) {
        for (; done < e.ticks; ++done) {
            if (GetParam().keepsStanding && Alive(ref)) platform->BreakPlatform();
            Tick(1, kStep);
        }
        // Must be an ASSERT: going on with a platform that went too early would read through
        // dangling pointers below.
        ASSERT_EQ(Alive(ref), e.present) << "after " << e.ticks << " ticks";
        if (!e.present) continue;
        EXPECT_EQ(animator->GetBool("Break"), e.cracked) << "after " << e.ticks << " ticks";
        EXPECT_EQ(surface->enabled, e.solid) << "after " << e.ticks << " ticks";
    }
}

INSTANTIATE_TEST_SUITE_P(Landings, BreakTimingTest,
                         ::testing::Values(BreakCase{"JumpsOffAtOnce", false},
                                           BreakCase{"KeepsStanding", true}),
                         CaseName{});

// Thirty ticks are 3 s, well past the 2.2 s a break takes, so a countdown started during recovery
// would have finished. The second half shows that the refused calls gave no head start: the
// platform still lasts 21 ticks and goes on the 22nd.
TEST_F(BrokenPlatformTest, NoBreakWhileTheCharacterRecovers) {
    engine::ObjectRef ref = platformObject;
    player->isRecovering = true;
    for (int i = 0; i < 30; ++i) {
        platform->BreakPlatform();
        Tick(1, kStep);
    }
    ASSERT_TRUE(Alive(ref));
    EXPECT_TRUE(surface->enabled);
    EXPECT_FALSE(animator->GetBool("Break"));

    player->isRecovering = false;
    platform->BreakPlatform();
    Tick(21, kStep);
    EXPECT_TRUE(Alive(ref));
    Tick(1, kStep);
    EXPECT_FALSE(Alive(ref));
}

// The character is a child of the platform here, as when riding it. It has to be detached before
// the platform is removed, with its position unchanged.
TEST_F(BrokenPlatformTest, CharacterStandingOnItStaysWhenItGoes) {
    engine::ObjectRef ref = platformObject;
    player->transform().SetParent(platformObject);
    engine::Vec3 at = player->transform().position();
    platform->BreakPlatform();
    Tick(22, kStep);
    ASSERT_FALSE(Alive(ref));
    ASSERT_NE(scene.FindWithTag("Player"), nullptr);
    EXPECT_EQ(player->transform().parent(), nullptr);
    EXPECT_EQ(player->transform().position(), at);
}

// The break animation follows the first cape flag set, in cape order.
struct CapeCase {
    const char* name;
    std::vector<game::Cape> worn;
    int expected;  // index into the animations, -1: the template's own set
};

class BreakAnimationTest : public WorldFixture, public ::testing::WithParamInterface<CapeCase> {};

// The animations are filled in after the component is added and before the tick, so the platform
// may not choose its set any earlier than that frame.
TEST_P(BreakAnimationTest, SetMatchesTheEquippedCape) {
    const CapeCase& c = GetParam();
    game::PlayerController& player = AddPlayer();
    player.capeWorn = {};
    for (game::Cape cape : c.worn) player.capeWorn[cape] = true;

    auto own = std::make_shared<engine::AnimationSet>();
    engine::GameObject& object = Make("Broken", {}, "Terrain");
    auto& animator = object.AddComponent<engine::Animator>(own);
    auto& broken = object.AddComponent<BrokenPlatform>();
    // Each slot gets a set of its own, so comparing pointers tells exactly which one was chosen.
    for (auto& set : broken.animations) set = std::make_shared<engine::AnimationSet>();
    Tick();

    if (c.expected < 0)
        EXPECT_EQ(animator.controller(), own);
    else
        EXPECT_EQ(animator.controller(), broken.animations[static_cast<size_t>(c.expected)]);
}

// FirstFlagWins wears both kirby and hollow and expects 2, kirby's slot, not hollow's 5.
INSTANTIATE_TEST_SUITE_P(
    Capes, BreakAnimationTest,
    ::testing::Values(
        CapeCase{"Nimbus", {game::Cape::nimbus}, 0}, CapeCase{"Journey", {game::Cape::journey}, 1},
        CapeCase{"Kirby", {game::Cape::kirby}, 2}, CapeCase{"Link", {game::Cape::link}, 3},
        CapeCase{"Kennen", {game::Cape::kennen}, 4}, CapeCase{"Hollow", {game::Cape::hollow}, 5},
        CapeCase{"FirstFlagWins", {game::Cape::kirby, game::Cape::hollow}, 2},
        CapeCase{"NoFlag", {}, -1}),
    CaseName{});

// --- moving platforms ----------------------------------------------------------------

class MobilePlatformTest : public WorldFixture {
  protected:
    // Gives the platform two boxes: a solid one to stand on and a trigger 1.2 high, whose exit
    // event is what lets the character go.
    MobilePlatform& AddPlatform(engine::Vec3 at) {
        engine::GameObject& object = Make("Mobile", at, "Terrain");
        object.AddComponent<engine::BoxCollider>();
        AddTrigger(object).size = {1, 1.2f};
        return object.AddComponent<MobilePlatform>();
    }

    // Only an object tagged "Player" with a trigger, without a PlayerController, so the character
    // stays where the test puts it.
    engine::GameObject& AddCharacter(engine::Vec3 at) {
        engine::GameObject& character = Make("Player", at, "Player");
        characterCollider = &AddTrigger(character);
        return character;
    }

    float X(const MobilePlatform& p) const { return p.transform().position().x; }

    engine::BoxCollider* characterCollider = nullptr;
};

struct WakeCase {
    const char* name;
    engine::Vec3 offset;  // of the character from the platform
    bool wakes;
};

class MobileWakeTest : public MobilePlatformTest, public ::testing::WithParamInterface<WakeCase> {};

// The limit is strict: 5.99 wakes the platform and exactly 6 does not. Waking clears nop and takes
// speed and coorX from 0 to 1.
TEST_P(MobileWakeTest, WakesOnlyWhenTheCharacterIsNearerThanSix) {
    const WakeCase& c = GetParam();
    AddCharacter(c.offset);
    MobilePlatform& platform = AddPlatform({0, 0, 0});
    Tick(10);
    EXPECT_EQ(!platform.nop, c.wakes);
    EXPECT_EQ(platform.speed, c.wakes ? 1 : 0);
    EXPECT_EQ(platform.coorX, c.wakes ? 1 : 0);
    // The row does not fix which way the platform sets off, so any displacement from 0 counts as
    // moving.
    EXPECT_EQ(X(platform) != 0, c.wakes);
}

INSTANTIATE_TEST_SUITE_P(Distances, MobileWakeTest,
                         ::testing::Values(WakeCase{"Above599", {0, 5.99f, 0}, true},
                                           WakeCase{"AboveSix", {0, 6, 0}, false},
                                           WakeCase{"BesideSix", {-6, 0, 0}, false},
                                           WakeCase{"DepthOnly599", {0, 0, 5.99f}, true},
                                           // Planar 3 but 6.26 in space: depth counts.
                                           WakeCase{"DepthTooFar", {0, 3, 5.5f}, false}),
                         CaseName{});

// The character is 20 units away, beyond waking distance. The position is compared exactly because
// a sleeping platform must not touch x at all in these 2 seconds.
TEST_F(MobilePlatformTest, AsleepPlatformNeverMovesWhateverItsFlags) {
    AddCharacter({0, 20, 0});
    MobilePlatform& platform = AddPlatform({0.5f, 0, 0});
    platform.right = true;
    Tick(120);
    EXPECT_EQ(X(platform), 0.5f);
    EXPECT_TRUE(platform.nop);
}

// Once awake it crosses at one unit a second and turns at the bounds, overshooting them by
// at most one frame's step.
TEST_F(MobilePlatformTest, BouncesBetweenTheBounds) {
    engine::GameObject& character = AddCharacter({0, 0, 0});
    MobilePlatform& platform = AddPlatform({0, 0, 0});
    Tick();
    ASSERT_FALSE(platform.nop);
    character.transform().SetPosition({0, 100, 0});  // out of reach: it keeps moving anyway

    float lowest = 0, highest = 0;
    int turns = 0;
    // Read after the waking tick, because the direction is drawn on waking.
    bool wasRight = platform.right;
    // Fourteen seconds at one unit a second cover 14 units. Starting near the centre, the turns
    // come after about 1.75, 5.25, 8.75 and 12.25 units, so three is a bound with room to spare.
    for (int i = 0; i < 60 * 14; ++i) {
        float before = X(platform);
        Tick();
        float step = X(platform) - before;
        // Holds for the frames that turn as well: a turn never costs a frame's movement.
        EXPECT_NEAR(std::abs(step), kFrame, 1e-4f);
        lowest = std::min(lowest, X(platform));
        highest = std::max(highest, X(platform));
        if (platform.right != wasRight) ++turns;
        wasRight = platform.right;
    }
    EXPECT_GE(turns, 3);
    // Each side is checked twice: the platform must reach its bound, and may pass it by no more
    // than one step, with 1e-4 left for rounding.
    EXPECT_LE(highest, 1.75f + kFrame + 1e-4f);
    EXPECT_GE(highest, 1.75f);
    EXPECT_GE(lowest, -1.75f - kFrame - 1e-4f);
    EXPECT_LE(lowest, -1.75f);
}

// The generator allows x down to -1.8: such a platform heads right even when the wake-up
// draw says left.
TEST_F(MobilePlatformTest, PlatformPastTheLeftBoundHeadsRight) {
    int drewLeft = 0;
    // The direction comes from the scene's random generator, so reseeding makes each pass
    // repeatable, and several seeds give both draws a chance to occur.
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        scene.random().Seed(seed);
        engine::GameObject& character = AddCharacter({0, 0, 0});
        MobilePlatform& platform = AddPlatform({-1.78f, 1, 0});
        // Thirty frames to the right are half a unit, from -1.78 to about -1.28; losing the first
        // frame leaves it about 0.017 short, which is how a left draw is recognised.
        Tick(30);
        EXPECT_GT(X(platform), -1.78f) << "seed " << seed;
        EXPECT_TRUE(platform.right) << "seed " << seed;
        EXPECT_FALSE(platform.left) << "seed " << seed;
        // A left draw costs the first frame's step: both flags were set and cancelled.
        if (X(platform) < -1.78f + 29.5f * kFrame) ++drewLeft;
        // Both objects go, and a tick runs, before the next seed adds its own pair, so that each
        // platform has a single character to measure its distance to.
        scene.Remove(platform.gameObject());
        scene.Remove(character);
        Tick();
    }
    // Without a left draw the loop would pass and prove nothing about the case this test is for.
    EXPECT_GT(drewLeft, 0) << "no seed drew left; the case went untested";
}

TEST_F(MobilePlatformTest, OnlyTheCharacterLeavingLetsGo) {
    engine::GameObject& character = AddCharacter({0, 1, 0});
    MobilePlatform& platform = AddPlatform({0, 0, 0});
    character.transform().SetParent(&platform.gameObject());
    Tick();

    // Each of these objects is a child of the platform too, so the check covers both mistakes:
    // releasing the character because something else left, and releasing the object that left.
    for (const char* tag : {"Untagged", "Terrain", "Stars"}) {
        engine::GameObject& other = Make("other", {0, 1, 0}, tag, &platform.gameObject());
        platform.OnTriggerExit(AddTrigger(other));
        EXPECT_EQ(character.transform().parent(), &platform.gameObject()) << tag;
        EXPECT_EQ(other.transform().parent(), &platform.gameObject()) << tag;
    }

    engine::Vec3 at = character.transform().position();
    // The event is delivered by hand, without the physics step. Letting go must keep the
    // character's position, or it would jump on leaving.
    platform.OnTriggerExit(*characterCollider);
    EXPECT_EQ(character.transform().parent(), nullptr);
    EXPECT_EQ(character.transform().position(), at);
}

}  // namespace
}  // namespace world_test
