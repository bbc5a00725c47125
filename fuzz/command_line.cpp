// Feeds arbitrary arguments to the command line reader (the bytes split at each NUL) and
// checks what a read promises: options within their bounds or a reason, never both.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace {

void Check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "command line invariant broken: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args;
    std::string arg;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(std::move(arg));
            arg.clear();
        } else {
            arg.push_back(static_cast<char>(data[i]));
        }
    }
    if (size > 0) args.push_back(std::move(arg));
    const app::ParseResult result = app::ParseCommandLine(args);
    Check(result.options.has_value() == result.error.empty(), "either options or a reason");
    if (!result.options) return 0;
    const app::Options& o = *result.options;
    Check(o.fps >= 1 && o.fps <= 1000, "the frame rate is within 1..1000");
    Check(o.runs >= 1, "at least one run");
    Check(o.screenWidth > 0 && o.screenHeight > 0, "the screen has a size");
    Check(!(o.quiet && o.verbose), "the log is not both quiet and verbose");
    Check(o.ads == "local" || o.ads == "none" || o.ads == "failing", "a known ad provider");
    return 0;
}
