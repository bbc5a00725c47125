#pragma once

#include <optional>
#include <string>

#include "game/replay/run_recording.h"

namespace app {

struct RecordingFile {
    std::optional<game::RunRecording> recording;
    std::string error;  // a whole sentence that names the file, when it is refused
};

// A run recording from disk, refused whole when it is not one this game can play.
RecordingFile ReadRecordingFile(const std::string& path);

}  // namespace app
