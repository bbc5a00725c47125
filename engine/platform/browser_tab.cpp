/*
 * Hands the address to the browser's window.open in an Emscripten build; in any other build the
 * call ignores it and returns false.
 */
#include "engine/platform/browser_tab.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// clang-format off
EM_JS(int, lumivale_open_tab, (const char* url), {
    return window.open(UTF8ToString(url), "_blank", "noopener") ? 1 : 0;
});
// clang-format on

namespace engine {

bool OpenBrowserTab(const std::string& url) {
    return lumivale_open_tab(url.c_str()) != 0;
}

}  // namespace engine

#else

namespace engine {

bool OpenBrowserTab(const std::string&) {
    return false;
}

}  // namespace engine

#endif
