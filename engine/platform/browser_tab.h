#pragma once

#include <string>

namespace engine {

// In a browser, opens the address in a new tab (without giving it a hold on this page);
// false when the browser blocked it. Outside a browser it opens nothing and says false.
bool OpenBrowserTab(const std::string& url);

}  // namespace engine
