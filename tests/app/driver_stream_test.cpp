#include <gtest/gtest.h>
#include <poll.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "tests/app/temp_dir.h"

namespace {

using apptest::TempDir;

// The real binary on the other end of two pipes, as a program that drives it step by step
// sees it: it writes a line, reads what came back, decides, writes the next.
class PipedDriver {
  public:
    explicit PipedDriver(const TempDir& dir) {
        int in[2];
        int out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0) return;
        const std::string data = (dir.path() / "data").string();
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], STDIN_FILENO);
            ::dup2(out[1], STDOUT_FILENO);
            for (int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
            ::execl(LUMIVALE_BINARY, LUMIVALE_BINARY, "--headless", "--data-dir", data.c_str(),
                    "--script", "-", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        toGame_ = in[1];
        fromGame_ = out[0];
    }
    ~PipedDriver() {
        CloseInput();
        if (fromGame_ >= 0) ::close(fromGame_);
        if (pid_ > 0 && !waited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    PipedDriver(const PipedDriver&) = delete;
    PipedDriver& operator=(const PipedDriver&) = delete;

    bool started() const { return pid_ > 0 && toGame_ >= 0; }
    void Send(const std::string& line) {
        const std::string text = line + "\n";
        ASSERT_EQ(::write(toGame_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    // One line of output, or what came before the game went quiet for `seconds`.
    std::string ReadLine(int seconds = 120) {
        std::string line;
        for (char ch = 0;;) {
            pollfd wait{fromGame_, POLLIN, 0};
            if (::poll(&wait, 1, seconds * 1000) <= 0) return line + "<no answer>";
            if (::read(fromGame_, &ch, 1) != 1) return line + "<closed>";
            if (ch == '\n') return line;
            line += ch;
        }
    }
    void CloseInput() {
        if (toGame_ >= 0) ::close(toGame_);
        toGame_ = -1;
    }
    int ExitCode() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        waited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

  private:
    pid_t pid_ = -1;
    int toGame_ = -1;
    int fromGame_ = -1;
    bool waited_ = false;
};

// Each dump is out before the next line is written: the driver never waits for the whole
// script, and what comes next may depend on what it printed.
TEST(DriverStream, AnswersEachLineBeforeTheNextIsWritten) {
    TempDir dir;
    PipedDriver game(dir);
    ASSERT_TRUE(game.started());
    game.Send("frames 2");
    game.Send("dump frame");
    EXPECT_EQ(game.ReadLine(), "{\"frame\":2}");
    game.Send("set timeScale 0.5");
    game.Send("frames 3");
    game.Send("dump timeScale");
    EXPECT_EQ(game.ReadLine(), "{\"frame\":5,\"timeScale\":0.5}");
    game.CloseInput();
    EXPECT_EQ(game.ExitCode(), 0);
}

// A malformed line stops the game there with the bad line's code; what came before it ran.
TEST(DriverStream, StopsAtAMalformedLineAfterRunningTheOnesBefore) {
    TempDir dir;
    PipedDriver game(dir);
    ASSERT_TRUE(game.started());
    game.Send("frames 1");
    game.Send("dump frame");
    EXPECT_EQ(game.ReadLine(), "{\"frame\":1}");
    game.Send("jump higher");
    EXPECT_EQ(game.ReadLine(), "<closed>");
    EXPECT_EQ(game.ExitCode(), 2);
}

}  // namespace
