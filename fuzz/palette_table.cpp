// Feeds arbitrary bytes to the drawing themer as a palette table and a drawing (split at the
// first NUL; the first byte picks the cape), and checks what theming promises: never a crash
// whatever the table holds, and a drawing without tokens comes back as it was.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // Broken tables and missing colours are the normal case here; their log lines would
    // only slow the runs down.
    static const bool quiet = [] {
        engine::SetLogSink([](engine::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    const int cape = data[0] % game::kCapeCount;
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const size_t split = rest.find('\0');
    const std::string_view table = rest.substr(0, split);
    const std::string_view drawing = split == std::string_view::npos
                                         ? std::string_view("<g fill=\"{{sky}}\"/>{{a}}{{")
                                         : rest.substr(split + 1);
    const std::string svg = game::ThemeDrawing(drawing, table, cape);
    if (drawing.find("{{") == std::string_view::npos)
        Check(svg == drawing, "a drawing without tokens is left alone");
    else
        Check(!svg.empty(), "a themed drawing is not empty");
    return 0;
}
