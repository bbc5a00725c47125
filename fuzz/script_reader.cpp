// Feeds arbitrary bytes to the driver's script reader, at a frame rate the first byte picks,
// and checks what a read promises: commands or a line-numbered reason, and frame counts
// within a day of play.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "app/script.h"

namespace {

void Check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "script reader invariant broken: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The same bounds --fps has: 1 to 1000.
    const int fps = 1 + static_cast<int>(data[0]) * 4;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    const app::ScriptParse parse = app::ParseScript(in, fps);
    if (!parse.error.empty()) {
        Check(parse.error.starts_with("script line "), "a reason names its line");
        return 0;
    }
    const long long day = std::llround(app::kMaxScriptSeconds * fps);
    int previousLine = 0;
    for (const app::ScriptCommand& c : parse.commands) {
        Check(c.line > previousLine, "commands keep the order of their lines");
        previousLine = c.line;
        if (c.kind == app::ScriptCommand::Kind::kFrames ||
            c.kind == app::ScriptCommand::Kind::kSeconds)
            Check(c.count >= 0 && c.count <= day, "a wait lasts at most a day");
        if (c.kind == app::ScriptCommand::Kind::kTilt || c.kind == app::ScriptCommand::Kind::kTouch)
            Check(std::isfinite(c.number) && std::isfinite(c.y), "positions are finite");
    }
    const std::string quoted = app::Quote(std::string(reinterpret_cast<const char*>(data), size));
    for (char ch : quoted)
        Check(static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7f,
              "a quote shows no control byte");
    return 0;
}
