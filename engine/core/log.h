#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { kInfo, kWarning, kError };

// Development log lines go to stderr unless a sink (a test, the driver) takes them.
void Log(LogLevel level, std::string_view message);
inline void LogInfo(std::string_view message) {
    Log(LogLevel::kInfo, message);
}
inline void LogWarning(std::string_view message) {
    Log(LogLevel::kWarning, message);
}
inline void LogError(std::string_view message) {
    Log(LogLevel::kError, message);
}

// Lines below `lowest` are not printed (a sink still sees every line). The default,
// kWarning, keeps a normal game's output to what a player needs; --verbose asks for kInfo,
// --quiet for kError.
void SetLogThreshold(LogLevel lowest);
// The text a line is printed with on stderr, or an empty string when the threshold hides it.
std::string FormatLogLine(LogLevel level, std::string_view message);

using LogSink = std::function<void(LogLevel, std::string_view)>;
// Returns the previous sink so a caller can put it back.
LogSink SetLogSink(LogSink sink);

}  // namespace engine
