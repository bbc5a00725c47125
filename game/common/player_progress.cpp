/*
 * Changes a player's stars, capes and language through pointers to values held elsewhere, so a
 * change shows there at once. A purchase goes through Spend, and star sums go through
 * SaturatingAdd, which stops at the largest int.
 */
#include "game/common/player_progress.h"

#include "game/common/saturating.h"

namespace game {
void PlayerProgress::StartRun() {
    *at_.runStars = 0;
}

void PlayerProgress::EarnRunStars(int count) {
    if (count > 0) *at_.runStars = SaturatingAdd(*at_.runStars, count);
}

void PlayerProgress::DoubleRunStars() {
    *at_.runStars = SaturatingAdd(*at_.runStars, *at_.runStars);
}

void PlayerProgress::BankRunStars() {
    *at_.money = SaturatingAdd(*at_.money, *at_.runStars);
}

void PlayerProgress::EarnStars(int count) {
    if (count > 0) *at_.money = SaturatingAdd(*at_.money, count);
}

bool PlayerProgress::Spend(int price) {
    // Refusing a negative price first also means that negating it below cannot overflow.
    if (price < 0 || *at_.money < price) return false;
    *at_.money = SaturatingAdd(*at_.money, -price);
    return true;
}

bool PlayerProgress::Buy(Cape cape, int price) {
    // Spend comes last, so no stars are taken for a cape already owned.
    if (!at_.bought || Owns(cape) || !Spend(price)) return false;
    (*at_.bought)[cape] = true;
    return true;
}

bool PlayerProgress::Equip(Cape cape) {
    if (!Owns(cape)) return false;
    if (at_.worn)
        for (size_t i = 0; i < at_.worn->size(); ++i) (*at_.worn)[i] = i == CapeSlot(cape);
    return true;
}

bool PlayerProgress::Owns(Cape cape) const {
    return at_.bought && (*at_.bought)[cape];
}

void PlayerProgress::SetLanguage(const std::string& code) {
    *at_.language = code;
}

}  // namespace game
