#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/command_line.h"
#include "app/script.h"

namespace {

namespace fs = std::filesystem;

struct DriverRun {
    int exitCode;
    std::string out;
    std::string err;
};

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the real binary on a script, the way every scenario test and review uses it.
DriverRun RunDriver(const std::string& script, const std::string& args) {
    fs::path dir = fs::temp_directory_path() / ("lumivale-driver-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "script.txt") << script;
    std::string command = std::string(LUMIVALE_BINARY) + " --headless --data-dir " +
                          (dir / "data").string() + " " + args + " --script " +
                          (dir / "script.txt").string() + " >" + (dir / "out").string() + " 2>" +
                          (dir / "err").string();
    int status = std::system(command.c_str());
    DriverRun run{WEXITSTATUS(status), ReadAll(dir / "out"), ReadAll(dir / "err")};
    fs::remove_all(dir);
    return run;
}

TEST(Driver, ABadLineExitsTwoAndNamesTheLine) {
    struct Case {
        const char* script;
        const char* message;
    };
    for (Case c :
         {Case{"frames 1\n\nfrobnicate\n", "script line 3"}, Case{"frames -4\n", "script line 1"},
          Case{"# fine\nset timeScale banana\n", "script line 2"},
          Case{"dump Nobody.field\n", "unknown path"},
          Case{"set Nobody.field 3\n", "unknown path"}}) {
        DriverRun run = RunDriver(c.script, "");
        EXPECT_EQ(run.exitCode, 2) << c.script;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

TEST(Driver, OneSeedGivesTheSameBytes) {
    const char* script = "frames 30\ndump\nseconds 0.5\ndump\n";
    DriverRun first = RunDriver(script, "--seed 5");
    DriverRun second = RunDriver(script, "--seed 5");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_FALSE(first.out.empty());
    EXPECT_EQ(first.out, second.out);
}

TEST(Driver, SetWritesWhatDumpPrints) {
    DriverRun run = RunDriver("set timeScale 0.25\nframes 2\ndump timeScale\n", "");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "{\"frame\":2,\"timeScale\":0.25}\n");
}

TEST(CommandLine, RejectsWrongArgumentsWithAReason) {
    for (auto args : std::vector<std::vector<std::string>>{
             {"--fps", "0"}, {"--screen", "100"}, {"--seed"}, {"--bogus"}, {"--runs", "x"}}) {
        auto parsed = app::ParseCommandLine(args);
        EXPECT_FALSE(parsed.options.has_value()) << args[0];
        EXPECT_FALSE(parsed.error.empty());
    }
    auto ok = app::ParseCommandLine({"--headless", "--screen", "540x960", "--seed", "9"});
    ASSERT_TRUE(ok.options);
    EXPECT_EQ(ok.options->screenWidth, 540);
    EXPECT_EQ(ok.options->seed, 9u);
}

TEST(Script, ParsesEveryCommandAndSkipsComments) {
    std::istringstream in(
        "# a comment\nframes 3\nseconds 1.5\ntap\ntilt -0.2\nkey back\npress Play\n"
        "app pause\napp resume\nset A.b 1\ndump A.b C\nscreenshot x.png  # trailing\n");
    auto parsed = app::ParseScript(in);
    ASSERT_TRUE(parsed.error.empty()) << parsed.error;
    ASSERT_EQ(parsed.commands.size(), 11u);
    EXPECT_EQ(parsed.commands[0].count, 3);
    EXPECT_EQ(parsed.commands[0].line, 2);
    EXPECT_DOUBLE_EQ(parsed.commands[3].number, -0.2);
    EXPECT_EQ(parsed.commands[5].words[0], "Play");
    EXPECT_EQ(parsed.commands[9].words.size(), 2u);
    EXPECT_EQ(parsed.commands[10].words[0], "x.png");
}

}  // namespace
