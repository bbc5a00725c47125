#include "engine/platform/web_page.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/browser_tab.h"

namespace engine {
namespace {

struct Openers {
    std::mutex mutex;
    std::vector<pid_t> pending;
};

Openers& PendingOpeners() {
    static Openers openers;
    return openers;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// Starts xdg-open with a clean signal state: the game may block or ignore signals (SIGPIPE)
// that the opener and the browser it starts should see normally.
int Spawn(std::string url, pid_t* pid) {
#ifdef __EMSCRIPTEN__
    // A browser opens a tab instead, and there is no process to wait for.
    *pid = 0;
    return OpenBrowserTab(url) ? 0 : EPERM;
#endif
    posix_spawnattr_t attributes;
    if (int code = posix_spawnattr_init(&attributes)) return code;
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGCHLD);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::string program = "xdg-open";
    char* argv[] = {program.data(), url.data(), nullptr};
    int code = posix_spawnp(pid, "xdg-open", nullptr, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    return code;
}

}  // namespace

bool IsWebAddress(std::string_view url) {
    std::string_view rest;
    if (StartsWithNoCase(url, "https://"))
        rest = url.substr(8);
    else if (StartsWithNoCase(url, "http://"))
        rest = url.substr(7);
    else
        return false;
    // Needs a host: "https://" alone or "https:///path" opens nothing useful.
    if (rest.empty() || rest.front() == '/') return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7f;
    });
}

bool AcceptWebAddress(std::string_view url) {
    if (IsWebAddress(url)) return true;
    LogWarning("refusing to open \"" + std::string(url) +
               "\": only http:// and https:// addresses are opened");
    return false;
}

bool OpenWebPage(std::string_view url) {
    ReapWebPageOpeners();
    if (!AcceptWebAddress(url)) return false;
    pid_t pid = 0;
    if (int code = Spawn(std::string(url), &pid)) {
        LogError("cannot open " + std::string(url) + ": xdg-open could not be started (" +
                 std::error_code(code, std::generic_category()).message() + ")");
        return false;
    }
    Openers& openers = PendingOpeners();
    std::lock_guard lock(openers.mutex);
    openers.pending.push_back(pid);
    return true;
}

void ReapWebPageOpeners() {
    Openers& openers = PendingOpeners();
    std::lock_guard lock(openers.mutex);
    std::erase_if(openers.pending, [](pid_t pid) {
        int status = 0;
        pid_t result = ::waitpid(pid, &status, WNOHANG);
        // ECHILD: someone else reaped it (SIGCHLD ignored, or a reaper of their own).
        return result == pid || (result < 0 && errno != EINTR);
    });
}

}  // namespace engine
