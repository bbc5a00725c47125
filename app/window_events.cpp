/*
 * Adapts SDL's window and pointer events to a game that pauses in the background and is drawn in a
 * column of the window. HandleWindowEvent is asked first and claims focus and minimise events; the
 * others go through IntoColumn, which rewrites the event and the width in place before the game
 * sees them.
 */
#include "app/window_events.h"

#include <cmath>

#include "app/game_app.h"
#include "engine/input/input.h"
#include "engine/render/render_system.h"
#include "engine/render/sdl_render_backend.h"

namespace app {

engine::SdlRenderBackend* SdlBackend(GameApp& game) {
    return dynamic_cast<engine::SdlRenderBackend*>(
        &game.scene().System<engine::RenderSystem>().backend());
}

bool HandleWindowEvent(const SDL_WindowEvent& event, GameApp& game, engine::Input& input,
                       bool& backgrounded) {
    bool leave =
        event.event == SDL_WINDOWEVENT_FOCUS_LOST || event.event == SDL_WINDOWEVENT_MINIMIZED;
    bool back =
        event.event == SDL_WINDOWEVENT_FOCUS_GAINED || event.event == SDL_WINDOWEVENT_RESTORED;
    // The flag lets a pair such as focus lost and then minimised pause the game once. The repeated
    // event changes nothing but still returns true.
    if (leave && !backgrounded) {
        backgrounded = true;
        input.ReleaseAxisKeys();
        game.AppPaused(true);
    } else if (back && backgrounded) {
        backgrounded = false;
        game.AppPaused(false);
    }
    return leave || back;
}

void IntoColumn(SDL_Event& event, GameApp& game, int& windowW) {
    engine::SdlRenderBackend* backend = SdlBackend(game);
    int outputW = 0, outputH = 0;
    if (!backend || SDL_GetRendererOutputSize(backend->renderer(), &outputW, &outputH) != 0 ||
        outputW <= 0 || windowW <= 0)
        return;
    // Column figures are in output pixels, mouse positions in window units. For a window 1000 wide
    // over 2000 pixels the factor is 0.5, so a column 1200 pixels wide starting at 400 gives left
    // 200 and inner 600.
    const float perPixel = static_cast<float>(windowW) / static_cast<float>(outputW);
    const int left =
        static_cast<int>(std::lround(static_cast<float>(backend->columnX()) * perPixel));
    const int inner =
        static_cast<int>(std::lround(static_cast<float>(backend->width()) * perPixel));
    // A column that starts at the window's left edge needs no shift; the event and windowW stay as
    // they were.
    if (left <= 0 || inner <= 0) return;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            event.button.x -= left;
            break;
        case SDL_MOUSEMOTION:
            event.motion.x -= left;
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // With left 200, inner 600 and a window of 1000, share is 0.6: a touch at 0.2 becomes
            // 0, one at 0.8 becomes 1. Touches beside the column fall outside 0 to 1. Movement is
            // only scaled, having no origin to shift.
            const float share = static_cast<float>(inner) / static_cast<float>(windowW);
            event.tfinger.x =
                (event.tfinger.x - static_cast<float>(left) / static_cast<float>(windowW)) / share;
            event.tfinger.dx /= share;
            break;
        }
        default:
            break;
    }
    windowW = inner;
}

}  // namespace app
