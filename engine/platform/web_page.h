#pragma once

#include <string_view>

namespace engine {

// The only addresses the game opens are its studio's pages: http:// or https:// (scheme in
// any case) followed by a host, with no spaces or control characters.
bool IsWebAddress(std::string_view url);
// IsWebAddress, with a log line for a refused address.
bool AcceptWebAddress(std::string_view url);

// Hands the address to xdg-open as its single argument, with no shell in between, and
// returns without waiting for it. A refused address or a failed spawn is logged and gives
// false. Finished openers are reaped on later calls and by ReapWebPageOpeners.
bool OpenWebPage(std::string_view url);

// Collects openers that have exited so none is left as a zombie in a long run; cheap when
// none is pending.
void ReapWebPageOpeners();

}  // namespace engine
