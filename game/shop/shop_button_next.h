#pragma once

#include "engine/core/field_table.h"

namespace game {

class ShopSprites;

// On the cape shop's next and previous buttons: moves the carousel one cape along. The
// paging keys (the arrows, the pad's shoulder buttons) press whichever button points their
// way.
class ShopButtonNext : public engine::ComponentWithFields<ShopButtonNext> {
  public:
    ShopSprites* sprite = nullptr;
    // The way this button moves the carousel: +1 next, -1 previous.
    int step = 1;

    // Moves the carousel `amount` items from the one nearest the centre (clamped to the
    // first and last), and keeps the shop's refresh latch open until it rests.
    void Next(int amount);

    void Start() override;
    void Update() override;
    static constexpr auto Fields();

  private:
    // The carousel stands at the end this button points to.
    bool AtEnd() const;
};

constexpr auto ShopButtonNext::Fields() {
    return std::tuple{engine::Field("step", &ShopButtonNext::step)};
}

}  // namespace game
