#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"

namespace {

// The threshold is process-wide: each case puts the default back.
class LogThreshold : public ::testing::Test {
  protected:
    void TearDown() override { engine::SetLogThreshold(engine::LogLevel::kWarning); }
};

TEST_F(LogThreshold, HidesTheLinesBelowIt) {
    using engine::LogLevel;
    struct Case {
        LogLevel threshold;
        bool info, warning, error;
    };
    for (const Case& c :
         {Case{LogLevel::kInfo, true, true, true}, Case{LogLevel::kWarning, false, true, true},
          Case{LogLevel::kError, false, false, true}}) {
        engine::SetLogThreshold(c.threshold);
        EXPECT_EQ(!engine::FormatLogLine(LogLevel::kInfo, "art: a").empty(), c.info);
        EXPECT_EQ(!engine::FormatLogLine(LogLevel::kWarning, "art: a").empty(), c.warning);
        EXPECT_EQ(engine::FormatLogLine(LogLevel::kError, "art: a").empty(), !c.error);
    }
    engine::SetLogThreshold(LogLevel::kInfo);
    EXPECT_EQ(engine::FormatLogLine(LogLevel::kError, "art: missing"), "[error] art: missing");
}

TEST_F(LogThreshold, ASinkSeesEveryLine) {
    engine::SetLogThreshold(engine::LogLevel::kError);
    int lines = 0;
    auto previous = engine::SetLogSink([&](engine::LogLevel, std::string_view) { ++lines; });
    engine::LogInfo("power: a");
    engine::LogWarning("preferences: b");
    engine::SetLogSink(previous);
    EXPECT_EQ(lines, 2);
}

}  // namespace
