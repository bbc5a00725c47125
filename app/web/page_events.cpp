/*
 * Passes the game's failure, start and quit messages to handlers the page may have set on its
 * Module object; the failure text is read as a zero-terminated UTF-8 string.
 */
#include "app/web/page_events.h"

#include <emscripten.h>

// clang-format off
EM_JS(void, lumivale_page_failed, (const char* message), {
    if (Module.onGameFailed) Module.onGameFailed(UTF8ToString(message));
});
EM_JS(void, lumivale_page_started, (), {
    if (Module.onGameStarted) Module.onGameStarted();
});
EM_JS(void, lumivale_page_quit, (), {
    if (Module.onGameQuit) Module.onGameQuit();
});
// clang-format on

namespace app {

void TellPageFailed(const char* message) {
    lumivale_page_failed(message);
}

void TellPageStarted() {
    lumivale_page_started();
}

void TellPageQuit() {
    lumivale_page_quit();
}

}  // namespace app
