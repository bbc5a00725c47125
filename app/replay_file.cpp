#include "app/replay_file.h"

#include "game/replay/recording_file.h"

namespace app {

RecordingFile ReadRecordingFile(const std::string& path) {
    game::RecordingFileReading file = game::ReadRecordingFile(path);
    return {std::move(file.recording), std::move(file.error)};
}

}  // namespace app
