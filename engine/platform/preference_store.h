#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class WriteFailureLog;

// Integer settings that must outlive a scene reload and the app itself (the menu sets a key
// right before it reloads the scene). Every change is written to
// <folder>/preferences.json at once, atomically, so no change is lost to a crash.
class PreferenceStore {
  public:
    static constexpr std::string_view kFileName = "preferences.json";

    // Loads the file in `folder`, after removing what a write killed midway left there. A
    // broken file is logged and moved aside, and the store starts empty. An empty folder
    // gives a store that lives in memory only (used when the data folder could not be
    // made); so does a folder that cannot be written, after one line on the log.
    struct Options {
        // False when another game holds the data folder (it said so): the store lives in
        // memory only, without a word of its own.
        bool mayWrite = true;
        // Where failed writes are said; the log directly when null.
        WriteFailureLog* failures = nullptr;
    };
    explicit PreferenceStore(std::filesystem::path folder) : PreferenceStore(folder, Options{}) {}
    PreferenceStore(std::filesystem::path folder, Options options);

    int GetInt(std::string_view key, int fallback = 0) const;
    void SetInt(std::string_view key, int value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    // Writes the current values. Changes save themselves; this is for a retry after a
    // failed write. False (and a log line, unless the folder is read-only) when the file
    // could not be written.
    bool Save();

    // Empty for a memory-only store.
    const std::filesystem::path& filePath() const { return filePath_; }

  private:
    void Load();

    std::filesystem::path filePath_;
    std::map<std::string, int, std::less<>> values_;
    bool unsaved_ = false;
    bool readOnly_ = false;
    WriteFailureLog* failures_ = nullptr;
};

}  // namespace engine
