#include "engine/audio/clip_library.h"

#include <algorithm>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>
#include <utility>

#include "engine/audio/synth.h"
#include "engine/core/log.h"
#include "engine/platform/asset_paths.h"

namespace engine {
namespace {

// Recipes are a few lines; anything this big is not one.
constexpr std::uintmax_t kMaxRecipeBytes = 256 * 1024;

bool ReadRecipe(const std::filesystem::path& path, std::string& text) {
    std::error_code error;
    std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) {
        LogError("sound recipe " + path.string() + ": cannot read it (" + error.message() + ")");
        return false;
    }
    if (size > kMaxRecipeBytes) {
        LogError("sound recipe " + path.string() + ": too large for a recipe");
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    if (!file) {
        LogError("sound recipe " + path.string() + ": cannot read it");
        return false;
    }
    text = std::move(contents).str();
    return true;
}

// Samples already rendered in this process, by recipe text: every game a process builds
// (a test builds dozens) would otherwise render the same recipes again. Rendering is
// deterministic, so a kept result is the result. Bounded, so that recipes added one after
// another cannot grow it without end.
class RenderedSamples {
  public:
    static constexpr size_t kMaxBytes = size_t{32} << 20;

    std::vector<int16_t> Render(const Recipe& recipe, const std::string& text) {
        std::lock_guard lock(mutex_);
        if (auto it = kept_.find(text); it != kept_.end()) return it->second;
        std::vector<int16_t> samples = RenderRecipe(recipe);
        const size_t bytes = samples.size() * sizeof(int16_t) + text.size();
        if (bytes_ + bytes <= kMaxBytes) {
            bytes_ += bytes;
            kept_.emplace(text, samples);
        }
        return samples;
    }

  private:
    std::mutex mutex_;
    std::unordered_map<std::string, std::vector<int16_t>> kept_;
    size_t bytes_ = 0;
};

RenderedSamples& Rendered() {
    static RenderedSamples rendered;
    return rendered;
}

}  // namespace

int ClipLibrary::LoadFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::vector<std::filesystem::path> recipes;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        if (it->path().extension() == ".txt" && it->is_regular_file(error))
            recipes.push_back(it->path());
    }
    if (error) {
        LogError("sound folder " + folder.string() + ": " + error.message());
        return 0;
    }
    // Sorted, so that the log reads the same on every machine.
    std::sort(recipes.begin(), recipes.end());
    int loaded = 0;
    for (const auto& path : recipes) {
        std::string text;
        if (!ReadRecipe(path, text)) continue;
        std::string name = path.stem().string();
        auto clip = Parse(name, text, "sound recipe " + path.string());
        if (!clip) continue;
        clips_[std::move(name)] = std::move(clip);
        ++loaded;
    }
    return loaded;
}

bool ClipLibrary::AddRecipe(std::string name, std::string_view recipe) {
    auto clip = Parse(name, recipe, "sound recipe '" + name + "'");
    if (!clip) return false;
    clips_[std::move(name)] = std::move(clip);
    return true;
}

std::shared_ptr<const AudioClip> ClipLibrary::Parse(const std::string& name, std::string_view text,
                                                    const std::string& source) {
    ParsedRecipe parsed = ParseRecipe(text);
    if (!parsed.ok()) {
        LogError(source + ": " + parsed.error.ToString());
        return nullptr;
    }
    // A clip replaced or dropped by everyone takes its recipe's entry with it here, so the
    // table does not grow with clips nobody can play any more.
    std::erase_if(unrendered_, [](const auto& entry) { return entry.second.clip.expired(); });
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sampleRate = kSynthSampleRate;
    unrendered_.emplace(clip.get(), Unrendered{clip, std::move(*parsed.recipe), std::string(text)});
    return clip;
}

void ClipLibrary::Render(const AudioClip& clip) {
    auto it = unrendered_.find(&clip);
    if (it == unrendered_.end()) return;
    std::shared_ptr<AudioClip> owned = it->second.clip.lock();
    // The library made this clip and holds it as its own, not as const.
    if (owned.get() == &clip)
        owned->samples = Rendered().Render(it->second.recipe, it->second.text);
    unrendered_.erase(it);
}

std::shared_ptr<const AudioClip> ClipLibrary::Get(std::string_view name) const {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    if (auto it = silent_.find(name); it != silent_.end()) return it->second;
    LogWarning("no sound clip named '" + std::string(name) + "'; it stays silent");
    auto silence = std::make_shared<AudioClip>();
    silence->name = std::string(name);
    return silent_.emplace(std::string(name), std::move(silence)).first->second;
}

bool ClipLibrary::Contains(std::string_view name) const {
    return clips_.contains(name);
}

std::vector<std::string> ClipLibrary::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, clip] : clips_) names.push_back(name);
    return names;
}

std::filesystem::path DefaultSoundFolder() {
    std::filesystem::path assets = AssetFolder();
    return assets.empty() ? std::filesystem::path() : assets / "sounds";
}

}  // namespace engine
