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

// Whether --record can write its recording at `path`: its folder is there and can be
// written, and nothing but a file stands at the path. Asked before a run is played, so a
// recording that could never be written fails at once; `error` says why.
bool CanWriteRecording(const std::string& path, std::string* error);

}  // namespace app
