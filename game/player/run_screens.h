#pragma once

#include "game/common/engine_types.h"

namespace game {

// What the character asks of the screens around a run. The menus answer; the scene builder
// hands the character the one that does, so the character knows no menu.
class RunScreens {
  public:
    // The death screens.
    virtual bool DeathScreenShown() const = 0;
    virtual void HidePlayScreen() = 0;
    // The first death's screen; its paid revival is greyed when the stars cannot pay it.
    virtual void ShowDeathScreen(bool revivalAffordable) = 0;
    virtual void ShowFinalDeathScreen() = 0;
    // The final death screen itself, which the tutorial rearranges.
    virtual ObjectRef FinalDeathScreen() const = 0;

    // The run screen's score, pause and first-jump area, once the panels before a run are
    // done with.
    virtual void ShowRunCounters() = 0;
    // The doubled stars' button, held back while the tutorial explains it.
    virtual void SetDoubleStarsEnabled(bool interactable) = 0;
    virtual void ShowTutorialConfirm() = 0;

    // Signing in: the wish the screens keep, and the two ways to act on it.
    virtual bool SignInWish() const = 0;
    virtual void LogIn() = 0;
    virtual void LogOut() = 0;

  protected:
    ~RunScreens() = default;
};

}  // namespace game
