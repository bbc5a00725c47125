#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/state_dump.h"
#include "engine/core/scene.h"

namespace app {

// The scene with its engine systems, set up from the command line. Both the window and
// the headless runner drive it one frame at a time.
class GameApp {
  public:
    explicit GameApp(const Options& options);
    ~GameApp();

    engine::Scene& scene() { return scene_; }
    const Options& options() const { return options_; }
    float frameTime() const { return 1.0f / static_cast<float>(options_.fps); }

    // One frame: the UI sees this frame's input, the scene ticks, the input edges clear.
    void Frame(float frameTime);
    // Draws the current frame through the render system's backend.
    void Render();

    nlohmann::json Dump();
    bool quitRequested();

  private:
    Options options_;
    engine::Scene scene_;
    std::vector<DumpSection> sections_;
};

}  // namespace app
