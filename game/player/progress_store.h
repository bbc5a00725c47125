#pragma once

namespace game {

// Where the player's progress is kept between sessions. The save answers; the scene builder
// hands the character the one that does, so the character knows no save file.
class ProgressStore {
  public:
    // Brings the kept progress back into the scene, before the character's first frame.
    virtual void LoadData() = 0;
    // The sign-in wish as the kept progress had it.
    virtual bool SignInWish() const = 0;

  protected:
    ~ProgressStore() = default;
};

}  // namespace game
