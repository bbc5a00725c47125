/*
 * Turns a message into one line with its level and speaker and prints it to stderr, unless a sink
 * is set. Log asks the sink first; otherwise FormatLogLine applies the threshold and puts a
 * speaker derived from the source file before messages that name none. Sink and threshold are
 * state shared by the whole process, with no locking here.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <utility>

namespace engine {
namespace {

// A local static is built on first use, so logging also works while other files' globals are still
// being initialised.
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

// Components spread over several files, named by the files' common start.
struct SharedSpeaker {
    std::string_view filePrefix;
    std::string_view speaker;
};
constexpr SharedSpeaker kSharedSpeakers[] = {
    {"menu_", "MenuManager"},
    {"player_", "PlayerController"},
};

bool IsSpeakerCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
           c == '-' || c == '_' || c == '.';
}

}  // namespace

std::string_view OwnSpeaker(std::string_view message) {
    // A speaker is a short name before ": ", at most two words ("save record").
    constexpr std::size_t kLongestSpeaker = 24;
    const std::size_t colon = message.find(": ");
    if (colon == 0 || colon == std::string_view::npos || colon > kLongestSpeaker) return {};
    const std::string_view speaker = message.substr(0, colon);
    int spaces = 0;
    for (char c : speaker) {
        if (!IsSpeakerCharacter(c)) return {};
        spaces += c == ' ';
    }
    // "save record: full" has one space and keeps its speaker; "could not load: x" has two, so its
    // start is taken as plain text.
    return spaces <= 1 ? speaker : std::string_view{};
}

std::string SpeakerOfFile(std::string_view file) {
    const std::size_t slash = file.find_last_of("/\\");
    std::string_view stem = slash == std::string_view::npos ? file : file.substr(slash + 1);
    // Cuts at the first dot, so "a.test.cpp" gives "a"; without a dot, find returns npos and the
    // whole stem stays.
    stem = stem.substr(0, stem.find('.'));
    for (const SharedSpeaker& shared : kSharedSpeakers) {
        if (stem.starts_with(shared.filePrefix)) return std::string(shared.speaker);
    }
    std::string speaker;
    bool wordStart = true;
    for (char c : stem) {
        if (c == '_') {
            wordStart = true;
            continue;
        }
        // Only a lower-case letter at a word start changes: "level2_map" becomes "Level2Map".
        speaker += wordStart && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        wordStart = false;
    }
    // An empty path, or a stem of nothing but underscores, leaves no letters to name a speaker.
    return speaker.empty() ? "lumivale" : speaker;
}

namespace {

std::string WithSpeaker(std::string_view message, std::string_view file) {
    if (!OwnSpeaker(message).empty()) return std::string(message);
    return SpeakerOfFile(file) + ": " + std::string(message);
}

}  // namespace

void Log(LogLevel level, std::string_view message, const char* file) {
    // The sink gets the bare message, without level text or added speaker.
    if (Sink()) {
        Sink()(level, message);
        return;
    }
    const std::string line = FormatLogLine(level, message, file);
    // Empty can only mean hidden by the threshold, since a printed line has at least its bracketed
    // level.
    if (!line.empty()) std::fprintf(stderr, "%s\n", line.c_str());
}

void SetLogThreshold(LogLevel lowest) {
    Threshold() = lowest;
}

std::string FormatLogLine(LogLevel level, std::string_view message, std::string_view file) {
    if (level < Threshold()) return {};
    return "[" + std::string(LevelName(level)) + "] " + WithSpeaker(message, file);
}

LogSink SetLogSink(LogSink sink) {
    // Passing an empty sink sends output back to stderr.
    return std::exchange(Sink(), std::move(sink));
}

}  // namespace engine
