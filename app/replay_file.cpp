#include "app/replay_file.h"

#include "engine/platform/file_io.h"

namespace app {

RecordingFile ReadRecordingFile(const std::string& path) {
    // A recording is a few kilobytes; a day of play stays far below this.
    constexpr size_t kMaxRecordingBytes = 32 * 1024 * 1024;
    std::string error;
    std::optional<std::string> bytes =
        engine::ReadWholeFile(path, &error, kMaxRecordingBytes, nullptr);
    if (!bytes) return {std::nullopt, "cannot read the run recording " + path + ": " + error};
    game::RecordingReading reading = game::DecodeRecording(*bytes, game::GameVersion());
    if (!reading.recording)
        return {std::nullopt, "the run recording " + path + " is refused: " + reading.error};
    return {std::move(reading.recording), {}};
}

}  // namespace app
