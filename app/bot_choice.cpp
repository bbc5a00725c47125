/*
 * Builds the bot that plays and hands it to the caller as sole owner; either kind gets the same
 * scene, seed, run count and frame time.
 */
#include "app/bot_choice.h"

#include "app/human_autoplayer.h"

namespace app {

std::unique_ptr<Autoplayer> MakeAutoplayer(const Options& options, engine::Scene& scene, int runs,
                                           float frameTime) {
    if (options.humanBot)
        return std::make_unique<HumanAutoplayer>(scene, options.seed, runs, frameTime);
    return std::make_unique<Autoplayer>(scene, options.seed, runs, frameTime);
}

}  // namespace app
