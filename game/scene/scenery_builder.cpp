/*
 * Builds the mountains, the ledge with its tree, leaves and plants, and the cover shown at the
 * start. One cape number runs through every sprite and animation lookup of the scenery, and the
 * parts that depend on it are handed back to the caller. The tree and the plants are children of
 * the ledge, and the leaves of the tree, so moving the ledge carries them all.
 */
#include "game/scene/scenery_builder.h"

#include <string>

#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_material.h"
#include "engine/render/animator.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_element.h"
#include "game/scene/art_catalog.h"
#include "game/scene/art_sprites.h"
#include "game/scene/character_animations.h"
#include "game/scene/scene_assets.h"
#include "game/scene/ui_kit.h"
#include "game/world/start_fade.h"
#include "game/world/vegetation_generation.h"
#include "game/world/world_tuning.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Scene;

GameObject& Mountain(Scene& scene, int index, int cape, engine::Vec3 at) {
    GameObject& range = scene.Create("Mountain " + std::to_string(index));
    range.transform().SetPosition(at);
    range.transform().SetLocalScale({tuning::kMountainStretch, 1, 1});
    // Range 0 gets kMountain, range 1 one less and range 2 two less, so no two ranges share a
    // sorting order.
    Look(range, ArtSprite("mountain_" + std::to_string(index), cape), layer::kMountain - index);
    // The Shadow finds the range by this foot and takes the whole range with it.
    GameObject& foot = scene.Create("Foot", &range);
    foot.SetTag("Mountain");
    foot.transform().SetLocalPosition({0, -0.6f, 0});
    auto& box = foot.AddComponent<engine::BoxCollider>();
    // A trigger reports overlap without blocking what passes through it.
    box.isTrigger = true;
    box.size = {5, 0.4f};
    return range;
}

}  // namespace

Scenery BuildScenery(Scene& scene, int cape) {
    Scenery parts;
    // Braced initialisers run left to right, so the ranges are created in index order and
    // mountains[i] is range i.
    parts.mountains = {&Mountain(scene, 0, cape, {0, 0.3f, 9}),
                       &Mountain(scene, 1, cape, {0.4f, -0.3f, 8}),
                       &Mountain(scene, 2, cape, {-0.3f, -0.9f, 7})};

    GameObject& ledge = scene.Create("Ledge");
    ledge.SetTag("Terrain");
    ledge.transform().SetPosition({-1.1f, -1.4f, 0});
    Look(ledge, ArtSprite("otaku_platform", cape), layer::kPlatform - 1);
    auto& ground = ledge.AddComponent<engine::BoxCollider>();
    ground.size = {2.9f, 0.3f};
    // The top of the box has to match kLedgeTopY, from which the character's start height is
    // worked out: -1.4 + 0.12 + 0.3 / 2 = -1.13. If the ledge moves or the box is resized, that
    // constant must follow.
    ground.offset = {0, 0.12f};
    ground.sharedMaterial = std::make_shared<engine::PhysicsMaterial>();

    GameObject& tree = scene.Create("Tree", &ledge);
    // Relative to the ledge, which puts the tree at (-1.65, 0.25, 0.5) in the world.
    tree.transform().SetLocalPosition({-0.55f, 1.65f, 0.5f});
    Look(tree, ArtSprite("tree", cape), layer::kTree);
    tree.AddComponent<engine::Animator>().SetController(TreeAnimations(cape));
    GameObject& leaves = scene.Create("Leaves", &tree);
    leaves.transform().SetLocalPosition({0, 0.6f, -0.1f});
    Look(leaves, ArtSprite("leaves", cape), layer::kTree + 1);
    leaves.AddComponent<engine::Animator>().SetController(LeafAnimations(cape));

    // Every plant of the set, hidden until the first frame shows some of them along the
    // ledge in the cape's look.
    auto& plants = ledge.AddComponent<VegetationGeneration>();
    plants.minX = tuning::kLedgePlantMinX;
    plants.maxX = tuning::kLedgePlantMaxX;
    for (const std::string& drawing : VegetationSet()) {
        GameObject& plant = scene.Create(drawing, &ledge);
        plant.transform().SetLocalPosition({0, 0.45f, 0.2f});
        Look(plant, ArtSprite(drawing, cape), layer::kTree + 2);
        plant.SetActive(false);
        plants.vegetationSprites.emplace_back(&plant);
    }
    // These are plain pointers to objects made in the scene; the struct owns none of them.
    parts.plants = &plants;
    parts.tree = &tree;
    parts.leaves = &leaves;
    parts.ledge = &ledge;
    return parts;
}

}  // namespace game

namespace game {

void BuildStartCover(Scene& scene) {
    // Over every screen; it takes no touches, so the first taps already reach the menu.
    GameObject& screen = ui::Screen(scene, "StartCover", true, 90);
    auto& cover = ui::Picture(scene, "StartFade", screen, {ui::kCentre, {}, {1080, 3000}}, "",
                              tuning::kStartCoverColor);
    cover.gameObject().GetComponent<engine::UiElement>()->raycastTarget = false;
    // The fade runs as a component on the cover itself, so the caller gets nothing back to drive.
    cover.gameObject().AddComponent<StartFade>();
}

}  // namespace game
