#include <emscripten.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/web/browser_loop.h"
#include "app/web/page_events.h"
#include "engine/core/log.h"
#include "engine/platform/browser_storage.h"

// The browser's entry point. The page turns its address's parameters into the command
// line's words (index.html?bot=1&seed=3 is --bot --seed 3), main() sets the game up and
// hands the frame to the browser's main loop, and the exported functions below are how the
// page talks to the game between frames.

namespace {

// The packed assets' place in the page's file system, and the data folder the browser
// keeps in IndexedDB.
constexpr const char* kAssetFolder = "/assets";
constexpr const char* kDataFolder = "/data";
// --speed N: the autoplayer plays N frames per display frame (a page parameter for tests).
constexpr const char* kSpeedWord = "--speed";

std::unique_ptr<app::BrowserLoop> loop;

void StepLoop() {
    loop->Step();
}

void StorageMounted(bool) {
    loop->StorageReady();
}

// Takes --speed N out of the words; the rest is the desktop's command line.
int TakeSpeed(std::vector<std::string>& args) {
    int speed = 1;
    for (size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] != kSpeedWord) continue;
        speed = std::atoi(args[i + 1].c_str());
        args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
        break;
    }
    return speed;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE double lumivale_frames() {
    return loop ? static_cast<double>(loop->frames()) : 0;
}

EMSCRIPTEN_KEEPALIVE void lumivale_back() {
    if (loop) loop->QueueBack();
}

EMSCRIPTEN_KEEPALIVE void lumivale_motion(float x, float y, float z) {
    if (loop) loop->QueueMotion(x, y, z);
}

EMSCRIPTEN_KEEPALIVE void lumivale_start_sound() {
    if (loop) loop->StartSound();
}

// The dump as text, valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* lumivale_dump() {
    static std::string text;
    text = loop ? loop->Dump() : std::string("null");
    return text.c_str();
}

}  // extern "C"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const int speed = TakeSpeed(args);
    app::ParseResult parsed = app::ParseCommandLine(args);
    if (!parsed.options) {
        std::cerr << "lumivale: " << parsed.error << "\n";
        app::TellPageFailed(parsed.error.c_str());
        return 2;
    }
    app::Options options = *parsed.options;
    options.dataDir = kDataFolder;
    engine::SetLogThreshold(options.quiet     ? engine::LogLevel::kError
                            : options.verbose ? engine::LogLevel::kInfo
                                              : engine::LogLevel::kWarning);
    setenv("LUMIVALE_ASSETS", kAssetFolder, 1);
    loop = std::make_unique<app::BrowserLoop>(options, speed);
    engine::MountBrowserStorage(kDataFolder, StorageMounted);
    emscripten_set_main_loop(StepLoop, 0, false);
    return 0;
}
