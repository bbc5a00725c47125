#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/recipe.h"

namespace engine {

// The game's sounds by name, shared: a source holding a clip keeps it alive even if the
// library replaces it. A clip from a recipe gets its samples only when something that
// plays sound asks for them (Render): rendering all of them took nine tenths of the start,
// and a headless run, which plays into the silent backend, never needs one.
class ClipLibrary {
  public:
    // Reads every `*.txt` recipe in `folder` into a clip named after its file stem. A bad
    // recipe is logged with its file and line and skipped. Returns how many were loaded.
    int LoadFolder(const std::filesystem::path& folder);

    // Adds (or replaces) one clip made from recipe text; a bad recipe is logged, false.
    bool AddRecipe(std::string name, std::string_view recipe);

    // Gives a clip this library made its samples, once; any other clip is left as it is.
    // Like every sound call it belongs to the main thread.
    void Render(const AudioClip& clip);
    // Clips whose samples are still to be rendered (held by this library or by anyone).
    size_t unrendered() const { return unrendered_.size(); }

    // The named clip; an unknown name logs a warning (once per name) and gives silence.
    std::shared_ptr<const AudioClip> Get(std::string_view name) const;
    bool Contains(std::string_view name) const;
    std::vector<std::string> Names() const;
    size_t size() const { return clips_.size(); }

  private:
    struct Unrendered {
        std::weak_ptr<AudioClip> clip;
        Recipe recipe;
        std::string text;  // the recipe as written: what the rendered samples are kept by
    };
    // Parsed, not yet rendered; a bad recipe is logged against `source`.
    std::shared_ptr<const AudioClip> Parse(const std::string& name, std::string_view text,
                                           const std::string& source);

    using ClipMap = std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>>;
    ClipMap clips_;
    mutable ClipMap silent_;
    // By the clip's address; an entry whose clip has gone is stale, whatever now lives there.
    std::unordered_map<const AudioClip*, Unrendered> unrendered_;
};

// The shipped recipes: `<asset folder>/sounds`.
std::filesystem::path DefaultSoundFolder();

}  // namespace engine
