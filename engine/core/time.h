#pragma once

#include <cstdint>

namespace engine {

// The simulated clock. The app feeds it frame times; nothing reads the wall clock.
struct Time {
    static constexpr float kFixedDeltaTime = 0.02f;
    // A frame longer than this (a stall, a breakpoint) counts as this long.
    static constexpr float kMaxDeltaTime = 1.0f / 3.0f;
    // The steps one frame may run: enough for the longest frame at scale 1. A frame that
    // owes more (a huge time scale) drops the rest instead of never returning.
    static constexpr int kMaxStepsPerFrame = 17;
    static_assert(kMaxStepsPerFrame * kFixedDeltaTime >= kMaxDeltaTime);
    // Beyond this the clock would outrun anything the steps and waits can follow.
    static constexpr float kMaxTimeScale = 100;

    float timeScale = 1;
    float deltaTime = 0;          // scaled frame time
    float unscaledDeltaTime = 0;  // real frame time
    double time = 0;              // scaled seconds since start
    double unscaledTime = 0;
    int64_t frameCount = 0;
    float fixedDeltaTime = kFixedDeltaTime;
};

}  // namespace engine
