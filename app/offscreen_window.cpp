#include "app/offscreen_window.h"

#include <SDL.h>

namespace app {

bool OffscreenWindow::Open(int width, int height, std::string& error) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // SDL's video would catch SIGINT and SIGTERM and turn them into a quit event, which no
    // headless loop reads: a run with screenshots must stop on them like one without.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    initialised_ = true;
    window_ = SDL_CreateWindow("Lumivale", 0, 0, width, height, SDL_WINDOW_HIDDEN);
    if (!window_) {
        error = SDL_GetError();
        return false;
    }
    return true;
}

OffscreenWindow::~OffscreenWindow() {
    if (window_) SDL_DestroyWindow(window_);
    if (initialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace app
