#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/command_line.h"
#include "engine/core/math.h"

struct SDL_Window;

namespace app {

class Autoplayer;
class GameApp;

// The game in a browser page. The browser's main loop calls Step once per display frame;
// nothing here waits or spins. The game starts once the data folder holds what the
// browser kept. What the page hands in between frames (the back gesture, the device's
// motion, the first touch that allows sound) is applied inside the next frame, in the
// place the window's events have there.
class BrowserLoop {
  public:
    // `framesPerStep` game frames run per display frame while the autoplayer plays, so a
    // test can watch a whole run in seconds; the player's own game always runs one.
    BrowserLoop(const Options& options, int framesPerStep);
    ~BrowserLoop();
    BrowserLoop(const BrowserLoop&) = delete;
    BrowserLoop& operator=(const BrowserLoop&) = delete;

    void StorageReady() { storageReady_ = true; }
    void Step();

    void QueueBack() { backQueued_ = true; }
    // The device's acceleration with gravity, in m/s² along its x, y and z (the browser's
    // devicemotion reading).
    void QueueMotion(float x, float y, float z);
    // Called inside the page's first touch or key handler, where a browser lets sound start.
    void StartSound();

    long long frames() const { return frames_; }
    bool started() const { return game_ != nullptr; }
    // The state dump, as the headless driver prints it.
    std::string Dump();

  private:
    bool Start();
    void HandleEvents();
    float NextFrameTime();

    Options options_;
    int framesPerStep_ = 1;
    bool storageReady_ = false;
    bool failed_ = false;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<GameApp> game_;
    std::unique_ptr<Autoplayer> bot_;
    bool backgrounded_ = false;
    bool backQueued_ = false;
    bool soundWanted_ = false;
    bool soundStarted_ = false;
    std::optional<engine::Vec3> motion_;
    double lastMilliseconds_ = 0;
    long long frames_ = 0;
};

}  // namespace app
