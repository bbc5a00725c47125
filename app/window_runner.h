#pragma once

#include <optional>

#include "app/command_line.h"
#include "game/replay/run_recording.h"

namespace app {

// Plays the game in a desktop window: portrait 540x960 showing the 1080x1920 reference,
// resizable, F11 for fullscreen, 60 frames per second; with a recording, plays it back.
// Returns the exit code.
int RunWindow(const Options& options, std::optional<game::RunRecording> replay = std::nullopt);

}  // namespace app
