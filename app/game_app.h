#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/state_dump.h"
#include "engine/core/scene.h"
#include "game/replay/run_recording.h"

namespace engine {
class Button;
}

union SDL_Event;
struct SDL_Window;

namespace app {

// The scene with its engine systems, set up from the command line. Both the window and
// the headless runner drive it one frame at a time.
class GameApp {
  public:
    // With a recording, the game plays it back (--replay, read by the caller, which takes
    // its seed and device from it).
    explicit GameApp(const Options& options,
                     std::optional<game::RunRecording> replay = std::nullopt);
    ~GameApp();

    engine::Scene& scene() { return scene_; }
    const Options& options() const { return options_; }
    float frameTime() const { return 1.0f / static_cast<float>(options_.fps); }

    // Draws into this window from now on (SDL_Renderer; `software` for offscreen use) and
    // plays sound through SDL_mixer. Without it everything goes to the null backends.
    bool AttachWindow(SDL_Window* window, bool software, std::string& error);
    void HandleEvent(const SDL_Event& event, int windowWidth, int windowHeight);
    // Plays sound through SDL_mixer from now on; AttachWindow does it, except in a browser.
    void StartSound();

    // One frame: the scene's Tick, which is the whole frame (input included: what the
    // input's feeders sample, the autoplayer's hands among them, is taken there).
    void Frame(float frameTime);
    // The app going to the background or coming back, as the recorder hears it.
    void AppPaused(bool paused);
    // A control pressed by the driver (not by a pointer): it takes the press inside the
    // next frame. False when it would not take it now (hidden, disabled or covered).
    bool Press(engine::Button& button);
    // Draws the current frame (nothing on the null backend).
    void Render();
    bool Screenshot(const std::string& path, std::string& error);

    nlohmann::json Dump();
    void RequestQuit();
    bool quitRequested();

  private:
    void SetScreen(int width, int height);
    // Draws the frame without presenting it; false on the null backend.
    bool Draw();

    Options options_;
    engine::Scene scene_;
    std::vector<DumpSection> sections_;
    SDL_Window* window_ = nullptr;
};

}  // namespace app
