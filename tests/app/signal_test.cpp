#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/app/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Processor time the process has used, in clock ticks.
long CpuTicks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string field;
    // utime and stime are fields 14 and 15; the name (field 2) has no spaces here.
    long ticks = 0;
    for (int i = 1; i <= 15 && stat >> field; ++i)
        if (i >= 14) ticks += std::atol(field.c_str());
    return ticks;
}

// Starts the game, lets it get well into playing (its window, when it draws, long open),
// sends `sig` and says how it ended; a game still running after a long grace is killed
// and reported as such.
struct Ending {
    bool bySignal = false;
    int signal = 0;
    bool hung = false;
};

Ending StopWith(int sig, const std::vector<std::string>& extra) {
    apptest::TempDir dir;
    std::vector<std::string> args = {LUMIVALE_BINARY,
                                     "--headless",
                                     "--bot",
                                     "--runs",
                                     "100000",
                                     "--data-dir",
                                     (dir.path() / "data").string()};
    for (const std::string& a : extra)
        args.push_back(a == "SHOT" ? (dir.path() / "t.png").string() : a);
    pid_t child = ::fork();
    if (child == 0) {
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, 1);
        ::dup2(quiet, 2);
        ::signal(SIGINT, SIG_DFL);
        ::signal(SIGTERM, SIG_DFL);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    Ending ending;
    if (child < 0) return ending;
    const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    int status = 0;
    // Three seconds of the game's own processor time: past its start, into the runs.
    while (CpuTicks(child) < 3 * ticksPerSecond && ::waitpid(child, &status, WNOHANG) == 0)
        ::usleep(20000);
    ::kill(child, sig);
    for (int i = 0; i < 1500 && ::waitpid(child, &status, WNOHANG) == 0; ++i) ::usleep(20000);
    if (::waitpid(child, &status, WNOHANG) == 0) {
        ending.hung = true;
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        return ending;
    }
    ending.bySignal = WIFSIGNALED(status);
    ending.signal = ending.bySignal ? WTERMSIG(status) : 0;
    return ending;
}

// SDL's video, which draws the screenshots, would catch the two signals for a quit event no
// headless loop reads: the run went on after SIGTERM until SIGKILL.
TEST(HeadlessSignals, SigtermAndSigintEndARunWithOrWithoutScreenshots) {
    struct Case {
        const char* name;
        int signal;
        std::vector<std::string> extra;
    };
    const Case cases[] = {
        {"SIGTERM, screenshots", SIGTERM, {"--screenshot", "SHOT"}},
        {"SIGINT, screenshots", SIGINT, {"--screenshot", "SHOT"}},
        {"SIGTERM, no screenshots", SIGTERM, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ending ending = StopWith(c.signal, c.extra);
        EXPECT_FALSE(ending.hung) << "still playing long after the signal";
        EXPECT_TRUE(ending.bySignal);
        EXPECT_EQ(ending.signal, c.signal);
    }
}

}  // namespace
