// Feeds arbitrary bytes to the drawing themer as a palette table and a drawing (split at the
// first NUL; the first byte picks the cape), and checks what theming promises: never a crash
// whatever the table holds, and a drawing without tokens comes back as it was.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "game/common/cape.h"
#include "game/scene/art_catalog.h"

namespace {

void Check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "palette table invariant broken: %s\n", what);
    std::abort();
}

void Write(const std::filesystem::path& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "fuzz-art-XXXXXX");
        Check(mkdtemp(pattern.data()) != nullptr, "a scratch folder can be made");
        // Broken tables and missing colours are the normal case here; their log lines would
        // only slow the runs down.
        engine::SetLogSink([](engine::LogLevel, std::string_view) {});
        return std::filesystem::path(pattern);
    }();
    return folder;
}

// The themer parses a folder's palette table once and keeps every drawing it themed for the
// life of the process, so each input gets an asset folder of its own; otherwise the first
// table and the first result would be all the fuzzer ever sees.
std::filesystem::path NewAssetFolder() {
    static unsigned long long runs = 0;
    const std::filesystem::path made = Folder() / ("run" + std::to_string(runs++));
    std::filesystem::create_directories(made / "sprites");
    std::filesystem::create_directories(made / "palettes");
    setenv("LUMIVALE_ASSETS", made.c_str(), 1);
    return made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int cape = data[0] % game::kCapeCount;
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const size_t split = rest.find('\0');
    const std::string_view table = rest.substr(0, split);
    const std::string_view drawing = split == std::string_view::npos
                                         ? std::string_view("<g fill=\"{{sky}}\"/>{{a}}{{")
                                         : rest.substr(split + 1);
    const std::filesystem::path folder = NewAssetFolder();
    Write(folder / "palettes" / "capes.json", table);
    const std::string name = "drawing";
    Write(folder / "sprites" / (name + "@" + std::string(game::CapeName(cape)) + ".svg"), drawing);
    const std::string svg = game::ArtSvg(name, cape);
    std::filesystem::remove_all(folder);
    if (drawing.find("{{") == std::string_view::npos)
        Check(svg == drawing, "a drawing without tokens is left alone");
    else
        Check(!svg.empty(), "a themed drawing is not empty");
    return 0;
}
