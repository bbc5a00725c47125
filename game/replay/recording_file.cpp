/*
 * Reads a run recording and decodes it against the game's version, returning either the recording
 * or a phrase that says which step failed.
 */
#include "game/replay/recording_file.h"

namespace game {

RecordingFileReading ReadRecordingFile(const std::filesystem::path& path) {
    RecordingFileReading file;
    std::string error;
    std::optional<std::string> bytes =
        engine::ReadWholeFile(path, &error, kMaxRecordingFileBytes, &file.failure);
    if (!bytes) {
        file.error = "cannot read the run recording " + path.string() + ": " + error;
        return file;
    }
    // From here failure stays kNone, so a recording that is refused counts as damaged.
    RecordingReading reading = DecodeRecording(*bytes, GameVersion());
    if (!reading.recording) {
        file.error = "the run recording " + path.string() + " is refused: " + reading.error;
        return file;
    }
    file.recording = std::move(reading.recording);
    return file;
}

}  // namespace game
