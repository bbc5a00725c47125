#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/physics/box_collider.h"
#include "game/world/broken_platform.h"
#include "game/world/mobile_platform.h"
#include "tests/game/player_fixture.h"

namespace player_test {
namespace {

constexpr float kStep = 0.02f;

// Frames of exactly one physics step each, so every frame runs the ground check once.
void Steps(PlayerWorld& world, int steps = 1) {
    world.Tick(steps, kStep);
}

struct TiltCase {
    bool device;
    float tilt;
    bool moves;
};

std::string TiltName(const testing::TestParamInfo<TiltCase>& row) {
    std::string name = row.param.device ? "Device" : "Editor";
    name += row.param.tilt < 0 ? "Minus" : "Plus";
    name += std::to_string(static_cast<int>(std::lround(std::abs(row.param.tilt) * 10000)));
    return name;
}

using PlayerSidewaysInput = PlayerTable<TiltCase>;

TEST_P(PlayerSidewaysInput, MovesFromItsThresholdOnAndTurnsTheCharacter) {
    const TiltCase& c = GetParam();
    UseDevice(c.device);
    AddPlatform(0, 0, 40);
    AddPlayer();
    player->speed = 12;
    sprite->flipX = c.tilt > 0;  // facing away from the tilt, so a turn shows
    Steps(*this);
    const float x0 = character().transform().position().x;

    input().SetTilt(c.tilt);
    Steps(*this);

    const float moved = character().transform().position().x - x0;
    if (c.moves) {
        EXPECT_NEAR(moved, c.tilt * 12 * kStep, 1e-4f);
        EXPECT_EQ(sprite->flipX, c.tilt < 0);
        EXPECT_FLOAT_EQ(body->velocity().x, 0);
    } else {
        EXPECT_FLOAT_EQ(moved, 0);
        EXPECT_EQ(sprite->flipX, c.tilt > 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Thresholds, PlayerSidewaysInput,
                         testing::Values(TiltCase{true, 0.15f, true}, TiltCase{true, -0.15f, true},
                                         TiltCase{true, 0.1499f, false},
                                         TiltCase{true, -0.1499f, false},
                                         TiltCase{false, 0.1f, true}, TiltCase{false, -0.1f, true},
                                         TiltCase{false, 0.0999f, false},
                                         TiltCase{false, -0.0999f, false}),
                         TiltName);

class PlayerMovement : public PlayerFixture {};

TEST_F(PlayerMovement, FacingIsKeptWhileTheInputStaysBelowTheThreshold) {
    UseDevice(true);
    AddPlatform(0, 0, 40);
    AddPlayer();
    input().SetTilt(-0.5f);
    Steps(*this);
    ASSERT_TRUE(sprite->flipX);

    for (float weak : {-0.1f, 0.1499f, 0.0f}) {
        input().SetTilt(weak);
        Steps(*this, 3);
        EXPECT_TRUE(sprite->flipX) << weak;
    }
}

TEST_F(PlayerMovement, IceGivesOneSidewaysKickAndThenOnlyTheForce) {
    UseDevice(true);
    AddPlatform(0, 0, 40, /*ice=*/true);
    AddPlayer();
    player->speed = 12;
    Steps(*this);
    ASSERT_TRUE(player->isIce);

    input().SetTilt(0.5f);
    Steps(*this);
    const float first = body->velocity().x;
    Steps(*this);
    const float second = body->velocity().x;

    const float kick = 0.5f * 6;
    const float forceStep = 0.5f * 12 * 2 * kStep;  // force / mass * step
    EXPECT_NEAR(first, kick + forceStep, 1e-3f);
    EXPECT_NEAR(second - first, forceStep, 1e-3f);
    EXPECT_FALSE(probe().inertia());
}

TEST_F(PlayerMovement, AVelocityGainedOnIceCarriesOnWithoutInput) {
    UseDevice(false);
    AddPlatform(0, 0, 40, /*ice=*/true);
    AddPlayer();
    Steps(*this);
    input().SetTilt(1);
    Steps(*this, 5);
    input().SetTilt(0);
    const float sliding = body->velocity().x;
    Steps(*this, 10);
    EXPECT_GT(sliding, 3.0f);
    EXPECT_NEAR(body->velocity().x, sliding, 1e-3f);
}

TEST_F(PlayerMovement, TiltDoesNothingInTheMenusButTheGroundIsStillFound) {
    UseDevice(true);
    AddPlatform(0, 0, 40);
    AddPlayer();
    player->inMenu = true;
    input().SetTilt(1);
    Steps(*this, 5);
    EXPECT_NEAR(character().transform().position().x, 0, 1e-5f);
    EXPECT_TRUE(player->isGrounded);
}

struct SurfaceCase {
    const char* name;
    const char* tag;
    const char* layer;
    bool grounded;
};

std::string SurfaceName(const testing::TestParamInfo<SurfaceCase>& row) {
    return row.param.name;
}

using PlayerGroundRays = PlayerTable<SurfaceCase>;

TEST_P(PlayerGroundRays, FindOnlyTerrainOutsideTheIgnoredLayers) {
    const SurfaceCase& c = GetParam();
    engine::GameObject& surface = AddPlatform(0);
    surface.SetTag(c.tag);
    surface.SetLayer(scene.LayerFromName(c.layer));
    AddPlayer();
    Steps(*this, 3);
    EXPECT_EQ(player->isGrounded, c.grounded);
}

INSTANTIATE_TEST_SUITE_P(Surfaces, PlayerGroundRays,
                         testing::Values(SurfaceCase{"Terrain", "Terrain", "Default", true},
                                         SurfaceCase{"UntaggedBox", "Untagged", "Default", false},
                                         SurfaceCase{"TerrainOnBackdropLayer", "Terrain", "BG",
                                                     false}),
                         SurfaceName);

TEST_F(PlayerMovement, OnlyAFrictionlessSurfaceIsIce) {
    AddPlatform(0, -5, 3);
    AddPlatform(0, 5, 3, /*ice=*/true);
    engine::GameObject& bare = AddPlatform(0, 15, 3);
    bare.GetComponent<engine::BoxCollider>()->sharedMaterial.reset();
    AddPlayer({-5, StandingY(0), 0});

    Steps(*this, 2);
    EXPECT_TRUE(player->isGrounded);
    EXPECT_FALSE(player->isIce);

    character().transform().SetPosition({5, StandingY(0), 0});
    Steps(*this, 2);
    EXPECT_TRUE(player->isIce);

    // Landing elsewhere without ever being in the air keeps the ice.
    character().transform().SetPosition({15, StandingY(0), 0});
    Steps(*this, 2);
    EXPECT_TRUE(player->isGrounded);
    EXPECT_TRUE(player->isIce);

    character().transform().SetPosition({15, 20, 0});
    Steps(*this);
    EXPECT_FALSE(player->isGrounded);
    EXPECT_FALSE(player->isIce);
}

class PlayerPlatformRiding : public PlayerFixture {
  protected:
    engine::GameObject& AddMovingPlatform(float x, float width) {
        engine::GameObject& platform = AddPlatform(0, x, width);
        platform.AddComponent<game::MobilePlatform>();
        return platform;
    }
};

TEST_F(PlayerPlatformRiding, EitherFootOnAMovingPlatformMakesTheCharacterRideIt) {
    // The platform's left edge is at x = 0: only the right foot (x + 0.09) is over it.
    engine::GameObject& moving = AddMovingPlatform(1, 2);
    AddPlayer();
    Steps(*this, 2);  // the platform's box takes its size in the first step
    EXPECT_TRUE(player->isGrounded);
    EXPECT_EQ(character().transform().parent(), &moving);
}

TEST_F(PlayerPlatformRiding, TheLeftFootOnStillGroundAndTheAirBothLetGo) {
    engine::GameObject& moving = AddMovingPlatform(0, 3);
    AddPlatform(0, 10, 3);
    AddPlayer();
    Steps(*this);
    ASSERT_EQ(character().transform().parent(), &moving);

    character().transform().SetPosition({10, StandingY(0), 0});
    Steps(*this);
    EXPECT_EQ(character().transform().parent(), nullptr);
    EXPECT_TRUE(player->isGrounded);

    character().transform().SetParent(&moving);
    character().transform().SetPosition({0, 30, 0});
    Steps(*this);
    EXPECT_EQ(character().transform().parent(), nullptr);
    EXPECT_FALSE(player->isGrounded);
}

TEST_F(PlayerPlatformRiding, APlatformOnItsWayOutDoesNotTakeTheCharacterAlong) {
    engine::GameObject& moving = AddMovingPlatform(0, 3);
    AddPlayer();
    Steps(*this);
    ASSERT_EQ(character().transform().parent(), &moving);
    engine::ObjectRef self = &character();

    scene.Remove(moving);
    Steps(*this);

    ASSERT_TRUE(self);
    EXPECT_EQ(self->transform().parent(), nullptr);
}

TEST_F(PlayerPlatformRiding, StandingOnABreakingPlatformBreaksIt) {
    engine::GameObject& brittle = AddPlatform(0);
    brittle.AddComponent<engine::Animator>();
    brittle.AddComponent<game::BrokenPlatform>().animations[0] = TestAnimations();
    engine::ObjectRef platform = &brittle;
    AddPlayer();
    Steps(*this);
    ASSERT_TRUE(player->isGrounded);

    Steps(*this, 115);  // 2.3 s: the break takes 2.2 s from the first step on it
    EXPECT_FALSE(platform);
}

}  // namespace
}  // namespace player_test
