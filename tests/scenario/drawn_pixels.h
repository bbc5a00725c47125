#pragma once

// What the game last drew on its software renderer, read back as ARGB pixels, for scenarios
// that check the look of a real frame.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/render_system.h"
#include "engine/render/sdl_render_backend.h"
#include "tests/scenario/scenario_fixture.h"

namespace scenario {

// Draws the game's frame and reads the whole output back, row after row.
inline std::vector<uint32_t> DrawnPixels(Game& game, int width, int height) {
    game.app().Render();
    auto& backend = static_cast<engine::SdlRenderBackend&>(
        game.scene().System<engine::RenderSystem>().backend());
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    EXPECT_EQ(SDL_RenderReadPixels(backend.renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888,
                                   pixels.data(), width * 4),
              0)
        << SDL_GetError();
    return pixels;
}

}  // namespace scenario
