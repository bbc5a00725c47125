#include "game/shop/shop_button_next.h"

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/carousel.h"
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

bool ShopButtonNext::AtEnd() const {
    const engine::Carousel* row = sprite ? sprite->menu.get() : nullptr;
    if (!row || row->itemCount() == 0) return true;
    const int at = row->currentItem();
    return step > 0 ? at >= row->itemCount() : at <= 1;
}

void ShopButtonNext::Update() {
    auto* button = GetComponent<engine::Button>();
    // The arrow at the end of the row leads nowhere, and looks it.
    if (button) button->interactable = !AtEnd();
    int page = scene().System<engine::Input>().page();
    if (page == 0 || (page > 0) != (step > 0)) return;
    // A key does what a press of the button would, so not while the button is disabled.
    if (button && !button->interactable) return;
    Next(step);
}

}  // namespace game
