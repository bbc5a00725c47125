/*
 * Reads a run recording into the app's own result type, and finds the first reason why a new one
 * could not be written at a path.
 */
#include "app/replay_file.h"

#include <filesystem>
#include <system_error>

#include "engine/platform/file_io.h"
#include "game/replay/recording_file.h"

namespace app {

RecordingFile ReadRecordingFile(const std::string& path) {
    game::RecordingFileReading file = game::ReadRecordingFile(path);
    return {std::move(file.recording), std::move(file.error)};
}

bool CanWriteRecording(const std::string& path, std::string* error) {
    const std::filesystem::path file(path);
    std::filesystem::path folder = file.parent_path();
    // A bare file name has an empty parent path, which stands for the current folder.
    if (folder.empty()) folder = ".";
    std::error_code ec;
    std::string why;
    // A path that ends in a slash, such as 'runs/', has no file name and is refused here.
    if (file.filename().empty() || std::filesystem::is_directory(file, ec))
        why = "it is a folder, not a file";
    else if (!std::filesystem::is_directory(folder, ec))
        why = "there is no folder " + folder.string();
    else if (std::filesystem::exists(file, ec) && !std::filesystem::is_regular_file(file, ec))
        why = "it is not a regular file";
    else if (engine::CanWriteIn(folder, &why))
        return true;
    if (error) *error = "cannot record to " + path + ": " + why;
    return false;
}

}  // namespace app
