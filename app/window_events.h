#pragma once

#include <SDL.h>

namespace engine {
class Input;
class SdlRenderBackend;
}  // namespace engine

namespace app {

class GameApp;

// The game is a portrait column: on a wider window (a landscape screen in fullscreen) it
// stands in the middle at this shape, and the night's colour fills the sides.
inline constexpr float kColumnShape = 1080.0f / 1920.0f;

// The window's renderer; null while the game draws nowhere.
engine::SdlRenderBackend* SdlBackend(GameApp& game);

// Focus lost or the window minimised is the app going to the background; true when the
// event was one of those.
bool HandleWindowEvent(const SDL_WindowEvent& event, GameApp& game, engine::Input& input,
                       bool& backgrounded);

// The pointer in the window, moved into the column the game is drawn in: what the input
// sees is a window of the column's size. Touches come as shares of the window.
void IntoColumn(SDL_Event& event, GameApp& game, int& windowW);

}  // namespace app
