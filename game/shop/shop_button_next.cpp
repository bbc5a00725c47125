#include "game/shop/shop_button_next.h"

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "game/shop/shop_sprites.h"

namespace game {

void ShopButtonNext::Start() {
    sprite = scene().FindObjectOfType<ShopSprites>();
}

void ShopButtonNext::Next(int amount) {
    if (!sprite) return;
    if (sprite->menu) sprite->menu->Move(amount);
    sprite->auxButton = true;
}

void ShopButtonNext::Update() {
    int page = scene().System<engine::Input>().page();
    if (page == 0 || (page > 0) != (step > 0)) return;
    // A key does what a press of the button would, so not while the button is disabled.
    auto* button = GetComponent<engine::Button>();
    if (button && !button->interactable) return;
    Next(step);
}

}  // namespace game
