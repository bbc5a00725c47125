#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "engine/core/field_table.h"
#include "game/capes/cape_table.h"
#include "game/common/cape.h"
#include "game/common/engine_types.h"
#include "game/common/field_types.h"
#include "game/common/partner.h"
#include "game/shop/cape_world.h"
#include "game/world/vegetation_generation.h"

namespace game {

class CharacterState;
class TerrainGenerator;

// Dresses the world in the equipped cape: the platform templates of the terrain generator
// beside it, the starting platforms, the mountains, the tree, its leaves, the ledge under
// them and the planet. Live platforms keep the look they were copied with; only the
// templates change, so the new look climbs in with the column.
class SpriteSelector : public engine::ComponentWithFields<SpriteSelector>, public CapeWorld {
  public:
    using Sprites = std::vector<SpriteRef>;
    using ByCape = std::array<SpriteRef, kCapeCount>;

    // Each cape's drawings of the platforms, the mountains and the plants.
    PerCape<Sprites> platformSprites, mountainSprites, vegetationSprites;
    ByCape planets;
    ObjectRef planetScene;
    std::vector<ObjectRef> startPlat;
    std::vector<ObjectRef> mountains;
    ByCape trees, leafs, otakuPlats;
    std::array<AnimationSetRef, kCapeCount> animatorsTree, animatorsLeafs;
    ObjectRef otakuTree, leafObject, otakuPlatform;
    // The plants of the fixed scenery beside the tree. They take the cape's vegetation at
    // every swap, like the tree, so leaving the shop in a new cape leaves no plant of the
    // old one on the ledge; the plants of copied platforms keep theirs, like the platforms.
    std::vector<engine::Ref<VegetationGeneration>> startVegetation;

    // The cape number the world was last dressed for, -1 before the first swap. Nothing
    // reads it back: every swap rewrites every target. The dump shows it.
    int lastSwap = -1;

    void DoSwipe() override;
    void SpriteSwap(const Sprites& playerSprite, const Sprites& mountainSprite, int treeNumber);

    void Awake() override;
    bool Dumped() const override { return true; }
    static constexpr auto Fields();

  private:
    Partner<CharacterState> player = nullptr;
    Partner<TerrainGenerator> terrain = nullptr;
};

// The cape whose world the swapper shows for the player's flags: the first worn in cape
// order, and hollow's when none is.
int WorldCape(const CharacterState& player);

constexpr auto SpriteSelector::Fields() {
    using S = SpriteSelector;
    using engine::Asset, engine::AssetSlot, engine::Reference, engine::Shown;
    return std::tuple_cat(
        RowsByCape([](Cape c) {
            return AssetSlot(CapeOf(c).platformsField, &S::platformSprites, CapeSlot(c));
        }),
        RowsByCape([](Cape c) {
            return AssetSlot(CapeOf(c).mountainsField, &S::mountainSprites, CapeSlot(c));
        }),
        RowsByCape([](Cape c) {
            return AssetSlot(CapeOf(c).vegetationField, &S::vegetationSprites, CapeSlot(c));
        }),
        std::tuple{
            Asset("planets", &S::planets),
            Reference("planetScene", &S::planetScene),
            Reference("startPlat", &S::startPlat),
            Reference("mountains", &S::mountains),
            Asset("trees", &S::trees),
            Asset("leafs", &S::leafs),
            Asset("otakuPlats", &S::otakuPlats),
            Asset("animatorsTree", &S::animatorsTree),
            Asset("animatorsLeafs", &S::animatorsLeafs),
            Reference("otakuTree", &S::otakuTree),
            Reference("leafObject", &S::leafObject),
            Reference("otakuPlatform", &S::otakuPlatform),
            Reference("startVegetation", &S::startVegetation),
            Shown("lastSwap", &S::lastSwap),
        });
}

}  // namespace game
