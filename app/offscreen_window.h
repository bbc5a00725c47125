#pragma once

#include <string>

struct SDL_Window;

namespace app {

// A hidden window on SDL's offscreen video driver: lets the headless runner draw real
// frames (for screenshots) on a machine without a display.
class OffscreenWindow {
  public:
    OffscreenWindow() = default;
    OffscreenWindow(const OffscreenWindow&) = delete;
    OffscreenWindow& operator=(const OffscreenWindow&) = delete;
    ~OffscreenWindow();

    bool Open(int width, int height, std::string& error);
    SDL_Window* window() const { return window_; }

  private:
    SDL_Window* window_ = nullptr;
    bool initialised_ = false;
};

}  // namespace app
