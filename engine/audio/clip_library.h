#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

// The game's sounds by name. Clips are rendered from recipes once and then shared:
// a source holding a clip keeps it alive even if the library replaces it.
class ClipLibrary {
  public:
    // Renders every `*.txt` recipe in `folder` under its file stem. A bad recipe is logged
    // with its file and line and skipped. Returns how many clips were loaded.
    int LoadFolder(const std::filesystem::path& folder);

    // Adds (or replaces) one clip made from recipe text; a bad recipe is logged, false.
    bool AddRecipe(std::string name, std::string_view recipe);

    // The named clip; an unknown name logs a warning (once per name) and gives silence.
    std::shared_ptr<const AudioClip> Get(std::string_view name) const;
    bool Contains(std::string_view name) const;
    std::vector<std::string> Names() const;
    size_t size() const { return clips_.size(); }

  private:
    using ClipMap = std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>>;
    ClipMap clips_;
    mutable ClipMap silent_;
};

// The shipped recipes: `<asset folder>/sounds`.
std::filesystem::path DefaultSoundFolder();

}  // namespace engine
