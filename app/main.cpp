/*
 * Turns the command line into one run of the program and its exit code: 0 for help, version and a
 * save that decodes, 2 for options that cannot be used, 1 for a save, asset folder or recording
 * that fails. Help, version and the save check are answered before the asset search, so they work
 * without the game's assets. Whatever passes the remaining checks goes to the headless runner or
 * the window runner, whose result becomes the exit code.
 */
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/command_line.h"
#include "app/headless_runner.h"
#include "app/replay_file.h"
#include "app/window_runner.h"
#include "engine/core/log.h"
#include "engine/platform/asset_paths.h"
#include "engine/platform/file_io.h"
#include "game/persistence/generic_save.h"

namespace {

// For the kill harness and for players who wonder whether a save survived: the whole
// decoding path the game itself uses, without a scene.
int CheckSave(const std::string& file) {
    std::string error;
    std::optional<std::string> bytes = engine::ReadWholeFile(file, &error);
    if (!bytes) {
        std::cerr << "lumivale: " << error << "\n";
        return 1;
    }
    game::SaveFileReading reading = game::ReadSaveFileText(*bytes, game::kDefaultSaveKey);
    if (!reading.data) {
        std::cerr << "lumivale: the save file " << file << " does not decode: " << reading.error
                  << "\n";
        return 1;
    }
    // Warnings leave the exit code at 0 and go to stderr, so stdout holds just the score and the
    // money.
    for (const std::string& warning : reading.warnings)
        std::cerr << "lumivale: " << file << ": " << warning << "\n";
    std::cout << "maxScore " << reading.data->maxScore << "\nmoney " << reading.data->money << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParseResult parsed = app::ParseCommandLine(args);
    if (!parsed.options) {
        std::cerr << "lumivale: " << parsed.error << "\n";
        return 2;
    }
    app::Options& options = *parsed.options;
    // Quiet is tested first, so it wins when both flags are set.
    engine::SetLogThreshold(options.quiet     ? engine::LogLevel::kError
                            : options.verbose ? engine::LogLevel::kInfo
                                              : engine::LogLevel::kWarning);
    if (options.help) {
        std::cout << app::HelpText();
        return 0;
    }
    if (options.version) {
        std::cout << "lumivale " << LUMIVALE_VERSION << "\n";
        return 0;
    }
    if (!options.checkSave.empty()) return CheckSave(options.checkSave);
    // Without its drawings and sounds the game would be magenta boxes in silence.
    if (engine::AssetLocation assets = engine::FindAssetFolder(engine::ProcessAssetSearch());
        assets.folder.empty()) {
        std::cerr << "lumivale: " << assets.error << "\n";
        return 1;
    }
    if (std::string error;
        !options.record.empty() && !app::CanWriteRecording(options.record, &error)) {
        std::cerr << "lumivale: " << error << "\n";
        return 2;
    }
    // The headless runner gets the options as they were parsed: the replay reading and the
    // screenshot check below are for the window alone.
    if (options.headless) return app::RunHeadless(options, std::cout, std::cerr);
    // Refused before a window opens: a broken recording is never half-played.
    app::RecordingFile file;
    if (!options.replay.empty()) {
        file = app::ReadRecordingFile(options.replay);
        if (!file.recording) {
            std::cerr << "lumivale: " << file.error << "\n";
            return 1;
        }
        // The recording's device replaces whatever the command line chose, so the window runs with
        // the one the recording names.
        options.device = file.recording->device;
    }
    if (!options.screenshot.empty() && options.frames < 0) {
        std::cerr << "lumivale: in a window --screenshot needs --frames N\n";
        return 2;
    }
    return app::RunWindow(options, std::move(file.recording));
}
