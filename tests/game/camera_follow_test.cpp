/*
 * Builds a small world with a player, a camera and its controller, then checks how wide and where
 * the camera looks. Build sets the screen size and the references first and ticks once at its end,
 * so the sizes are read after a frame has run. One suite takes its screens as parameters; the
 * other changes the screen, the menu state or the character's place and ticks again.
 */
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "game/player/camera_controller.h"
#include "tests/game/player_fixture.h"

namespace player_test {
namespace {

class CameraWorld : public PlayerWorld {
  public:
    void Build(int width = 1080, int height = 1920) {
        scene.System<engine::RenderSystem>().SetScreenSize(width, height);
        // The last argument is the gravity scale; at 0 the character keeps the height a test gives
        // it, which the exact comparisons below need.
        AddPlayer({0.8f, 3, 0}, 1, 0);
        engine::GameObject& object = Make("Main Camera", {0, 12, -10});
        camera = &object.AddComponent<engine::Camera>();
        follow = &object.AddComponent<game::CameraController>();
        follow->player = &character();
        player->inMenu = true;  // as the menus have it at scene start
        Tick();
    }
    engine::Vec3 at() const { return camera->transform().position(); }

    engine::Camera* camera = nullptr;
    game::CameraController* follow = nullptr;
};

struct ScreenCase {
    int width;
    int height;
    float size;
};

class CameraSize : public ::testing::TestWithParam<ScreenCase>, public CameraWorld {};

TEST_P(CameraSize, ShowsTheSameWidthOfTheWorldOnEveryScreen) {
    const ScreenCase& c = GetParam();
    Build(c.width, c.height);
    EXPECT_NEAR(camera->orthographicSize, c.size, 1e-4f);
    // On 1080x1920 this is 2 * 4.4651 * 1080 / 1920 = 5.0233, the same as 2160 / 430. The float
    // comes first, so no division is done in whole numbers.
    const float visibleWidth = 2 * camera->orthographicSize * c.width / c.height;
    EXPECT_NEAR(visibleWidth, 2160.0f / 430, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Screens, CameraSize,
                         testing::Values(ScreenCase{1080, 1920, 4.4651f},
                                         ScreenCase{720, 1280, 4.4651f},
                                         ScreenCase{1080, 2400, 5.5814f},
                                         ScreenCase{1920, 1080, 1.4128f}));

class CameraFollow : public ::testing::Test, public CameraWorld {};

// A window made narrower or taller while the game runs: the view is sized again for it in
// the next frame, in the menus as in the run, so the column never loses its width.
TEST_F(CameraFollow, TheViewFollowsTheScreenAsItIsResized) {
    Build();
    auto& render = scene.System<engine::RenderSystem>();
    const ScreenCase screens[] = {
        {360, 1000, 6.9767f}, {1080, 1920, 4.4651f}, {1920, 1080, 1.4128f}, {1080, 2400, 5.5814f}};
    bool inMenu = true;
    for (const ScreenCase& screen : screens) {
        player->inMenu = inMenu;
        inMenu = !inMenu;
        render.SetScreenSize(screen.width, screen.height);
        Tick();
        EXPECT_NEAR(camera->orthographicSize, screen.size, 1e-4f)
            << screen.width << "x" << screen.height;
    }
}

TEST_F(CameraFollow, StaysWhereTheRunFlowPutItWhileInTheMenus) {
    Build();
    // Seven is away from the camera's own height of 12, so following by mistake would show.
    character().transform().SetPosition({1, 7, 0});
    Tick(3);
    EXPECT_EQ(at(), (engine::Vec3{0, 12, -10}));
}

TEST_F(CameraFollow, FollowsTheHeightExactlyUpAndDownAndStaysCentred) {
    Build();
    player->inMenu = false;
    // The spots go above and below the starting height and to both sides. Only y may reach the
    // camera; x stays 0 and z stays -10.
    for (engine::Vec3 spot :
         {engine::Vec3{1.4f, 25.25f, 0}, engine::Vec3{-2, 3.125f, 0}, engine::Vec3{0.3f, -4, 0}}) {
        character().transform().SetPosition(spot);
        Tick();
        EXPECT_EQ(at(), (engine::Vec3{0, spot.y, -10}));
    }
}

}  // namespace
}  // namespace player_test
