#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/recipe.h"

namespace engine {

inline constexpr int kSynthSampleRate = 44100;

// Mono 16-bit samples at kSynthSampleRate, exactly the recipe's length. The same recipe
// always renders the same samples (the noise is seeded), so tests and replays agree.
std::vector<int16_t> RenderRecipe(const Recipe& recipe);

struct SynthResult {
    AudioClip clip;                    // empty samples when the recipe is bad
    std::optional<RecipeError> error;  // the first bad line

    bool ok() const { return !error.has_value(); }
};

// Parses and renders a recipe into a clip with the given name.
SynthResult Synthesize(std::string_view recipe, std::string name);

}  // namespace engine
