#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/platform/file_io.h"
#include "game/replay/run_recording.h"

namespace game {

struct RecordingFileReading {
    std::optional<RunRecording> recording;
    // Why the bytes could not be read; kNone when they were, even if they did not decode.
    engine::ReadFailure failure = engine::ReadFailure::kNone;
    std::string error;  // a whole phrase that names the file, when there is no recording

    // Something stands there that is no recording this game can play: too large, no file,
    // or bytes that do not decode. A file the system would not give back is not damaged.
    bool damaged() const {
        return !recording && failure != engine::ReadFailure::kMissing &&
               failure != engine::ReadFailure::kUnreadable;
    }
};

// A run recording from disk, read within its size limit and refused whole when it is not
// one this game can play.
RecordingFileReading ReadRecordingFile(const std::filesystem::path& path);

}  // namespace game
