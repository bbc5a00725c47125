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

// An ice kick taken on the way up through a platform carries on in the air for as long as
// no one tilts; the column's sides, where the camera's view ends, stop it.
TEST_F(PlayerMovement, ASlideNobodySteersStopsAtTheColumnsSide) {
    UseDevice(true);
    AddPlatform(-200, 0, 400);
    AddPlayer({0, 5, 0}, 1, 3);
    for (float kick : {-6.48f, 6.48f}) {
        SCOPED_TRACE(kick);
        character().transform().SetPosition({0, 5, 0});
        body->SetVelocity({kick, 8});
        Steps(*this, 100);
        const float x = character().transform().position().x;
        EXPECT_LE(std::fabs(x), 2160.0f / 430 / 2 + 1e-4f);
        EXPECT_GT(std::fabs(x), 2.4f) << "it got as far as the side";
        EXPECT_FLOAT_EQ(body->velocity().x, 0);
    }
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
    // Side by side within the column.
    AddPlatform(0, -2, 1);
    AddPlatform(0, 0, 1, /*ice=*/true);
    engine::GameObject& bare = AddPlatform(0, 2, 1);
    bare.GetComponent<engine::BoxCollider>()->sharedMaterial.reset();
    Steps(*this);  // the platforms' boxes take their sizes in the first step
    AddPlayer({-2, StandingY(0), 0});

    Steps(*this, 2);
    EXPECT_TRUE(player->isGrounded);
    EXPECT_FALSE(player->isIce);

    character().transform().SetPosition({0, StandingY(0), 0});
    Steps(*this, 2);
    EXPECT_TRUE(player->isIce);

    // Landing elsewhere without ever being in the air keeps the ice.
    character().transform().SetPosition({2, StandingY(0), 0});
    Steps(*this, 2);
    EXPECT_TRUE(player->isGrounded);
    EXPECT_TRUE(player->isIce);

    character().transform().SetPosition({2, 20, 0});
    Steps(*this);
    EXPECT_FALSE(player->isGrounded);
    EXPECT_FALSE(player->isIce);
}

struct CornerCase {
    const char* name;
    float side;     // -1: the platform's left edge, 1: its right edge
    float overlap;  // how far the box reaches in over the platform
};

using PlayerOnACorner = PlayerTable<CornerCase>;

// The game's own sizes: a 0.36-wide box, its foot rays at 0.09 from the middle, and a
// one-way platform 1.14 wide. With both rays past the edge the box may still rest on the
// corner (as after a revival at x -0.30 beside a platform centred at 0.441, or a landing
// that only just reaches a platform). Resting on it, the character stands on it: the
// player sees it land there, and a tap jumps.
TEST_P(PlayerOnACorner, StandsOnThePlatformItRestsOn) {
    const CornerCase& c = GetParam();
    constexpr float kPlatformX = 0.441f, kPlatformWidth = 1.14f, kHalfBox = 0.18f;
    engine::GameObject& platform = AddPlatform(0, kPlatformX, kPlatformWidth);
    platform.GetComponent<engine::BoxCollider>()->oneWay = true;
    Steps(*this);  // the platform's box takes its size in the first step
    const float edge = kPlatformX + c.side * kPlatformWidth / 2;
    const float x = edge + c.side * (kHalfBox - c.overlap);
    AddPlayer({x, StandingY(0), 0}, 1, 3);
    character().GetComponent<engine::BoxCollider>()->size = {2 * kHalfBox, 2 * kHalfHeight};
    Steps(*this, 5);

    const engine::Vec3 at = character().transform().position();
    EXPECT_TRUE(player->isGrounded) << "at x " << at.x << ", y " << at.y << " with no ground";
    EXPECT_NEAR(at.y, StandingY(0), 0.05f) << "fell off the platform it rested on";
    // Onto the platform by no more than a foot's reach: no jump sideways.
    EXPECT_LT(std::fabs(at.x - x), kHalfBox) << "moved from x " << x;
}

INSTANTIATE_TEST_SUITE_P(Edges, PlayerOnACorner,
                         testing::Values(CornerCase{"LeftEdgeSeenAfterARevival", -1, 0.009f},
                                         CornerCase{"LeftEdgeHalfway", -1, 0.05f},
                                         CornerCase{"LeftEdgeNearlyAFoot", -1, 0.088f},
                                         CornerCase{"RightEdgeAHair", 1, 0.003f},
                                         CornerCase{"RightEdgeNearlyAFoot", 1, 0.088f},
                                         CornerCase{"LeftEdgeAFootOn", -1, 0.1f},
                                         CornerCase{"RightEdgeAFootOn", 1, 0.1f}),
                         [](const auto& row) { return std::string(row.param.name); });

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
    AddPlatform(10, 0, 3);
    AddPlayer();
    Steps(*this);
    ASSERT_EQ(character().transform().parent(), &moving);

    character().transform().SetPosition({0, StandingY(10), 0});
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
