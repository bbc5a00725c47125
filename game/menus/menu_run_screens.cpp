#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/menus/menu_manager.h"

// The screens as the character sees them: the death screens, the run's counters and the
// tutorial's holds.
namespace game {

bool MenuManager::DeathScreenShown() const {
    for (const ObjectRef& screen : {deathMenu, finalDeathMenu})
        if (screen && screen->activeInHierarchy()) return true;
    return false;
}

void MenuManager::HidePlayScreen() {
    engine::SetShown(playMenu, false);
}

void MenuManager::ShowDeathScreen(bool revivalAffordable) {
    if (!revivalAffordable && starsPay) starsPay->interactable = false;
    engine::SetShown(deathMenu, true);
}

void MenuManager::ShowRunCounters() {
    engine::SetShown(points, true);
    engine::SetShown(pause, true);
    engine::SetShown(tapToJump, true);
}

void MenuManager::SetDoubleStarsEnabled(bool interactable) {
    if (x2Button) x2Button->interactable = interactable;
}

void MenuManager::ShowTutorialConfirm() {
    engine::SetShown(tutoConfirm, true);
}

}  // namespace game
