#pragma once

namespace game {

struct GameData;

// A part of the scene, besides the character, whose state the save file keeps: the menus'
// sign-in choice and volumes, the hour of the last free stars. The scene builder hands the
// save its parts, so the save knows none of their types.
class SavedPart {
  public:
    // Puts the part's live state into the record about to be written.
    virtual void SaveInto(GameData& record) = 0;
    // Takes the part's state from the record just loaded, and shows it.
    virtual void LoadFrom(GameData& record) = 0;

  protected:
    ~SavedPart() = default;
};

}  // namespace game
