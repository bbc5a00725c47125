// Feeds arbitrary bytes to the sound recipe reader and checks what a read promises: a recipe
// that can be played (a length, a tempo, finite numbers) or the line that stopped it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/audio/recipe.h"
#include "engine/audio/synth.h"

namespace {

void Check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "sound recipe invariant broken: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::ParsedRecipe parsed = engine::ParseRecipe(text);
    if (!parsed.ok()) {
        Check(!parsed.error.message.empty(), "a refused recipe says why");
        Check(parsed.error.line >= 0, "the line of a fault is not negative");
        (void)parsed.error.ToString();
        return 0;
    }
    const engine::Recipe& r = *parsed.recipe;
    Check(std::isfinite(r.length) && r.length > 0, "a recipe has a length");
    Check(std::isfinite(r.tempo) && r.tempo > 0, "a recipe has a tempo");
    Check(std::isfinite(r.SecondsPerBeat()), "a beat has a finite length");
    Check(std::isfinite(r.normalize) && r.normalize >= 0, "the level to reach is not negative");
    // Short clips are rendered too, so the synthesiser meets what the reader lets through;
    // long ones would slow every run down to a few a second.
    if (r.length <= 0.05f) (void)engine::RenderRecipe(r);
    return 0;
}
