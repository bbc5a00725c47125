/*
 * Redresses the world to match the worn cape. Awake finds the character and the terrain generator
 * on the same object and runs DoSwipe at once; DoSwipe turns the cape into an index and passes
 * that cape's sprite sets to SpriteSwap. This dresses the generator's templates, the starting
 * platforms, mountains, tree, leaves, planet and plants. Missing targets or drawings are skipped,
 * so a partly filled scene still gets the rest.
 */
#include "game/world/sprite_selector.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/animator.h"
#include "engine/render/sprite_renderer.h"
#include "game/common/character_state.h"
#include "game/world/terrain_generator.h"

namespace game {
namespace {

constexpr int kHollowWorld = static_cast<int>(Cape::hollow);
// Ice template i takes the entry this far after normal template i's.
constexpr size_t kIceOffset = 5;

// A target's look; a scene that left the target out, drew it without a sprite renderer or
// gave no drawing for this cape simply keeps it as it is.
engine::SpriteRenderer* LookOf(const ObjectRef& target) {
    return target ? target->GetComponent<engine::SpriteRenderer>() : nullptr;
}

void Dress(const ObjectRef& target, const SpriteRef& sprite) {
    if (!sprite) return;
    if (engine::SpriteRenderer* look = LookOf(target)) look->sprite = sprite;
}

void Animate(const ObjectRef& target, const AnimationSetRef& set) {
    if (!target || !set) return;
    if (auto* animator = target->GetComponent<engine::Animator>()) animator->SetController(set);
}

// Short sets are the scene's fault; say so once per swap and leave those targets alone.
const SpriteRef* Entry(const SpriteSelector::Sprites& set, size_t i, const char* what,
                       bool& warned) {
    // Returns a pointer into the caller's set, or null past its end; the caller's flag limits the
    // warning to one per set and swap.
    if (i < set.size()) return &set[i];
    if (!warned)
        engine::LogWarning(std::string("SpriteSelector: the ") + what + " set has only " +
                           std::to_string(set.size()) + " entries; the rest keep their look");
    warned = true;
    return nullptr;
}

}  // namespace

// With no cape flag set the world takes the hollow look, so the result is always usable as an
// index.
int WorldCape(const CharacterState& player) {
    const int first = FirstSet(player.capeWorn);
    return first < 0 ? kHollowWorld : first;
}

void SpriteSelector::Awake() {
    player = FindCharacter(scene());
    terrain = GetComponent<TerrainGenerator>();
    if (!player)
        engine::LogWarning("SpriteSelector: no PlayerController; the world keeps its look");
    DoSwipe();
}

void SpriteSelector::DoSwipe() {
    if (!player) return;
    const int cape = WorldCape(*player);
    const auto slot = static_cast<size_t>(cape);
    SpriteSwap(platformSprites[slot], mountainSprites[slot], cape);
}

void SpriteSelector::SpriteSwap(const Sprites& playerSprite, const Sprites& mountainSprite,
                                int treeNumber) {
    // The number indexes the per-cape arrays further down, so anything outside 0 to kCapeCount - 1
    // must stop here, before any target has been changed.
    if (treeNumber < 0 || treeNumber >= kCapeCount) {
        engine::LogWarning("SpriteSelector: no cape number " + std::to_string(treeNumber));
        return;
    }
    bool shortPlatforms = false;
    bool shortMountains = false;
    if (terrain) {
        for (size_t i = 0; i < terrain->normalPlatforms.size(); ++i) {
            if (const SpriteRef* normal = Entry(playerSprite, i, "platform", shortPlatforms))
                Dress(terrain->normalPlatforms[i], *normal);
            // There may be fewer ice templates than normal ones; the remaining normal templates
            // are still dressed.
            if (i >= terrain->icePlatforms.size()) continue;
            // Ice template 2 takes entry 7 of the same set, so a set of five entries dresses
            // normal templates 0 to 4 and no ice ones.
            if (const SpriteRef* ice =
                    Entry(playerSprite, i + kIceOffset, "platform", shortPlatforms))
                Dress(terrain->icePlatforms[i], *ice);
        }
    }
    // Every starting platform shares entry 1, the sprite that normal template 1 gets.
    if (!startPlat.empty())
        if (const SpriteRef* start = Entry(playerSprite, 1, "platform", shortPlatforms))
            for (const ObjectRef& platform : startPlat) Dress(platform, *start);
    for (size_t j = 0; j < mountains.size(); ++j)
        if (const SpriteRef* range = Entry(mountainSprite, j, "mountain", shortMountains))
            Dress(mountains[j], *range);

    const auto n = static_cast<size_t>(treeNumber);
    Animate(leafObject, animatorsLeafs[n]);
    Animate(otakuTree, animatorsTree[n]);
    Dress(otakuTree, trees[n]);
    Dress(leafObject, leafs[n]);
    Dress(otakuPlatform, otakuPlats[n]);
    Dress(planetScene, planets[n]);
    const Sprites& vegetation = vegetationSprites[n];
    for (const engine::Ref<VegetationGeneration>& plants : startVegetation)
        if (plants) {
            plants->ChangeVegetation(plants->vegetationSprites, vegetation);
            // Each plant generator keeps the number of the cape it was last dressed for, as
            // lastSwap does for the whole world.
            plants->vegetationCape = treeNumber;
        }
    lastSwap = treeNumber;
}

}  // namespace game
