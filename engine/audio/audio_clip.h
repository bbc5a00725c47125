#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A sound ready to play: mono 16-bit PCM, made from a recipe at start-up.
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<int16_t> samples;

    float Length() const {
        return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate)
                              : 0.0f;
    }
};

}  // namespace engine
