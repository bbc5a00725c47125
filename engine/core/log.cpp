#include "engine/core/log.h"

#include <cstdio>
#include <utility>

namespace engine {
namespace {

LogSink& Sink() {
    static LogSink sink;
    return sink;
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
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()),
                 message.data());
}

LogSink SetLogSink(LogSink sink) {
    return std::exchange(Sink(), std::move(sink));
}

}  // namespace engine
