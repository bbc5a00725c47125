/*
 * Keeps integers by name in a map and mirrors the whole map to one JSON file. The constructor
 * settles whether the folder may be written, then loads; from then on SetInt and DeleteKey change
 * the map first and pass through Save, which rewrites the file in full. readOnly_ is fixed at
 * construction and stops the writes, while unsaved_ records that memory is ahead of the file.
 * Lookups read the map alone and do not touch the disk.
 */
#include "engine/platform/preference_store.h"

#include <cerrno>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "engine/core/log.h"
#include "engine/platform/file_io.h"
#include "engine/platform/write_failure_log.h"

namespace engine {
namespace {

// The store holds a handful of flags; anything near this size is not ours.
constexpr size_t kMaxFileBytes = 1024 * 1024;

// nlohmann::json refuses to write a key that is not UTF-8, so such a key could never be
// saved; it is turned away when it is set instead.
bool IsWritableKey(std::string_view key) {
    // A trial dump is the test: the default error handler throws on bad UTF-8, and catching that
    // here keeps the dump in Save from throwing out of a setter.
    try {
        (void)nlohmann::json(key).dump();
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

// Unsigned is tested first because is_number_integer() is true for unsigned numbers too:
// 18446744073709551615 read as int64_t would come out as -1 and pass the range check. A float
// gives nullopt, even 3.0.
std::optional<int> AsInt(const nlohmann::json& value) {
    constexpr int64_t kMin = std::numeric_limits<int>::min();
    constexpr int64_t kMax = std::numeric_limits<int>::max();
    if (value.is_number_unsigned()) {
        uint64_t number = value.get<uint64_t>();
        if (number <= static_cast<uint64_t>(kMax)) return static_cast<int>(number);
    } else if (value.is_number_integer()) {
        int64_t number = value.get<int64_t>();
        if (number >= kMin && number <= kMax) return static_cast<int>(number);
    }
    return std::nullopt;
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path folder, Options options)
    : failures_(options.failures) {
    // filePath_ stays empty, which is how Save knows a memory-only store.
    if (folder.empty()) return;
    filePath_ = folder / kFileName;
    std::string why;
    // Stale temporaries are removed only when this store may write, so a file that the game
    // holding the folder is still writing is left alone.
    if (!options.mayWrite) {
        readOnly_ = true;
    } else if (!CanWriteIn(folder, &why)) {
        readOnly_ = true;
        LogWarning("preferences: " + why + "; changes are kept in memory only");
    } else if (RemoveStaleTemporaries(filePath_, &why); !why.empty()) {
        LogWarning("preferences: a temporary file left by an interrupted write stays: " + why);
    }
    // Read-only stores load too, so saved values are still seen. readOnly_ must be settled first,
    // as Load decides by it whether a broken file may be moved.
    Load();
}

void PreferenceStore::Load() {
    // symlink_status looks at the link itself, so a dangling link is not taken for a first start
    // and goes on to the read below.
    std::error_code ec;
    // Nothing there is the normal first start; anything else that cannot be read is broken.
    if (std::filesystem::symlink_status(filePath_, ec).type() ==
        std::filesystem::file_type::not_found)
        return;

    std::string error;
    nlohmann::json document;
    if (auto text = ReadWholeFile(filePath_, &error, kMaxFileBytes)) {
        document = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
        if (document.is_discarded())
            error = filePath_.string() + " is not valid JSON";
        else if (!document.is_object())
            error = filePath_.string() + " is not a JSON object";
    }
    if (!error.empty()) {
        // Nothing is renamed in a folder this game may not write.
        if (readOnly_) {
            LogError("preferences: " + error + "; starting empty, and it stays where it is");
            return;
        }
        // Moving the file frees the path, so the next Save does not replace the broken content.
        std::string aside;
        std::string moveError;
        if (MoveAside(filePath_, &aside, &moveError))
            LogError("preferences: " + error + "; moved it to " + aside + ", starting empty");
        else
            LogError("preferences: " + error +
                     "; starting empty, could not move it aside: " + moveError);
        return;
    }

    // A bad entry costs only itself: {"a": 1, "b": 2.5} loads a alone. As b never enters values_,
    // the next successful Save writes the file without it.
    for (const auto& [key, value] : document.items()) {
        if (auto number = AsInt(value)) {
            values_[key] = *number;
            continue;
        }
        std::string why = value.is_number_integer() ? "out of the int range"
                                                    : std::string("a ") + value.type_name();
        LogWarning("preferences: ignoring \"" + key + "\" in " + filePath_.string() + ": " + why +
                   ", not an integer");
    }
}

int PreferenceStore::GetInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return values_.contains(key);
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    if (!IsWritableKey(key)) {
        LogWarning("preferences: refusing a key that is not valid UTF-8");
        return;
    }
    auto it = values_.find(key);
    // An equal value costs no disk write, unless an earlier write failed: then even an unchanged
    // set is a chance to bring the file up to date.
    if (it != values_.end() && it->second == value && !unsaved_) return;
    if (it == values_.end())
        values_.emplace(std::string(key), value);
    else
        it->second = value;
    Save();
}

void PreferenceStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    // Deleting a missing key likewise retries a failed write.
    if (it == values_.end() && !unsaved_) return;
    if (it != values_.end()) values_.erase(it);
    Save();
}

bool PreferenceStore::Save() {
    if (filePath_.empty()) return true;
    // Said once when the store opened; every change would only repeat it.
    if (readOnly_) {
        unsaved_ = true;
        return false;
    }
    // Starts as an explicit object because a default json value is null: with no values left the
    // file would hold "null", which Load rejects.
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [key, value] : values_) document[key] = value;
    std::string error;
    int code = 0;
    const std::string text = document.dump(2) + "\n";
    // A preference is not worth the save's last room.
    if (!LeavesRoomForTheSave(filePath_.parent_path(), text.size())) {
        code = ENOSPC;
        error = "cannot write " + filePath_.string() + ": the disk has no room to spare";
    }
    // code is already nonzero here only when the room check failed; the write is then skipped and
    // that check's message kept.
    if (code != 0 || !WriteFileAtomically(filePath_, text, &error, &code)) {
        unsaved_ = true;
        const std::string line = "preferences: change kept in memory only: " + error;
        if (failures_)
            failures_->Report(line, code);
        else
            LogError(line);
        return false;
    }
    unsaved_ = false;
    return true;
}

}  // namespace engine
