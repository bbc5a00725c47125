/*
 * Tests the scripted driver at two levels. The Driver tests start the real binary through
 * RunDriver and judge it by its exit code, its standard output and its standard error, while the
 * CommandLine and Script tests call the parsers directly and look at the parsed values or the
 * error text. ControlRect joins the two: it lays out a game inside the test process to learn where
 * a control sits, and the touch test sends that point to a separate run of the binary.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "app/command_line.h"
#include "app/game_app.h"
#include "app/script.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_element.h"
#include "engine/ui/ui_system.h"
#include "game/localisation/languages.h"
#include "tests/app/driver_run.h"
#include "tests/app/temp_dir.h"

namespace {

namespace fs = std::filesystem;

using apptest::DriverRun;
using apptest::ReadAll;
using apptest::RunDriver;
using apptest::TempDir;

// Takes the script first and the arguments second, the reverse of the shared RunDriver, whose
// leading TempDir tells the overloads apart. The folder is made here for each call, so a run does
// not start from data saved by an earlier one.
DriverRun RunDriver(const std::string& script, const std::string& args = "") {
    TempDir dir;
    return RunDriver(dir, args, script);
}

// What only the running driver can tell: the exit code of each kind of failure.
TEST(Driver, BadInputExitsWithItsCodeAndSaysWhyBriefly) {
    struct Case {
        const char* name;
        std::string args;
        // With nullopt, RunDriver adds no --script of its own, which lets a row name a script file
        // in `args`.
        std::optional<std::string> script;
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        {"unknown command", "", "frames 1\n\nfrobnicate\n", 2, "script line 3"},
        {"bad time scale", "", "# fine\nset timeScale banana\n", 2, "script line 2"},
        {"infinite time scale", "", "set timeScale inf\n", 2, "timeScale needs a number"},
        {"huge time scale", "", "set timeScale 1e30\n", 2, "timeScale needs a number"},
        {"time scale nan", "", "set timeScale nan\n", 2, "timeScale needs a number"},
        {"unknown dump path", "", "dump Nobody.field\n", 2, "unknown path"},
        {"unknown set path", "", "set Nobody.field 3\n", 2, "unknown path"},
        {"touch off the screen", "", "touch 10 1920\n", 2, "on the 1080x1920 screen"},
        {"a script that is a folder", "--script /tmp", std::nullopt, 2, "is a folder"},
        {"an endless line", "--script /dev/zero", std::nullopt, 2, "longer than 4096 bytes"},
        {"screenshot from the script", "", "screenshot /nonexistent/folder/shot.png\n", 1,
         "script line 1: cannot write"},
        {"screenshot from the command line", "--screenshot /nonexistent/folder/shot.png",
         "frames 1\n", 1, "cannot write"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        DriverRun run = RunDriver(dir, c.args, c.script);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << ": " << run.err;
    }
}

// A complete game in each language, from the first start through a run to the final death
// screen and the next start, says nothing on the log: nothing there is for the player.
TEST(Driver, NormalPlayPrintsNothingOnTheLog) {
    for (const game::Language& language : game::kLanguages) {
        const std::string lang(language.deviceCodes.front());
        TempDir dir;
        DriverRun run = RunDriver(dir, "--bot --runs 1 --lang " + lang, std::nullopt);
        EXPECT_EQ(run.exitCode, 0) << lang << ": " << run.err;
        EXPECT_EQ(run.err, "") << lang;
    }
}

TEST(Driver, OneSeedGivesTheSameBytes) {
    // The second dump comes half a second of play after the first, so the two runs must agree
    // along the way and not just at one moment.
    const char* script = "frames 30\ndump\nseconds 0.5\ndump\n";
    DriverRun first = RunDriver(script, "--seed 5");
    DriverRun second = RunDriver(script, "--seed 5");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    // Without this check two empty outputs would count as equal.
    EXPECT_FALSE(first.out.empty());
    EXPECT_EQ(first.out, second.out);
}

TEST(Driver, SetWritesWhatDumpPrints) {
    // The time scale slows the game's time but not the frame counter: two frames at 0.25 still
    // give frame 2. The dump adds that counter to the one path asked for.
    DriverRun run = RunDriver("set timeScale 0.25\nframes 2\ndump timeScale\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "{\"frame\":2,\"timeScale\":0.25}\n");
}

// The autoplayer plays through the script's frames, finishes its run afterwards, and the
// picture is the frame it ended on.
TEST(Driver, TheBotPlaysTheScriptAndThePictureIsTheLastFrame) {
    // The folder is held by the test because the picture is written into it and read after the run
    // has ended.
    TempDir dir;
    const fs::path shot = dir.path() / "last.png";
    DriverRun run = RunDriver(dir, "--bot --seed 3 --screenshot " + shot.string(),
                              "set PlayerController.tutorial false\nseconds 5\n"
                              "dump PlayerController.inMenu\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Five seconds in, the bot has pressed Play and made the first jump.
    EXPECT_EQ(run.out.find("{\"PlayerController.inMenu\":false,\"frame\":300}\n"), 0u) << run.out;
    // The leading line break means the score must start a line after the dump, which the check
    // above pins to the very start of the output.
    EXPECT_NE(run.out.find("\nrun 1: score "), std::string::npos) << run.out;
    ASSERT_TRUE(fs::exists(shot));
    // A PNG file starts with one byte that is not text, followed by the letters PNG, so the
    // comparison skips the first byte.
    EXPECT_EQ(ReadAll(shot).substr(1, 3), "PNG");
}

// Its limit is simulated time, whatever the frame rate: held on the start screen (nothing
// moves at time scale 0) it gives up after an hour, at 4 fps 14400 frames.
TEST(Driver, TheBotGivesUpAfterAnHourOfPlayPerRun) {
    // The low frame rate keeps the hour short to simulate: 3600 seconds at 4 fps are 14400 frames,
    // where 60 fps would need 216000.
    DriverRun run = RunDriver("set timeScale 0\n", "--bot --fps 4");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("did not finish 1 run in an hour of play each (14400 frames)"),
              std::string::npos)
        << run.err;
}

// Where a control sits on the default 1080x1920 screen, as the game lays it out.
engine::PixelRect ControlRect(const char* name) {
    // Runs one frame of a headless game in this process and asks the UI system for the control. If
    // the control or its UiElement is absent the result is a default rectangle, which the caller
    // has to check for before using the position.
    TempDir dir;
    app::Options options;
    options.headless = true;
    options.dataDir = (dir.path() / "data").string();
    app::GameApp game(options);
    game.Frame(game.frameTime());
    auto* control = game.scene().System<engine::UiSystem>().FindControl(name);
    if (!control) return {};
    auto* element = control->gameObject().GetComponent<engine::UiElement>();
    return element ? element->ScreenRect() : engine::PixelRect{};
}

TEST(Driver, TouchPressesTheControlUnderTheFingerForOneFrame) {
    const engine::PixelRect play = ControlRect("Play");
    ASSERT_GT(play.w, 0);
    // The script gets whole pixels, with any fraction cut off: x 400 and width 281 would give 540.
    // The point holds for the other process because both use the default screen size.
    const std::string centre = std::to_string(static_cast<int>(play.x + play.w / 2)) + " " +
                               std::to_string(static_cast<int>(play.y + play.h / 2));
    struct Case {
        std::string point;
        const char* playMenu;
    };
    // The point near the corner is the counter-check: PlayMenu must stay closed there, so the
    // first row cannot pass merely because the menu opens by itself.
    for (const Case& c : {Case{centre, "true"}, Case{"3 3", "false"}}) {
        DriverRun run = RunDriver("touch " + c.point + "\nframes 1\ndump screens.PlayMenu\n");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, std::string("{\"frame\":1,\"screens.PlayMenu\":") + c.playMenu + "}\n")
            << "touch " << c.point;
    }
}

TEST(CommandLine, RejectsWrongArgumentsWithAReason) {
    // The frame limit is one day: 24 x 3600 x 60 = 5184000, so 5184001 is one too many. At 30 fps
    // the day has 2592000 frames, and since --fps follows --frames in that row, the limit has to
    // be judged with the final frame rate and not while --frames is being read.
    for (auto args : std::vector<std::vector<std::string>>{{"--fps", "0"},
                                                           {"--screen", "100"},
                                                           {"--seed"},
                                                           {"--bogus"},
                                                           {"--runs", "x"},
                                                           {"--frames", "5184001"},
                                                           {"--frames", "2592001", "--fps", "30"},
                                                           {"--quiet", "--verbose"}}) {
        auto parsed = app::ParseCommandLine(args);
        EXPECT_FALSE(parsed.options.has_value()) << args[0] << " " << args[1];
        EXPECT_FALSE(parsed.error.empty());
    }
    // 5184000 is exactly the limit and has to be accepted.
    auto ok = app::ParseCommandLine(
        {"--headless", "--screen", "540x960", "--seed", "9", "--frames", "5184000"});
    ASSERT_TRUE(ok.options);
    EXPECT_EQ(ok.options->screenWidth, 540);
    EXPECT_EQ(ok.options->seed, 9u);
}

TEST(Script, ParsesEveryCommandAndSkipsComments) {
    std::istringstream in(
        "# a comment\nframes 3\nseconds 1.5\ntap\ntilt -0.2\nkey back\npress Play\n"
        "app pause\napp resume\nset A.b 1\ndump A.b C\nscreenshot x.png  # trailing\n"
        "touch 540 960.5\n");
    auto parsed = app::ParseScript(in, 30);
    ASSERT_TRUE(parsed.error.empty()) << parsed.error;
    // The text has thirteen lines, and the comment on the first one yields no command.
    ASSERT_EQ(parsed.commands.size(), 12u);
    EXPECT_EQ(parsed.commands[0].count, 3);
    EXPECT_EQ(parsed.commands[0].line, 2);
    EXPECT_EQ(parsed.commands[1].count, 45);  // 1.5 s at 30 fps
    EXPECT_DOUBLE_EQ(parsed.commands[3].number, -0.2);
    EXPECT_EQ(parsed.commands[5].words[0], "Play");
    EXPECT_EQ(parsed.commands[9].words.size(), 2u);
    EXPECT_EQ(parsed.commands[10].words[0], "x.png");
    EXPECT_EQ(parsed.commands[11].kind, app::ScriptCommand::Kind::kTouch);
    // A touch keeps its x in `number`, the field that tilt uses for its value, and its y in a
    // field of its own.
    EXPECT_DOUBLE_EQ(parsed.commands[11].number, 540);
    EXPECT_DOUBLE_EQ(parsed.commands[11].y, 960.5);
}

TEST(Script, RejectsWhatWouldRunNothingOrForEverAndQuotesLittle) {
    struct Case {
        const char* name;
        std::string script;
        int fps;
        const char* message;
    };
    const Case cases[] = {
        {"negative frames", "frames -4\n", 60, "script line 1: frames needs"},
        {"frames past a day", "frames 5184001\n", 60, "from 0 to 5184000 (a day at 60 fps)"},
        {"a day of frames at 30 fps", "frames 2592001\n", 30, "from 0 to 2592000"},
        {"frames beyond any integer", "frames 99999999999999999999\n", 60, "frames needs"},
        {"seconds past a day", "tap\nseconds 1e300\n", 60, "script line 2: seconds needs"},
        {"negative seconds", "seconds -1\n", 60, "seconds needs a duration"},
        {"seconds nan", "seconds nan\n", 60, "seconds needs a duration"},
        {"seconds inf", "seconds inf\n", 60, "seconds needs a duration"},
        {"tilt inf", "tilt inf\n", 60, "tilt needs a number"},
        {"touch without y", "touch 10\n", 60, "touch needs a screen point"},
        {"touch left of the screen", "touch -1 10\n", 60, "touch needs a screen point"},
        {"an overlong line", "frames 1\n" + std::string(5000, 'x') + "\n", 60,
         "script line 2: longer than 4096 bytes"},
        {"a long word", std::string(3000, 'q') + "\n", 60, "unknown command 'qqqq"},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.script);
        auto parsed = app::ParseScript(in, c.fps);
        // An error leaves no commands at all, even when good lines came first, as "frames 1" does
        // before the overlong line.
        EXPECT_TRUE(parsed.commands.empty()) << c.name;
        EXPECT_NE(parsed.error.find(c.message), std::string::npos)
            << c.name << ": " << parsed.error;
        // Holds for the word of 3000 letters too, so a message must cut what it quotes.
        EXPECT_LT(parsed.error.size(), 120u) << c.name;
    }
}

TEST(Script, AcceptsALineOfExactlyTheLimit) {
    // "dump " takes five bytes, so the name fills the rest of the limit. The first copy ends in a
    // line break, which does not count towards the length, and the second ends with the input.
    std::string line = "dump " + std::string(app::kMaxScriptLineBytes - 5, 'a');
    std::istringstream in(line + "\n" + line);
    auto parsed = app::ParseScript(in);
    EXPECT_TRUE(parsed.error.empty()) << parsed.error;
    EXPECT_EQ(parsed.commands.size(), 2u);
}

TEST(Script, QuoteKeepsMessagesShortAndPrintable) {
    EXPECT_EQ(app::Quote("Play"), "'Play'");
    // The length is given because the text holds a zero byte, where a plain C string would stop
    // after "a".
    EXPECT_EQ(app::Quote(std::string("a\0b\x1b", 4)), "'a?b?'");
    EXPECT_EQ(app::Quote(std::string(100, 'z')), "'" + std::string(60, 'z') + "...'");
}

}  // namespace
