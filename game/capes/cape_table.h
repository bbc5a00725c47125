#pragma once

#include <array>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "game/common/cape.h"
#include "game/localisation/traductions.h"

namespace game {

// How the wind of a cape's world moves its tree.
struct CapeWind {
    float sway;     // degrees either way
    float seconds;  // one whole sway
    float flutter;  // how far the leaves swell
    float shimmer;  // how bright the leaves flash at the top of the swell
};

// Everything the game knows about one cape, in one row: the names it goes by in the save
// file, the driver's dump and the drawings, its price, the wind of its world, its texts and
// the achievement its purchase unlocks. The player, the shop, the world's dressing, the save
// and the dump all read these rows; none of them keeps a list of capes of its own.
struct CapeRow {
    Cape cape;
    // The drawings' theme and the palette's key; also the name under which the player's
    // "worn" flag is dumped and saved.
    std::string_view name;
    std::string_view boughtField;  // the player's "bought" flag in the dump
    std::string_view boughtSave;   // ... and its row in the save file
    std::string_view lookField;    // the player's picture of the character in it
    std::string_view animatorField;
    std::string_view platformsField;  // the world's drawings, on the swapper
    std::string_view mountainsField;
    std::string_view vegetationField;
    std::string_view shopSkyField;  // the sky behind it, on the shop and on the save
    std::string_view saveSkyField;
    std::string_view priceField;  // its price, on the shop
    std::string_view shopItem;    // its carousel item
    // In stars. Measured: the autoplayer's first run on seeds 1 to 40 (`--bot --runs 1
    // --seed N`, a fresh save each) earned a median of 7 stars (mean 6.8, from 0 to 14). So
    // journey, at 35, is five runs of a steady player away, and the five capes together,
    // 700, about a hundred runs; bought in order they come after about 5, 15, 35, 64 and 100
    // runs. Nimbus is free and owned from the start.
    int price;
    CapeWind wind;
    std::string Traductions::*title;
    std::string Traductions::*description;
    const char* achievement;  // the games service's id; null: buying it unlocks nothing
};

// The winds of their worlds: a calm night for nimbus, a gusty road for journey, a soft bounce
// for kirby, a slow clock for link, crackling gusts for kennen and a drooping stillness for
// hollow.
inline constexpr std::array<CapeRow, kCapeCount> kCapes{{
    {.cape = Cape::nimbus,
     .name = "nimbus",
     .boughtField = "nimbusBought",
     .boughtSave = "nimbusBuy",
     .lookField = "nimbusCape",
     .animatorField = "nimbusAnimator",
     .platformsField = "nimbusSprites",
     .mountainsField = "nimbusMountainSprites",
     .vegetationField = "nimbusVegetationSprites",
     .shopSkyField = "original",
     .saveSkyField = "orig",
     .priceField = "priceLight",
     .shopItem = "CapeNimbus",
     .price = 0,
     .wind = {1.5f, 4.0f, 0.03f, 1.0f},
     .title = &Traductions::luz,
     .description = &Traductions::descripOriginal,
     .achievement = nullptr},
    {.cape = Cape::journey,
     .name = "journey",
     .boughtField = "journeyBought",
     .boughtSave = "journeyBuy",
     .lookField = "journeyCape",
     .animatorField = "journeyAnimator",
     .platformsField = "journeySprites",
     .mountainsField = "journeyMountainSprites",
     .vegetationField = "journeyVegetationSprites",
     .shopSkyField = "journey",
     .saveSkyField = "journey",
     .priceField = "priceJourney",
     .shopItem = "CapeJourney",
     .price = 35,
     .wind = {4.0f, 1.6f, 0.05f, 1.05f},
     .title = &Traductions::viajero,
     .description = &Traductions::descripJourney,
     .achievement = "CgkIlumivaleEAIQ01"},
    {.cape = Cape::kirby,
     .name = "kirby",
     .boughtField = "kirbyBought",
     .boughtSave = "kirbyBuy",
     .lookField = "kirbyCape",
     .animatorField = "kirbyAnimator",
     .platformsField = "kirbySprites",
     .mountainsField = "kirbyMountainSprites",
     .vegetationField = "kirbyVegetationSprites",
     .shopSkyField = "absorb",
     .saveSkyField = "absorb",
     .priceField = "priceAbsorb",
     .shopItem = "CapeKirby",
     .price = 70,
     .wind = {2.0f, 2.4f, 0.09f, 1.1f},
     .title = &Traductions::absorcion,
     .description = &Traductions::descripAbsorb,
     .achievement = "CgkIlumivaleEAIQ07"},
    {.cape = Cape::link,
     .name = "link",
     .boughtField = "linkBought",
     .boughtSave = "linkBuy",
     .lookField = "linkCape",
     .animatorField = "linkAnimator",
     .platformsField = "linkSprites",
     .mountainsField = "linkMountainSprites",
     .vegetationField = "linkVegetationSprites",
     .shopSkyField = "temp",
     .saveSkyField = "time",
     .priceField = "priceTime",
     .shopItem = "CapeLink",
     .price = 140,
     .wind = {1.0f, 6.0f, 0.02f, 1.0f},
     .title = &Traductions::tiempo,
     .description = &Traductions::descripTime,
     .achievement = "CgkIlumivaleEAIQ03"},
    {.cape = Cape::kennen,
     .name = "kennen",
     .boughtField = "kennenBought",
     .boughtSave = "kennenBuy",
     .lookField = "kennenCape",
     .animatorField = "kennenAnimator",
     .platformsField = "kennenSprites",
     .mountainsField = "kennenMountainSprites",
     .vegetationField = "kennenVegetationSprites",
     .shopSkyField = "legend",
     .saveSkyField = "legend",
     .priceField = "priceLegend",
     .shopItem = "CapeKennen",
     .price = 200,
     .wind = {3.0f, 1.2f, 0.04f, 1.35f},
     .title = &Traductions::leyenda,
     .description = &Traductions::descripLeyend,
     .achievement = "CgkIlumivaleEAIQ02"},
    {.cape = Cape::hollow,
     .name = "hollow",
     .boughtField = "hollowBought",
     .boughtSave = "hollowBuy",
     .lookField = "hollowCape",
     .animatorField = "hollowAnimator",
     .platformsField = "hollowSprites",
     .mountainsField = "hollowMountainSprites",
     .vegetationField = "hollowVegetationSprites",
     .shopSkyField = "abyss",
     .saveSkyField = "abyss",
     .priceField = "priceHollow",
     .shopItem = "CapeHollow",
     .price = 255,
     .wind = {0.6f, 7.0f, 0.02f, 0.85f},
     .title = &Traductions::abismo,
     .description = &Traductions::descripAbyss,
     .achievement = "CgkIlumivaleEAIQ11"},
}};

inline constexpr std::array<Cape, kCapeCount> kCapeOrder = [] {
    std::array<Cape, kCapeCount> order{};
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = kCapes[i].cape;
    return order;
}();

// The order in which the player's dump has always listed its looks and flags, and the shop's
// dump its skies; a new cape goes at the end of both.
inline constexpr std::array<Cape, kCapeCount> kPlayerListing{
    Cape::nimbus, Cape::journey, Cape::link, Cape::hollow, Cape::kirby, Cape::kennen};
inline constexpr std::array<Cape, kCapeCount> kShopSkyListing{
    Cape::nimbus, Cape::kennen, Cape::journey, Cape::hollow, Cape::kirby, Cape::link};

constexpr const CapeRow& CapeOf(Cape cape) {
    return kCapes[CapeSlot(cape)];
}

namespace cape_table_detail {
constexpr bool InCapeOrder() {
    for (std::size_t i = 0; i < kCapes.size(); ++i)
        if (CapeSlot(kCapes[i].cape) != i) return false;
    return true;
}
constexpr bool ListsEveryCape(const std::array<Cape, kCapeCount>& listing) {
    for (const CapeRow& row : kCapes) {
        int seen = 0;
        for (Cape each : listing) seen += each == row.cape;
        if (seen != 1) return false;
    }
    return true;
}
}  // namespace cape_table_detail

// One field-table row for each cape, `row(cape)` each, in the order of `listing`: a table
// lists a per-cape member as one named field for each cape.
template <class Row>
constexpr auto RowsByCape(Row row, const std::array<Cape, kCapeCount>& listing = kCapeOrder) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return std::tuple{row(listing[I])...};
    }
    (std::make_index_sequence<kCapeCount>{});
}

static_assert(cape_table_detail::InCapeOrder(), "kCapes lists the capes in cape order");
static_assert(cape_table_detail::ListsEveryCape(kCapeOrder) &&
                  cape_table_detail::ListsEveryCape(kPlayerListing) &&
                  cape_table_detail::ListsEveryCape(kShopSkyListing),
              "every listing names every cape once");

}  // namespace game
