#pragma once

// What the game tells the page it runs in: the page shows a message, hides its loading
// bar, or takes the player back where they came from. A page without the handler ignores it.
namespace app {

void TellPageFailed(const char* message);  // Module.onGameFailed(message)
void TellPageStarted();                    // Module.onGameStarted()
void TellPageQuit();                       // Module.onGameQuit()

}  // namespace app
