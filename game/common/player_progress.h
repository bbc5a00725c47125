#pragma once

#include <array>
#include <string>

#include "game/common/cape.h"

namespace game {

// What the player owns and has chosen: the stars banked, the stars of the run, the capes
// bought and worn, the language. Every change of them goes through these verbs, and every
// change of a star count through SaturatingAdd: however much an advertisement or a long
// climb adds, no balance ever wraps.
//
// The values stay where the save file and the dump have always found them, on the player
// component; a PlayerProgress is a small view bound to them (see
// CharacterState::progress()), cheap to make wherever a change happens.
class PlayerProgress {
  public:
    // Where the values live.
    struct Holdings {
        int* money = nullptr;
        int* runStars = nullptr;
        std::string* language = nullptr;
        PerCape<bool>* bought = nullptr;
        PerCape<bool>* worn = nullptr;
    };

    explicit PlayerProgress(const Holdings& holdings) : at_(holdings) {}

    int money() const { return *at_.money; }
    int runStars() const { return *at_.runStars; }

    // A run starts with no stars of its own.
    void StartRun();
    // Stars picked up during the run.
    void EarnRunStars(int count = 1);
    // The double-stars reward.
    void DoubleRunStars();
    // Leaving a run: its stars join the balance.
    void BankRunStars();
    // Stars given outright (the free-stars reward).
    void EarnStars(int count);
    // Takes `price` stars; false, and nothing taken, when they are not there.
    bool Spend(int price);
    // Pays for a cape not yet owned and makes it the player's; false when it is owned
    // already or the stars do not reach.
    bool Buy(Cape cape, int price);
    // Wears an owned cape, and only it; false for a cape not owned.
    bool Equip(Cape cape);
    bool Owns(Cape cape) const;
    // The language code as given; the text tables decide what a code shows.
    void SetLanguage(const std::string& code);

  private:
    Holdings at_;
};

}  // namespace game
