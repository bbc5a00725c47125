#pragma once

#include <array>
#include <string>

#include "engine/core/field_table.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/ui/carousel.h"
#include "game/capes/cape_table.h"
#include "game/common/cape.h"
#include "game/common/engine_types.h"
#include "game/common/field_types.h"
#include "game/localisation/traductions.h"

namespace game {

class CharacterState;

// The cape shop: watches which cape the carousel centres and shows it (name, description,
// price, the buy and equip buttons, the sky behind it); buys and equips the centred cape.
class ShopSprites : public engine::ComponentWithFields<ShopSprites> {
  public:
    // An item counts as centred while its x offset stays inside this many reference pixels
    // of the carousel's middle: a window one pixel wide, which a tween only passes through
    // on its last frame.
    static constexpr float kCentredHalfWidth = 0.5f;
    static constexpr float kFadeStep = 0.05f;
    // Stars spent are counted down on the label over this long, so a purchase is seen.
    static constexpr float kSpendSeconds = 0.5f;

    Traductions* trad = nullptr;
    engine::Ref<engine::Carousel> menu;
    CharacterState* player = nullptr;
    SpriteRef sprite;
    ObjectRef sky;
    PerCape<SpriteRef> skies;
    bool aux = false;
    bool aux2 = false;
    LabelRef capeName, capeDescription;
    PerCape<int> prices{};
    ButtonRef buy, select;
    LabelRef moneyText;
    bool auxButton = false;
    // In the buy button's place for a cape the player owns: "Owned", or "Equipped" with its
    // check mark for the one worn.
    ObjectRef ownedMark;
    LabelRef ownedText;
    ObjectRef equippedCheck;

    void Buy();
    void SelectCape();
    void FadeStart();

    // The first carousel item (0 to 5) that is centred on a shown carousel, or -1.
    int CentredItem() const;
    // Shows the centred cape now if the latch is open: the shop's opening does, so that its
    // first frame already shows the cape the carousel opens on.
    void ShowCentred();
    // The stars the label shows: the player's, or on their way down to them after a purchase.
    int shownMoney() const { return shownMoney_; }

    void Start() override;
    void Update() override;
    bool Dumped() const override { return true; }
    static constexpr auto Fields();

  private:
    engine::Routine Fade();
    void ShowSkyAroundTheMenus();
    void ShowCape(int item);
    void ShowOwnership(bool owned, bool equipped);
    void CountMoney();
    bool CarouselMoving() const;
    bool SignedIn() const;
    void Unlock(const char* achievement);

    engine::Color fade{1, 1, 1, 0.5f};
    engine::Color completeColor{1, 1, 1, 1};
    int price = 0;
    int shownMoney_ = 0;
    bool moneyShown_ = false;
    int spendFrom_ = 0;
    int spendTo_ = 0;
    float spendTime_ = -1;  // below zero: no countdown under way
};

// The first equipped cape in cape order (0 to 5), or -1 when no flag is set.
int FirstEquippedCape(const CharacterState& player);

constexpr auto ShopSprites::Fields() {
    using S = ShopSprites;
    using engine::Asset, engine::AssetSlot, engine::Field, engine::FieldSlot, engine::Figure,
        engine::Reference, engine::Shown;
    auto skyRows =
        RowsByCape([](Cape c) { return AssetSlot(CapeOf(c).shopSkyField, &S::skies, CapeSlot(c)); },
                   kShopSkyListing);
    auto priceRows =
        RowsByCape([](Cape c) { return FieldSlot(CapeOf(c).priceField, &S::prices, CapeSlot(c)); });
    return std::tuple_cat(
        std::tuple{
            Reference("menu", &S::menu),
            Asset("sprite", &S::sprite),
            Reference("sky", &S::sky),
        },
        skyRows,
        std::tuple{
            Field("aux", &S::aux),
            Field("aux2", &S::aux2),
            Reference("capeName", &S::capeName),
            Reference("capeDescription", &S::capeDescription),
            Figure("capeName", [](const S& s) { return TextOf(s.capeName); }),
            Figure("capeDescription", [](const S& s) { return TextOf(s.capeDescription); }),
            Shown("price", &S::price),
        },
        priceRows,
        std::tuple{
            Reference("buy", &S::buy),
            Reference("select", &S::select),
            Reference("moneyText", &S::moneyText),
            Figure("moneyText", [](const S& s) { return TextOf(s.moneyText); }),
            Figure("ownedText", [](const S& s) { return TextOf(s.ownedText); }),
            Field("auxButton", &S::auxButton),
            Figure("centredItem", [](const S& s) { return s.CentredItem(); }),
        });
}

}  // namespace game
