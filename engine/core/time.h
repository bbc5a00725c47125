#pragma once

#include <cstdint>

namespace engine {

// The simulated clock. The app feeds it frame times; nothing reads the wall clock.
struct Time {
    static constexpr float kFixedDeltaTime = 0.02f;
    // A frame longer than this (a stall, a breakpoint) counts as this long.
    static constexpr float kMaxDeltaTime = 1.0f / 3.0f;

    float timeScale = 1;
    float deltaTime = 0;          // scaled frame time
    float unscaledDeltaTime = 0;  // real frame time
    double time = 0;              // scaled seconds since start
    double unscaledTime = 0;
    int64_t frameCount = 0;
    float fixedDeltaTime = kFixedDeltaTime;
};

}  // namespace engine
