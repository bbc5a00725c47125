/*
 * Checks how a log message becomes a printed line: the threshold decides whether there is a line
 * at all, and the speaker in front comes from the message or from the file that logs it.
 * FormatLogLine returns an empty string for a hidden line, so filtering is tested without
 * capturing output. A sink set through SetLogSink receives messages whatever the threshold.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"

namespace {

// The threshold is process-wide: each case puts the default back.
class LogThreshold : public ::testing::Test {
  protected:
    // Runs even when a fatal assertion ends a test early, so a changed threshold cannot leak into
    // later tests.
    void TearDown() override { engine::SetLogThreshold(engine::LogLevel::kWarning); }
};

TEST_F(LogThreshold, HidesTheLinesBelowIt) {
    using engine::LogLevel;
    struct Case {
        LogLevel threshold;
        bool info, warning, error;
    };
    // A line at the threshold itself is still printed: with kWarning, warnings pass and only info
    // is hidden.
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
    EXPECT_EQ(engine::OwnSpeaker("art: missing"), "art");
}

// Every printed line names its speaker: its own when the message starts with one, else the
// component of the file that logs it.
TEST_F(LogThreshold, EveryPrintedLineNamesItsSpeaker) {
    struct Case {
        const char* message;
        const char* file;
        const char* printed;
    };
    // A file name turns from snake_case to CamelCase, with either kind of slash before it, but
    // some files speak for another component, such as player_jump.cpp for PlayerController. A
    // colon late in a long sentence does not make a speaker, while the two words of "save record:"
    // do. With neither a speaker nor a file, a fixed name is used.
    for (const Case& c : {
             Case{"art: missing", "/src/engine/render/sprite_cache.cpp", "[warning] art: missing"},
             Case{"save record: broken", "generic_save.cpp", "[warning] save record: broken"},
             Case{"no hay bonificacion", "/src/game/services/ad_mob_script.cpp",
                  "[warning] AdMobScript: no hay bonificacion"},
             Case{"HandleAdOpened event received", "C:\\src\\local_ads.cpp",
                  "[warning] LocalAds: HandleAdOpened event received"},
             Case{"HandleRewardedAdFailedToShow event received with message: x",
                  "/src/game/services/ad_mob_script.cpp",
                  "[warning] AdMobScript: HandleRewardedAdFailedToShow event received with "
                  "message: x"},
             Case{"'Ledge' has more than one Rigidbody", "/src/engine/physics/physics_world.cpp",
                  "[warning] PhysicsWorld: 'Ledge' has more than one Rigidbody"},
             Case{"without texts", "/src/game/menus/menu_run_flow.cpp",
                  "[warning] MenuManager: without texts"},
             Case{"no cape", "/src/game/player/player_jump.cpp",
                  "[warning] PlayerController: no cape"},
             Case{": odd", "", "[warning] lumivale: : odd"},
         }) {
        EXPECT_EQ(engine::FormatLogLine(engine::LogLevel::kWarning, c.message, c.file), c.printed)
            << c.message;
    }
}

TEST_F(LogThreshold, ASinkSeesEveryLine) {
    // At this threshold neither line below would be printed, yet the sink counts both.
    engine::SetLogThreshold(engine::LogLevel::kError);
    int lines = 0;
    auto previous = engine::SetLogSink([&](engine::LogLevel, std::string_view) { ++lines; });
    engine::LogInfo("power: a");
    engine::LogWarning("preferences: b");
    engine::SetLogSink(previous);
    EXPECT_EQ(lines, 2);
}

}  // namespace
