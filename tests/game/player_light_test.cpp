/*
 * Checks how the player's two lights dim during a run and how often shooting stars appear. The
 * fade table counts frames until the world light is down to 0.1, then until the carried light
 * drops below its floor, so the second count starts where the first one ends. The still table runs
 * frames while paused, slowed or in the menu and expects both lights unchanged. The star tests
 * count tagged copies of a template over thousands of frames, with bounds wide enough for chance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/game/player_fixture.h"

namespace player_test {
namespace {

// Caps both counting loops, so a light that stops dimming fails an expectation instead of hanging
// the test. It has to stay above the longest row, 9000 frames.
constexpr int kLongEnough = 20000;

class LightWorld : public PlayerWorld {
  public:
    // Refill comes last so that counting starts from exactly 1 and 2.5, whatever the first frame
    // did to the lights.
    void Build() {
        AddPlayer({0, 0, 0}, 1, 0);
        Tick();
        player->inMenu = false;
        Refill();
    }
    // What a star pickup does.
    void Refill() {
        player->dirLight->intensity = 1;
        player->playerLight->intensity = 2.5f;
    }
    float world() const { return player->dirLight->intensity; }
    float carried() const { return player->playerLight->intensity; }
};

struct FadeCase {
    bool link;
    int worldFrames;    // from 1 to 0.1
    int carriedFrames;  // from 2.5 to just under the floor
    float floor;
};

class PlayerLightFade : public ::testing::TestWithParam<FadeCase>, public LightWorld {};

TEST_P(PlayerLightFade, DimsTheWorldFirstThenTheCarriedLightDownToItsFloor) {
    const FadeCase& c = GetParam();
    Build();
    player->capeWorn[game::Cape::link] = c.link;

    int frames = 0;
    while (world() > 0.1f && frames < kLongEnough) {
        Tick();
        ++frames;
    }
    EXPECT_NEAR(frames, c.worldFrames, 2);
    // The carried light starts in the frame the world light reaches 0.1.
    int carriedFrames = carried() < 2.5f ? 1 : 0;
    EXPECT_EQ(carriedFrames, 1);
    while (carried() >= c.floor && carriedFrames < kLongEnough) {
        Tick();
        ++carriedFrames;
    }
    EXPECT_NEAR(carriedFrames, c.carriedFrames, 3);

    const float stopped = carried();
    // The light may pass its floor by no more than about one frame's step: (2.5 - 0.7) / 720 =
    // 0.0025 plainly, (2.5 - 1.2) / 2600 = 0.0005 with the cape.
    EXPECT_GT(stopped, c.floor - (c.link ? 0.0005f : 0.0025f));
    const float before = world();
    Tick(100);
    EXPECT_FLOAT_EQ(carried(), stopped);
    EXPECT_LT(world(), before);  // the world light has no floor
}

// At 60 frames a second: 30 s and 12 s plainly, 150 s and about 43 s with the link cape.
INSTANTIATE_TEST_SUITE_P(Capes, PlayerLightFade,
                         testing::Values(FadeCase{false, 1800, 720, 0.7f},
                                         FadeCase{true, 9000, 2600, 1.2f}),
                         [](const testing::TestParamInfo<FadeCase>& row) {
                             // Test names must be unique within a suite, so a second row with the
                             // same link value would need another name.
                             return row.param.link ? "Link" : "Plain";
                         });

struct StillCase {
    const char* name;
    float timeScale;
    bool inMenu;
};

class PlayerLightStill : public ::testing::TestWithParam<StillCase>, public LightWorld {};

TEST_P(PlayerLightStill, NothingFadesUnlessTheRunPlaysAtFullSpeed) {
    const StillCase& c = GetParam();
    Build();
    // Already below 0.1, where the carried light would be fading too, so a frame that wrongly dims
    // shows in both expectations.
    player->dirLight->intensity = 0.05f;
    scene.time().timeScale = c.timeScale;
    player->inMenu = c.inMenu;
    Tick(50);
    EXPECT_FLOAT_EQ(world(), 0.05f);
    EXPECT_FLOAT_EQ(carried(), 2.5f);
}

INSTANTIATE_TEST_SUITE_P(Screens, PlayerLightStill,
                         testing::Values(StillCase{"Paused", 0, false},
                                         StillCase{"Slowed", 0.5f, false},
                                         StillCase{"InTheMenu", 1, true}),
                         [](const testing::TestParamInfo<StillCase>& row) {
                             return row.param.name;
                         });

class PlayerShootingStars : public ::testing::Test, public LightWorld {
  protected:
    void BuildWithTemplate() {
        Build();
        character().transform().SetPosition({0.5f, 40, 0});
        engine::GameObject& star = scene.CreateTemplate("ShootingStar");
        // The copies are found by this tag. The template carries it as well, yet NoneWhilePaused
        // expects an empty list, so the lookup must not count templates.
        star.SetTag("Shooting");
        player->shootingStar = &star;
    }
    const std::vector<engine::GameObject*>& stars() const {
        return scene.FindAllWithTag("Shooting");
    }
};

TEST_F(PlayerShootingStars, AppearNowAndThenAboveTheCharacterAlsoInTheMenus) {
    BuildWithTemplate();
    player->inMenu = true;
    Tick(6000);
    // Once in 300 frames on average: about 20.
    EXPECT_GE(stars().size(), 8u);
    EXPECT_LE(stars().size(), 40u);
    for (const engine::GameObject* star : stars()) {
        const engine::Vec3 at = star->transform().position();
        EXPECT_GE(at.x, -1.8f);
        EXPECT_LE(at.x, 1.5f);
        const float above = at.y - 40;
        EXPECT_FLOAT_EQ(above, std::round(above));
        EXPECT_GE(above, 2);
        EXPECT_LE(above, 8);
        EXPECT_FLOAT_EQ(at.z, 0.38f);
        EXPECT_EQ(star->transform().parent(), nullptr);
    }
}

TEST_F(PlayerShootingStars, NoneWhilePaused) {
    BuildWithTemplate();
    scene.time().timeScale = 0;
    // At one in 300 frames about 10 stars would be due by now, so an empty list is hardly luck.
    Tick(3000);
    EXPECT_TRUE(stars().empty());
}

}  // namespace
}  // namespace player_test
