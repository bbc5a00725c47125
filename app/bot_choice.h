#pragma once

#include <memory>

#include "app/autoplayer.h"
#include "app/command_line.h"

namespace app {

// The autoplayer the command line asked for: the frame-perfect one, or with --bot human the
// one with a person's limits.
std::unique_ptr<Autoplayer> MakeAutoplayer(const Options& options, engine::Scene& scene, int runs,
                                           float frameTime = 0);

}  // namespace app
