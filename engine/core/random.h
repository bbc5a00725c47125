#pragma once

#include <cstdint>

namespace engine {

// A small seeded generator (PCG32) so that a seed gives the same run on every machine.
class Random {
  public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }

    void Seed(uint64_t seed);

    // Uniform integer in [min, max): max is never drawn. Returns min when max <= min.
    int Range(int min, int max);

    // Uniform float in [min, max]: both ends can be drawn.
    float Range(float min, float max);

    uint32_t NextUint();

  private:
    uint64_t state_ = 0;
    uint64_t increment_ = 0;
};

}  // namespace engine
