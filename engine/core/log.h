#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { kInfo, kWarning, kError };

// Development log lines go to stderr unless a sink (a test, the driver) takes them. Every
// printed line names the part that speaks: a message that starts with its own speaker
// ("preferences: ...", "GenericSave: ...") keeps it, any other is given the component of
// the file that logs it (the caller's file, filled in by the compiler: both GCC and the
// clang of the fuzzers know __builtin_FILE, where clang 14 has no std::source_location).
void Log(LogLevel level, std::string_view message, const char* file = __builtin_FILE());
inline void LogInfo(std::string_view message, const char* file = __builtin_FILE()) {
    Log(LogLevel::kInfo, message, file);
}
inline void LogWarning(std::string_view message, const char* file = __builtin_FILE()) {
    Log(LogLevel::kWarning, message, file);
}
inline void LogError(std::string_view message, const char* file = __builtin_FILE()) {
    Log(LogLevel::kError, message, file);
}

// Lines below `lowest` are not printed (a sink still sees every line). The default,
// kWarning, keeps a normal game's output to what a player needs; --verbose asks for kInfo,
// --quiet for kError.
void SetLogThreshold(LogLevel lowest);
// The text a line is printed with on stderr, or an empty string when the threshold hides it.
// `file` is the source file that logs it, for the speaker of a message that names none.
std::string FormatLogLine(LogLevel level, std::string_view message, std::string_view file = {});
// The speaker a message names itself ("art" for "art: missing"), or an empty view.
std::string_view OwnSpeaker(std::string_view message);
// The component that speaks from a source file: "ad_mob_script.cpp" speaks as AdMobScript;
// the menu manager's and the player controller's files speak as those components.
std::string SpeakerOfFile(std::string_view file);

using LogSink = std::function<void(LogLevel, std::string_view)>;
// Returns the previous sink so a caller can put it back.
LogSink SetLogSink(LogSink sink);

}  // namespace engine
