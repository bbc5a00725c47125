#include "game/scene/art_catalog.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/platform/asset_paths.h"

namespace game {
namespace {

constexpr std::array<std::string_view, kCapeCount> kCapeNames = {"nimbus", "journey", "kirby",
                                                                 "link",   "kennen",  "hollow"};

// Loud on purpose: a missing drawing must be obvious on screen, not an invisible hole.
constexpr std::string_view kFallbackColour = "#ff00ff";
constexpr std::string_view kFallbackSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" "
    "viewBox=\"0 0 100 100\"><rect width=\"100\" height=\"100\" fill=\"#ff00ff\"/></svg>";

using Palette = std::map<std::string, std::string, std::less<>>;

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// capes.json as parsed: each cape's colours, or why there are none.
struct PaletteFile {
    std::string problem;  // empty when the file is a JSON object
    std::map<std::string, Palette, std::less<>> capes;
};

PaletteFile ParsePaletteFile(const std::string& path) {
    PaletteFile file;
    const std::optional<std::string> text = ReadFile(path);
    if (!text) {
        file.problem = "art: cannot read palette file " + path;
        return file;
    }
    const nlohmann::json root = nlohmann::json::parse(*text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        file.problem = "art: palette file " + path + " is not a JSON object";
        return file;
    }
    for (const auto& [cape, entry] : root.items()) {
        if (!entry.is_object()) continue;
        Palette& palette = file.capes[cape];
        for (const auto& [key, value] : entry.items())
            if (value.is_string()) palette[key] = value.get<std::string>();
    }
    return file;
}

// The palette file is read and parsed once per asset folder: every themed drawing of
// every cape takes its colours from the same parse. Callers hold ArtSvg's lock.
const PaletteFile& PaletteFileIn(const std::string& dir) {
    static std::map<std::string, PaletteFile, std::less<>> parsed;
    auto found = parsed.find(dir);
    if (found == parsed.end())
        found = parsed.emplace(dir, ParsePaletteFile(dir + "/palettes/capes.json")).first;
    return found->second;
}

Palette LoadPalette(const std::string& dir, std::string_view cape) {
    const PaletteFile& file = PaletteFileIn(dir);
    if (!file.problem.empty()) {
        engine::LogError(file.problem);
        return {};
    }
    const auto entry = file.capes.find(cape);
    if (entry == file.capes.end()) {
        engine::LogError("art: palette file has no cape \"" + std::string(cape) + "\"");
        return {};
    }
    return entry->second;
}

// Every token is resolved, even unknown ones, so the result never holds "{{" and a bad key
// shows up as a magenta patch in the drawing instead of breaking the whole SVG.
std::string Theme(std::string_view svg, const Palette& palette, std::string_view where) {
    std::string out;
    out.reserve(svg.size());
    std::vector<std::string> missing;
    size_t pos = 0;
    while (pos < svg.size()) {
        const size_t open = svg.find("{{", pos);
        if (open == std::string_view::npos) {
            out.append(svg.substr(pos));
            break;
        }
        out.append(svg.substr(pos, open - pos));
        const size_t close = svg.find("}}", open + 2);
        if (close == std::string_view::npos) {
            engine::LogError("art: unterminated {{ token in " + std::string(where));
            out.append(kFallbackColour);
            break;
        }
        const std::string_view key = svg.substr(open + 2, close - open - 2);
        const auto colour = palette.find(key);
        if (colour == palette.end()) {
            if (std::find(missing.begin(), missing.end(), key) == missing.end()) {
                missing.emplace_back(key);
            }
            out.append(kFallbackColour);
        } else {
            out.append(colour->second);
        }
        pos = close + 2;
    }
    if (!missing.empty()) {
        std::string keys;
        for (const std::string& key : missing) keys += (keys.empty() ? "" : ", ") + key;
        engine::LogError("art: " + std::string(where) + " has no palette colour for: " + keys);
    }
    return out;
}

std::string Load(const std::string& dir, std::string_view drawing, int cape) {
    const std::string_view capeName = CapeName(cape);
    const std::string base = dir + "/sprites/" + std::string(drawing);
    std::optional<std::string> text;
    if (!capeName.empty()) text = ReadFile(base + "@" + std::string(capeName) + ".svg");
    if (!text) text = ReadFile(base + ".svg");
    if (!text) {
        engine::LogError("art: missing drawing " + base + ".svg");
        return std::string(kFallbackSvg);
    }
    if (text->find("{{") == std::string::npos) return *text;
    const std::string where =
        std::string(drawing) + (capeName.empty() ? " (unthemed)" : "@" + std::string(capeName));
    return Theme(*text, capeName.empty() ? Palette{} : LoadPalette(dir, capeName), where);
}

}  // namespace

std::string_view CapeName(int cape) {
    if (cape < 0 || cape >= kCapeCount) return {};
    return kCapeNames[static_cast<size_t>(cape)];
}

std::string AssetDir() {
    return engine::AssetFolder().string();
}

std::string ArtSvg(std::string_view drawing, int cape) {
    if (cape < -1 || cape >= kCapeCount) {
        engine::LogError("art: cape " + std::to_string(cape) + " out of range for " +
                         std::string(drawing) + ", drawing it unthemed");
        cape = -1;
    }
    static std::mutex mutex;
    static std::map<std::tuple<std::string, std::string, int>, std::string, std::less<>> cache;
    const std::string dir = AssetDir();
    std::lock_guard lock(mutex);
    auto key = std::make_tuple(dir, std::string(drawing), cape);
    auto found = cache.find(key);
    if (found == cache.end()) {
        found = cache.emplace(std::move(key), Load(dir, drawing, cape)).first;
    }
    return found->second;
}

std::vector<std::string> PlatformSet() {
    return {"platform_0",     "platform_1",     "platform_2",     "platform_3",
            "platform_4",     "platform_ice_0", "platform_ice_1", "platform_ice_2",
            "platform_ice_3", "platform_ice_4"};
}

std::vector<std::string> MountainSet() {
    return {"mountain_0", "mountain_1", "mountain_2"};
}

std::vector<std::string> VegetationSet() {
    return {"plant_fern", "plant_bloom", "plant_grass", "plant_mushroom"};
}

std::vector<std::string> CharacterFrames() {
    return {"character_idle", "character_idle2", "character_jump", "character_fall",
            "character_anticipation"};
}

}  // namespace game
