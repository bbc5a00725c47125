#include "game/shop/shop_sprites.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_element.h"
#include "game/common/character_state.h"
#include "game/services/games_service.h"
#include "game/services/gpgs_ids.h"

namespace game {
namespace {

// The caption of a shop button is its first child.
engine::Label* CaptionOf(const ButtonRef& button) {
    if (!button) return nullptr;
    engine::GameObject* first = button->transform().GetChild(0);
    return first ? first->GetComponent<engine::Label>() : nullptr;
}

void SetButton(const ButtonRef& button, bool enabled, const engine::Color& tint) {
    if (!button) return;
    button->interactable = enabled;
    if (engine::Label* caption = CaptionOf(button)) caption->color = tint;
}

// Writes a number into a label without building a string when it already shows it: the
// stars owned are written every frame.
void ShowNumber(engine::Label& label, int value) {
    char digits[16];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    std::string_view text(digits, static_cast<size_t>(end - digits));
    if (label.text != text) label.text.assign(text);
}

}  // namespace

int FirstEquippedCape(const CharacterState& player) {
    return FirstSet(player.capeWorn);
}

void ShopSprites::Start() {
    trad = scene().FindObjectOfType<Traductions>();
    menu = scene().FindObjectOfType<engine::Carousel>();
    player = FindCharacter(scene());
    fade = {1, 1, 1, 0.5f};
    completeColor = {1, 1, 1, 1};
    if (!player)
        engine::LogError("ShopSprites: no PlayerController in the scene; the shop sells nothing");
}

int ShopSprites::CentredItem() const {
    const engine::Carousel* carousel = menu.get();
    // A hidden carousel centres nothing: its items keep the places of its last showing.
    if (!carousel || !carousel->gameObject().activeInHierarchy()) return -1;
    int count = std::min(carousel->itemCount(), kCapeCount);
    for (int i = 0; i < count; ++i) {
        engine::GameObject* item = carousel->item(i);
        auto* element = item ? item->GetComponent<engine::UiElement>() : nullptr;
        if (element && std::fabs(element->position().x) < kCentredHalfWidth) return i;
    }
    return -1;
}

bool ShopSprites::CarouselMoving() const {
    // A finger dragging the row moves it as much as a tween does.
    return menu && (menu->isAnimating() || menu->isDragging());
}

void ShopSprites::ShowCentred() {
    if (!aux)
        if (int item = CentredItem(); item >= 0) ShowCape(item);
}

// A drop of the stars (a purchase) is counted down from what the label showed; any rise
// (free stars, a run banked) shows at once.
void ShopSprites::CountMoney() {
    if (!player) return;
    const int money = player->money;
    if (!moneyShown_ || money > shownMoney_) {
        moneyShown_ = true;
        shownMoney_ = money;
        spendTime_ = -1;
    } else if (money < shownMoney_ && (spendTime_ < 0 || money != spendTo_)) {
        spendFrom_ = shownMoney_;
        spendTo_ = money;
        spendTime_ = 0;
    }
    if (spendTime_ >= 0) {
        spendTime_ += scene().time().unscaledDeltaTime;
        const float t = std::min(1.0f, spendTime_ / kSpendSeconds);
        shownMoney_ = spendFrom_ +
                      static_cast<int>(std::lround(static_cast<double>(spendTo_ - spendFrom_) * t));
        if (t >= 1) spendTime_ = -1;
    }
    if (moneyText) ShowNumber(*moneyText, shownMoney_);
}

void ShopSprites::Update() {
    ShowSkyAroundTheMenus();
    CountMoney();
    ShowCentred();
    bool moving = CarouselMoving();
    if (moving && !aux2) {
        aux = false;
        aux2 = true;
    }
    if (!moving) {
        auxButton = false;
        aux2 = false;
    }
}

// The shop's sky stands in the world at the shop's height, which a run climbs past: drawn
// there, its edge would cross the run's own sky. It shows only while the menus are up.
void ShopSprites::ShowSkyAroundTheMenus() {
    if (sky && player && sky->activeSelf() != player->inMenu) sky->SetActive(player->inMenu);
}

void ShopSprites::ShowCape(int item) {
    const CapeRow& cape = kCapes[static_cast<size_t>(item)];
    sprite = skies[cape.cape];
    FadeStart();

    price = prices[cape.cape];
    if (engine::Label* caption = CaptionOf(buy)) ShowNumber(*caption, price);
    if (trad) {
        if (capeName) capeName->text = trad->*cape.title;
        if (capeDescription) capeDescription->text = trad->*cape.description;
    }
    if (!player) return;

    bool owned = player->capeBought[cape.cape];
    bool equipped = player->Wears(cape.cape);
    if (cape.cape == Cape::nimbus) {
        if (owned && buy) buy->gameObject().SetActive(false);
    } else {
        if (buy) buy->gameObject().SetActive(true);
        if (owned) {
            SetButton(buy, false, fade);
        } else {
            SetButton(buy, true, completeColor);
            SetButton(select, false, fade);
        }
        if (player->money < price && buy) buy->interactable = false;
    }
    if (equipped && owned)
        SetButton(select, false, fade);
    else if (owned)
        SetButton(select, true, completeColor);
    ShowOwnership(owned, equipped);
}

// An owned cape has nothing to buy: the mark says so where its price was, instead of a
// grey price that would look like one the stars do not reach.
void ShopSprites::ShowOwnership(bool owned, bool equipped) {
    if (!ownedMark) return;
    ownedMark->SetActive(owned);
    if (!owned) return;
    if (buy) buy->gameObject().SetActive(false);
    if (equippedCheck) equippedCheck->SetActive(equipped);
    if (ownedText && trad) ownedText->text = equipped ? trad->equipada : trad->adquirida;
}

void ShopSprites::FadeStart() {
    StartRoutine(Fade());
}

engine::Routine ShopSprites::Fade() {
    if (!auxButton) aux = true;
    if (!sky) co_return;
    auto* back = sky->GetComponent<engine::SpriteRenderer>();
    engine::GameObject* front = sky->transform().GetChild(0);
    auto* layer = front ? front->GetComponent<engine::SpriteRenderer>() : nullptr;
    if (!back || !layer) co_return;
    engine::Color tint = back->color;
    front->SetActive(true);
    layer->sprite = sprite;
    // The old sky fades out over the new one, then takes the new sprite itself.
    float alpha = tint.a;
    while (alpha > 0) {
        alpha -= kFadeStep;
        back->color = {tint.r, tint.g, tint.b, alpha};
        co_await engine::NextFrame{};
    }
    back->sprite = sprite;
    back->color = layer->color;
    front->SetActive(false);
}

bool ShopSprites::SignedIn() const {
    return scene().System<GamesService>().IsAuthenticated();
}

void ShopSprites::Unlock(const char* achievement) {
    scene().System<GamesService>().UnlockAchievement(achievement);
}

void ShopSprites::Buy() {
    // The cape is looked up before any star is taken: during a carousel move nothing is
    // centred, and the price shown may still be the last cape's.
    int item = CentredItem();
    if (player && item >= 0) {
        const CapeRow& cape = kCapes[static_cast<size_t>(item)];
        int cost = prices[cape.cape];
        if (cost < 0) {
            engine::LogWarning("ShopSprites: a price below 0 is no price; the cape stays unsold");
        } else if (player->progress().Buy(cape.cape, cost)) {
            if (cape.achievement && SignedIn()) Unlock(cape.achievement);
            if (cape.cape == Cape::kennen) player->kennenTutorial = true;
        }
    }
    aux = false;
    if (!player || !SignedIn()) return;
    for (Cape cape : kCapeOrder)
        if (cape != Cape::nimbus && !player->capeBought[cape]) return;
    Unlock(GPGSIds::achievement_collector);
}

void ShopSprites::SelectCape() {
    SetButton(select, false, fade);
    int item = CentredItem();
    if (!player || item < 0) return;
    // Only a cape the player owns is worn; the equip button is never enabled for another.
    if (!player->progress().Equip(static_cast<Cape>(item))) return;
    ShowOwnership(true, true);
}

}  // namespace game
