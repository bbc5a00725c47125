#include "engine/core/random.h"

namespace engine {

void Random::Seed(uint64_t seed) {
    state_ = 0;
    increment_ = (seed << 1u) | 1u;
    NextUint();
    state_ += 0x853c49e6748fea9bULL ^ seed;
    NextUint();
}

uint32_t Random::NextUint() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + increment_;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    auto span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Multiply-shift keeps the draw unbiased enough for game odds and needs no loop.
    uint64_t scaled = (static_cast<uint64_t>(NextUint()) * span) >> 32u;
    return static_cast<int>(min + static_cast<int64_t>(scaled));
}

float Random::Range(float min, float max) {
    // 24 bits divided by 2^24 - 1 reaches 0 and 1 exactly, so both ends are drawable.
    constexpr float kSteps = 16777215.0f;
    float unit = static_cast<float>(NextUint() >> 8u) / kSteps;
    return min + (max - min) * unit;
}

}  // namespace engine
