/*
 * Collects warning-level log lines by replacing the process's log sink for the object's lifetime
 * and putting the earlier one back on destruction. Lines of other levels are dropped, not passed
 * on.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"

namespace game_test {

// The warnings logged while it lives.
class WarningLines {
  public:
    WarningLines()
        : previous_(engine::SetLogSink([this](engine::LogLevel level, std::string_view line) {
              if (level == engine::LogLevel::kWarning) lines.emplace_back(line);
          })) {}
    ~WarningLines() { engine::SetLogSink(previous_); }
    // The installed sink holds this object's address, so copies are barred.
    WarningLines(const WarningLines&) = delete;
    WarningLines& operator=(const WarningLines&) = delete;

    bool Mentions(std::string_view part) const {
        for (const std::string& line : lines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    // Declared before previous_, so the vector exists before the constructor installs the sink
    // that fills it.
    std::vector<std::string> lines;

  private:
    engine::LogSink previous_;
};

}  // namespace game_test
