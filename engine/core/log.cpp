#include "engine/core/log.h"

#include <cstdio>
#include <utility>

namespace engine {
namespace {

LogSink& Sink() {
    static LogSink sink;
    return sink;
}

LogLevel& Threshold() {
    static LogLevel lowest = LogLevel::kWarning;
    return lowest;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::kInfo:
            return "info";
        case LogLevel::kWarning:
            return "warning";
        case LogLevel::kError:
            return "error";
    }
    return "?";
}

}  // namespace

void Log(LogLevel level, std::string_view message) {
    if (Sink()) {
        Sink()(level, message);
        return;
    }
    const std::string line = FormatLogLine(level, message);
    if (!line.empty()) std::fprintf(stderr, "%s\n", line.c_str());
}

void SetLogThreshold(LogLevel lowest) {
    Threshold() = lowest;
}

std::string FormatLogLine(LogLevel level, std::string_view message) {
    if (level < Threshold()) return {};
    return "[" + std::string(LevelName(level)) + "] " + std::string(message);
}

LogSink SetLogSink(LogSink sink) {
    return std::exchange(Sink(), std::move(sink));
}

}  // namespace engine
