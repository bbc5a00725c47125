#pragma once

#include <iosfwd>

#include "app/command_line.h"

namespace app {

// Runs the game without a window: the script (or a number of frames), dumps on stdout.
// Returns the process exit code: 0 done, 1 a failure at run time, 2 a bad script line.
int RunHeadless(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace app
