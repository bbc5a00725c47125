#include "app/dump_world.h"

#include <string>

#include "app/dump_scenery.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/animation_set.h"
#include "engine/render/animator.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "game/persistence/generic_save.h"
#include "game/world/sprite_selector.h"
#include "game/world/terrain_generator.h"

namespace app {
namespace {

using nlohmann::json;

// The sprite name a target shows; null when the scene left it out or it has no look.
json SpriteOf(const engine::GameObject* object) {
    const auto* look = object ? object->GetComponent<engine::SpriteRenderer>() : nullptr;
    if (!look || !look->sprite) return nullptr;
    return look->sprite->name;
}

json SetOf(const engine::GameObject* object) {
    const auto* animator = object ? object->GetComponent<engine::Animator>() : nullptr;
    if (!animator || !animator->controller()) return nullptr;
    return animator->controller()->name;
}

template <class Objects>
json Sprites(const Objects& objects) {
    json names = json::array();
    for (const auto& object : objects) names.push_back(SpriteOf(object.get()));
    return names;
}

}  // namespace

void DumpWorld(engine::Scene& scene, json& section) {
    section = json::object();
    const auto* save = scene.FindObjectOfType<game::GenericSave>();
    section["sky"] = save && save->bg && save->bg->sprite ? json(save->bg->sprite->name) : json();
    section["scenery"] = DumpScenery(scene);

    const auto* selector = scene.FindObjectOfType<game::SpriteSelector>();
    if (!selector) {
        section["spriteSelector"] = nullptr;
        return;
    }
    json targets = {
        {"startPlat", Sprites(selector->startPlat)},
        {"mountains", Sprites(selector->mountains)},
        {"otakuTree", SpriteOf(selector->otakuTree.get())},
        {"otakuTreeAnimations", SetOf(selector->otakuTree.get())},
        {"leafObject", SpriteOf(selector->leafObject.get())},
        {"leafObjectAnimations", SetOf(selector->leafObject.get())},
        {"otakuPlatform", SpriteOf(selector->otakuPlatform.get())},
        {"planetScene", SpriteOf(selector->planetScene.get())},
    };
    if (const auto* terrain = selector->GetComponent<game::TerrainGenerator>()) {
        targets["normalPlatforms"] = Sprites(terrain->normalPlatforms);
        targets["icePlatforms"] = Sprites(terrain->icePlatforms);
    }
    section["spriteSelector"] = {{"lastSwap", selector->lastSwap}, {"targets", std::move(targets)}};
}

}  // namespace app
