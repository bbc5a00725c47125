#pragma once

#include "app/command_line.h"

namespace app {

// Plays the game in a desktop window: portrait 540x960 showing the 1080x1920 reference,
// resizable, F11 for fullscreen, 60 frames per second. Returns the exit code.
int RunWindow(const Options& options);

}  // namespace app
