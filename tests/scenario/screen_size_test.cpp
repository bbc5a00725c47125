#include <SDL.h>

#include <string>

#include "app/offscreen_window.h"
#include "engine/render/render_system.h"
#include "tests/scenario/scenario_fixture.h"

namespace scenario {
namespace {

// 2160 reference pixels across at 430 to the unit: the column's width on every screen.
constexpr float kVisibleWidth = 2160.0f / 430;

// The game as the driver's --screen starts it.
struct Screen {
    int width;
    int height;
};

float VisibleWidth(engine::Scene& scene) {
    const engine::Screen& screen = scene.System<engine::RenderSystem>().screen();
    const engine::Camera* view = engine::Camera::main(scene);
    if (!view) throw std::runtime_error("the game scene has no main camera");
    return 2 * view->orthographicSize * static_cast<float>(screen.width) /
           static_cast<float>(screen.height);
}

float VisibleHeight(engine::Scene& scene) {
    const engine::Camera* view = engine::Camera::main(scene);
    if (!view) throw std::runtime_error("the game scene has no main camera");
    return 2 * view->orthographicSize;
}

class ScreenSize : public ScenarioTest {
  protected:
    app::GameApp& LaunchOn(Screen screen) {
        app::Options options = Game::MakeOptions(1, dataDir());
        options.screenWidth = screen.width;
        options.screenHeight = screen.height;
        options.screenGiven = true;
        app_ = std::make_unique<app::GameApp>(options);
        return *app_;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) app_->Frame(app_->frameTime());
    }

    std::unique_ptr<app::GameApp> app_;
};

TEST_F(ScreenSize, EveryScreenShowsTheColumnsFullWidthAndATallerOneSeesMore) {
    float heights[2] = {};
    const Screen screens[] = {{1080, 1920}, {360, 1000}};
    for (int i = 0; i < 2; ++i) {
        app::GameApp& game = LaunchOn(screens[i]);
        Frames(2);
        EXPECT_NEAR(VisibleWidth(game.scene()), kVisibleWidth, 1e-4f)
            << screens[i].width << "x" << screens[i].height;
        heights[i] = VisibleHeight(game.scene());
    }
    EXPECT_GT(heights[1], heights[0]);
}

TEST_F(ScreenSize, AWindowResizedDuringARunKeepsTheWidthAndTheCameraFollows) {
    Game& game = Launch(1);
    ASSERT_NO_FATAL_FAILURE(game.StartRun());
    game.Frames(30);
    const float tallBefore = VisibleHeight(game.scene());
    // What the window does when it is dragged narrower: the backend reports the new size
    // and the screen follows it.
    auto& render = game.scene().System<engine::RenderSystem>();
    render.SetScreenSize(360, 1000);
    game.Frame();
    EXPECT_NEAR(VisibleWidth(game.scene()), kVisibleWidth, 1e-4f);
    EXPECT_GT(VisibleHeight(game.scene()), tallBefore);
    // The camera still follows the climb on the new screen.
    game.Frames(10);
    EXPECT_EQ(game.camera().position().y, game.player().transform().position().y);
    render.SetScreenSize(1080, 1920);
    game.Frame();
    EXPECT_NEAR(VisibleHeight(game.scene()), tallBefore, 1e-4f);
}

// The whole way a desktop window takes: the window is resized, the renderer reports its new
// size when the next frame is drawn, and the frame after that shows the column's width.
TEST_F(ScreenSize, AResizedWindowIsDrawnWithTheColumnsFullWidth) {
    app::OffscreenWindow window;
    std::string error;
    ASSERT_TRUE(window.Open(540, 960, error)) << error;
    app::GameApp& game = LaunchOn({540, 960});
    ASSERT_TRUE(game.AttachWindow(window.window(), /*software=*/true, error)) << error;
    auto frame = [&] {
        Frames(1);
        game.Render();
    };
    frame();
    frame();
    const float tallBefore = VisibleHeight(game.scene());
    SDL_SetWindowSize(window.window(), 180, 500);
    SDL_PumpEvents();
    frame();
    frame();
    const engine::Screen& screen = game.scene().System<engine::RenderSystem>().screen();
    EXPECT_EQ(screen.width, 180);
    EXPECT_EQ(screen.height, 500);
    EXPECT_NEAR(VisibleWidth(game.scene()), kVisibleWidth, 1e-4f);
    EXPECT_GT(VisibleHeight(game.scene()), tallBefore);
    // The game, and the renderer it holds, goes before the window.
    app_.reset();
}

}  // namespace
}  // namespace scenario
