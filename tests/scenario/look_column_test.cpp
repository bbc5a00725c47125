/*
 * Opens an offscreen landscape window, attaches a game to it with the software renderer, and gives
 * the backend a portrait column. It checks the column's size and place as reported, then reads the
 * drawn frame back and compares sampled pixels with the main camera's background colour. Outside
 * the column every sample must match it; inside, many must differ.
 */
#include <SDL.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/offscreen_window.h"
#include "engine/render/render_system.h"
#include "engine/render/sdl_render_backend.h"
#include "tests/scenario/scenario_fixture.h"

namespace scenario {
namespace {

// What a landscape screen in fullscreen gives the game: the portrait game in the middle,
// at its own shape, with the night's colour over the sides.
TEST(LandscapeScreen, ThePortraitGameStandsCentredAndTheSidesAreNight) {
    constexpr int kWidth = 1280, kHeight = 720;
    DataDir dir;
    app::OffscreenWindow window;
    std::string error;
    ASSERT_TRUE(window.Open(kWidth, kHeight, error)) << error;
    {
        // The inner scope destroys the game before the window it draws into and the data folder it
        // was given.
        Game game(1, dir.path());
        ASSERT_TRUE(game.app().AttachWindow(window.window(), /*software=*/true, error)) << error;
        auto& render = game.scene().System<engine::RenderSystem>();
        auto* backend = dynamic_cast<engine::SdlRenderBackend*>(&render.backend());
        ASSERT_NE(backend, nullptr);
        backend->SetColumn(1080.0f / 1920.0f);
        game.Frames(2);
        game.app().Render();
        game.app().Render();
        // 720 * 1080 / 1920 gives a column 405 wide, so its left edge is (1280 - 405) / 2 = 437
        // after integer division.
        const int column = static_cast<int>(std::lround(kHeight * 1080.0f / 1920.0f));
        EXPECT_EQ(render.screen().width, column);
        EXPECT_EQ(render.screen().height, kHeight);
        EXPECT_EQ(backend->columnX(), (kWidth - column) / 2);
        // The whole output, past the column's edges.
        SDL_RenderSetViewport(backend->renderer(), nullptr);
        std::vector<Uint32> pixels(static_cast<size_t>(kWidth) * kHeight);
        ASSERT_EQ(SDL_RenderReadPixels(backend->renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888,
                                       pixels.data(), kWidth * 4),
                  0)
            << SDL_GetError();
        const engine::Color night = engine::Camera::main(game.scene())->background;
        auto isNight = [&](Uint32 p) {
            // The camera's colour is in floats and the pixels in bytes, so one step of rounding is
            // allowed per channel.
            auto near = [](Uint32 byte, float c) {
                return std::abs(static_cast<int>(byte) - static_cast<int>(std::lround(c * 255))) <=
                       1;
            };
            return near(p >> 16 & 255, night.r) && near(p >> 8 & 255, night.g) &&
                   near(p & 255, night.b);
        };
        int sideOff = 0, columnLit = 0;
        for (int y = 0; y < kHeight; y += 7)
            for (int x = 0; x < kWidth; x += 3) {
                const Uint32 p = pixels[static_cast<size_t>(y) * kWidth + x];
                // With the column at 437 to 841, pixels 436 and 842 count as column, so a blended
                // edge cannot fail the sides.
                const bool side = x < backend->columnX() - 1 || x > backend->columnX() + column;
                if (side)
                    sideOff += !isNight(p);
                else
                    columnLit += !isNight(p);
            }
        EXPECT_EQ(sideOff, 0) << "the sides show something else than the night";
        // The steps of 7 and 3 take 103 rows of 135 column pixels, 13905 samples in all.
        EXPECT_GT(columnLit, 1000) << "the column shows no game";
    }
}

}  // namespace
}  // namespace scenario
