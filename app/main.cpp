#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/headless_runner.h"
#include "app/window_runner.h"
#include "engine/platform/asset_paths.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParseResult parsed = app::ParseCommandLine(args);
    if (!parsed.options) {
        std::cerr << "lumivale: " << parsed.error << "\n";
        return 2;
    }
    const app::Options& options = *parsed.options;
    if (options.help) {
        std::cout << app::HelpText();
        return 0;
    }
    // Without its drawings and sounds the game would be magenta boxes in silence.
    if (engine::AssetLocation assets = engine::FindAssetFolder(engine::ProcessAssetSearch());
        assets.folder.empty()) {
        std::cerr << "lumivale: " << assets.error << "\n";
        return 1;
    }
    if (options.headless) return app::RunHeadless(options, std::cout, std::cerr);
    if (!options.screenshot.empty() && options.frames < 0) {
        std::cerr << "lumivale: in a window --screenshot needs --frames N\n";
        return 2;
    }
    return app::RunWindow(options);
}
