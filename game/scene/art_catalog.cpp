#include "game/scene/art_catalog.h"

#include <algorithm>
#include <array>
#include <map>
#include <mutex>
#include <optional>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/platform/asset_paths.h"
#include "engine/platform/file_io.h"
#include "game/capes/cape_table.h"

namespace game {
namespace {

// Loud on purpose: a missing drawing must be obvious on screen, not an invisible hole.
constexpr std::string_view kFallbackColour = "#ff00ff";
constexpr std::string_view kFallbackSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" "
    "viewBox=\"0 0 100 100\"><rect width=\"100\" height=\"100\" fill=\"#ff00ff\"/></svg>";

using Palette = std::map<std::string, std::string, std::less<>>;
const Palette kNoPalette;

// A drawing is some kilobytes and the palette table about ten; anything near this is no
// asset of the game's, and is never read in full.
constexpr size_t kMaxAssetBytes = 1024 * 1024;

// The text of an asset file. Missing: nullopt and nothing said, as a cape's own drawing is
// looked for before the plain one. Anything else that cannot be read (too large, no regular
// file, refused) is said in one line naming it, and `refused` is set.
std::optional<std::string> ReadAsset(const std::string& path, bool* refused = nullptr) {
    std::string error;
    engine::ReadFailure failure = engine::ReadFailure::kNone;
    std::optional<std::string> text = engine::ReadWholeFile(path, &error, kMaxAssetBytes, &failure);
    if (!text && failure != engine::ReadFailure::kMissing) {
        engine::LogError("art: the asset is refused: " + error);
        if (refused) *refused = true;
    }
    return text;
}

// The palette table of an asset folder, read once and turned into each cape's palette once:
// every themed drawing needs one, and a broken table is said once, not once per drawing.
struct PaletteTable {
    std::map<std::string, Palette, std::less<>> capes;
    bool usable = false;
};

// The table from its text; `where` names it in the message a broken one gets.
PaletteTable ParsePaletteTable(std::string_view text, std::string_view where) {
    PaletteTable table;
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    table.usable = !root.is_discarded() && root.is_object();
    if (!table.usable) {
        if (!where.empty())
            engine::LogError("art: palette file " + std::string(where) + " is not a JSON object");
        return table;
    }
    for (const auto& [cape, entry] : root.items()) {
        if (!entry.is_object()) continue;
        Palette& palette = table.capes[cape];
        for (const auto& [key, value] : entry.items()) {
            if (value.is_string()) palette[key] = value.get<std::string>();
        }
    }
    return table;
}

PaletteTable ReadPaletteTable(const std::string& dir) {
    const std::string path = dir + "/palettes/capes.json";
    bool refused = false;
    const std::optional<std::string> text = ReadAsset(path, &refused);
    if (!text) {
        if (!refused) engine::LogError("art: cannot read palette file " + path);
        return {};
    }
    return ParsePaletteTable(*text, path);
}

// The palette of one cape; null when the table gives none (said once by the table). A cape
// the table lacks is said for each drawing and gets an empty palette.
const Palette* CapePalette(const PaletteTable& table, std::string_view cape) {
    if (!table.usable) return nullptr;
    const auto entry = table.capes.find(cape);
    if (entry == table.capes.end()) {
        engine::LogError("art: palette file has no cape \"" + std::string(cape) + "\"");
        return &kNoPalette;
    }
    return &entry->second;
}

// A drawing's text cut at its {{key}} tokens, once per file: theming it for each cape then
// looks each distinct key up once and copies the pieces between the tokens.
struct SplitDrawing {
    static constexpr size_t kNoKey = static_cast<size_t>(-1);
    struct Piece {
        size_t begin = 0;  // of the text copied as it is
        size_t length = 0;
        size_t key = kNoKey;  // the token after it, as an index into `keys`
    };
    std::string text;
    std::vector<Piece> pieces;
    std::vector<std::string> keys;  // each once, in the order they first appear
    bool unterminated = false;      // a "{{" without its "}}" ends the pieces

