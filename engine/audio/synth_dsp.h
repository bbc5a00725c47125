#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/audio/recipe.h"

// The building blocks of the synthesiser, kept inline: they run once per sample.
namespace engine::dsp {

inline constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// A table sine: the music track needs tens of millions of oscillator samples at start-up.
inline float FastSine(float phase) {
    constexpr int kSize = 4096;
    static const std::array<float, kSize + 1> table = [] {
        std::array<float, kSize + 1> values{};
        for (int i = 0; i <= kSize; ++i)
            values[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * i / kSize));
        return values;
    }();
    float position = phase * kSize;
    int index = static_cast<int>(position);
    if (index >= kSize) index = kSize - 1;
    float fraction = position - static_cast<float>(index);
    return table[index] + (table[index + 1] - table[index]) * fraction;
}

// Smooths the jump of a saw or square over one sample so high notes do not alias harshly.
inline float PolyBlep(float phase, float step) {
    if (phase < step) {
        float x = phase / step;
        return x + x - x * x - 1.0f;
    }
    if (phase > 1.0f - step) {
        float x = (phase - 1.0f) / step;
        return x * x + x + x + 1.0f;
    }
    return 0.0f;
}

inline float Wrap(float phase) {
    return phase - std::floor(phase);
}

// One sample of the wave at `phase` in [0, 1); every wave starts near zero.
inline float WaveSample(Wave wave, float phase, float step) {
    switch (wave) {
        case Wave::kSine:
            return FastSine(phase);
        case Wave::kTriangle:
            return 1.0f - 4.0f * std::fabs(Wrap(phase + 0.25f) - 0.5f);
        case Wave::kSaw: {
            float p = Wrap(phase + 0.5f);
            return 2.0f * p - 1.0f - PolyBlep(p, step);
        }
        case Wave::kSquare:
            return (phase < 0.5f ? 1.0f : -1.0f) + PolyBlep(phase, step) -
                   PolyBlep(Wrap(phase + 0.5f), step);
        case Wave::kNoise:
            return 0.0f;
    }
    return 0.0f;
}

// Deterministic white noise in [-1, 1].
class Noise {
  public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) * (2.0f / 4294967295.0f) - 1.0f;
    }

  private:
    uint32_t state_;
};

// A glide is exponential, so equal times give equal musical intervals.
inline float GlideAt(const Glide& glide, float t, float time) {
    if (glide.to == glide.from || time <= 0) return glide.from;
    float x = t >= time ? 1.0f : t / time;
    return glide.from * std::pow(glide.to / glide.from, x);
}

inline float OnePoleCoefficient(float cutoff, float sampleRate) {
    return 1.0f - std::exp(-kTwoPi * cutoff / sampleRate);
}

// Two one-pole low-passes in a row (12 dB per octave) and a one-pole high-pass:
// gentle enough to soften a saw pad, and always stable.
class Filter {
  public:
    float Process(float x, float lowpassCoefficient, float highpassCoefficient) {
        if (highpassCoefficient > 0) {
            hp_ += highpassCoefficient * (x - hp_);
            x -= hp_;
        }
        if (lowpassCoefficient > 0) {
            lp1_ += lowpassCoefficient * (x - lp1_);
            lp2_ += lowpassCoefficient * (lp1_ - lp2_);
            x = lp2_;
        }
        return x;
    }

  private:
    float lp1_ = 0, lp2_ = 0, hp_ = 0;
};

// The level before the key is let go: linear attack, a curved fall to the sustain level.
inline float HeldLevel(const Envelope& envelope, float t) {
    if (t < envelope.attack) return t / envelope.attack;
    t -= envelope.attack;
    if (t < envelope.decay) {
        float rest = 1.0f - t / envelope.decay;
        return envelope.sustain + (1.0f - envelope.sustain) * rest * rest * rest;
    }
    return envelope.sustain;
}

// The level at `t` for a key held `gate` seconds; it reaches exactly zero at the release end.
inline float EnvelopeAt(const Envelope& envelope, float t, float gate) {
    if (t < gate) return HeldLevel(envelope, t);
    if (envelope.release <= 0) return 0.0f;
    float x = (t - gate) / envelope.release;
    if (x >= 1.0f) return 0.0f;
    float rest = 1.0f - x;
    return HeldLevel(envelope, gate) * rest * rest;
}

}  // namespace engine::dsp