    bool themed() const { return !keys.empty() || unterminated; }
};

SplitDrawing Split(std::string text) {
    SplitDrawing split;
    split.text = std::move(text);
    const std::string_view svg = split.text;
    size_t pos = 0;
    while (pos < svg.size()) {
        const size_t open = svg.find("{{", pos);
        if (open == std::string_view::npos) {
            split.pieces.push_back({pos, svg.size() - pos});
            break;
        }
        const size_t close = svg.find("}}", open + 2);
        if (close == std::string_view::npos) {
            split.pieces.push_back({pos, open - pos});
            split.unterminated = true;
            break;
        }
        const std::string_view key = svg.substr(open + 2, close - open - 2);
        const auto known = std::find(split.keys.begin(), split.keys.end(), key);
        split.pieces.push_back({pos, open - pos, static_cast<size_t>(known - split.keys.begin())});
        if (known == split.keys.end()) split.keys.emplace_back(key);
        pos = close + 2;
    }
    return split;
}

// Every token is resolved, even unknown ones, so the result never holds "{{" and a bad key
// shows up as a magenta patch in the drawing instead of breaking the whole SVG.
std::string Theme(const SplitDrawing& split, const Palette& palette, std::string_view where,
                  bool sayMissing = true) {
    std::vector<std::string_view> colours;
    colours.reserve(split.keys.size());
    std::string missing;
    for (const std::string& key : split.keys) {
        const auto colour = palette.find(key);
        if (colour != palette.end()) {
            colours.emplace_back(colour->second);
            continue;
        }
        colours.emplace_back(kFallbackColour);
        missing += (missing.empty() ? "" : ", ") + key;
    }
    std::string out;
    out.reserve(split.text.size());
    const std::string_view svg = split.text;
    for (const SplitDrawing::Piece& piece : split.pieces) {
        out.append(svg.substr(piece.begin, piece.length));
        if (piece.key != SplitDrawing::kNoKey) out.append(colours[piece.key]);
    }
    if (split.unterminated) {
        engine::LogError("art: unterminated {{ token in " + std::string(where));
        out.append(kFallbackColour);
    }
    if (!missing.empty() && sayMissing)
        engine::LogError("art: " + std::string(where) + " has no palette colour for: " + missing);
    return out;
}

const PaletteTable& PaletteTableOf(const std::string& dir) {
    static std::map<std::string, PaletteTable, std::less<>> tables;
    auto found = tables.find(dir);
    if (found == tables.end()) found = tables.emplace(dir, ReadPaletteTable(dir)).first;
    return found->second;
}

std::string ThemeFor(const SplitDrawing& split, const PaletteTable& table,
                     std::string_view capeName, const std::string& where) {
    if (capeName.empty()) return Theme(split, kNoPalette, where);
    const Palette* palette = CapePalette(table, capeName);
    // A broken table was said once; its drawings take the loud colour without a word each.
    return Theme(split, palette ? *palette : kNoPalette, where, palette != nullptr);
}

// An asset file's text, split, read once for every cape that draws it (a cape's own drawing
// is looked for first, so the plain one serves the others); nullopt when it is missing or
// refused. Called under ArtSvg's lock.
struct DrawingFile {
    std::optional<SplitDrawing> drawing;
    bool refused = false;
};

const DrawingFile& ReadDrawing(const std::string& path) {
    static std::map<std::string, DrawingFile, std::less<>> files;
    auto found = files.find(path);
    if (found != files.end()) return found->second;
    DrawingFile file;
    if (std::optional<std::string> text = ReadAsset(path, &file.refused))
        file.drawing = Split(std::move(*text));
    return files.emplace(path, std::move(file)).first->second;
}

std::string Load(const std::string& dir, std::string_view drawing, int cape) {
    const std::string_view capeName = CapeName(cape);
    const std::string base = dir + "/sprites/" + std::string(drawing);
    const DrawingFile* file = nullptr;
    if (!capeName.empty()) file = &ReadDrawing(base + "@" + std::string(capeName) + ".svg");
    if (!file || (!file->drawing && !file->refused)) file = &ReadDrawing(base + ".svg");
    if (!file->drawing) {
        if (!file->refused) engine::LogError("art: missing drawing " + base + ".svg");
        return std::string(kFallbackSvg);
    }
    const SplitDrawing& split = *file->drawing;
    if (!split.themed()) return split.text;
    const std::string where =
        std::string(drawing) + (capeName.empty() ? " (unthemed)" : "@" + std::string(capeName));
    // Two returns, not a conditional: `cond ? PaletteTable{} : PaletteTableOf(dir)` would copy
    // the whole table for every drawing.
    if (capeName.empty()) return ThemeFor(split, PaletteTable{}, capeName, where);
    return ThemeFor(split, PaletteTableOf(dir), capeName, where);
}

}  // namespace

std::string_view CapeName(int cape) {
    if (cape < 0 || cape >= kCapeCount) return {};
    return kCapes[static_cast<size_t>(cape)].name;
}

std::string AssetDir() {
    return engine::AssetFolder().string();
}

std::string ThemeDrawing(std::string_view svg, std::string_view paletteTable, int cape) {
    return ThemeFor(Split(std::string(svg)), ParsePaletteTable(paletteTable, ""), CapeName(cape),
                    "a drawing");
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
