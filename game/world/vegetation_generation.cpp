#include "game/world/vegetation_generation.h"

#include <bit>
#include <cstdint>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "game/common/character_state.h"
#include "game/world/sprite_selector.h"

namespace game {

namespace {

// The plants draw from a stream of their own, split off the game's seeded generator
// without advancing it: a seed climbs the same column, with the same stars and planets,
// whether or not the platforms carry plants. The carrier's place tells apart carriers that
// start while the game's generator stands still; it is game state, so a replay, which may
// make objects of its own, dresses every platform as the run it plays back did.
engine::Random PlantChances(const engine::GameObject& carrier) {
    engine::Random split = carrier.scene().random();
    const engine::Vec3 at = carrier.transform().position();
    const uint64_t place =
        (uint64_t{std::bit_cast<uint32_t>(at.x)} << 32) | std::bit_cast<uint32_t>(at.y);
    return engine::Random((uint64_t{split.NextUint()} << 32) ^ place);
}

}  // namespace

std::string_view VegetationName(std::string_view spriteName) {
    return spriteName.substr(0, spriteName.find('@'));
}

void VegetationGeneration::Start() {
    player = FindCharacter(scene());
    spriteSelector = scene().FindObjectOfType<SpriteSelector>();

    engine::Random random = PlantChances(gameObject());
    const int count = static_cast<int>(vegetationSprites.size());
    shownCount = random.Range(0, count + 1);
    for (int i = 0; i < shownCount; ++i) {
        const ObjectRef& plant = vegetationSprites[static_cast<size_t>(i)];
        // Drawn even for a plant the scene lost, so the others keep their places.
        const float x = random.Range(minX, maxX);
        if (!plant) continue;
        plant->SetActive(true);
        engine::Vec3 at = plant->transform().localPosition();
        plant->transform().SetLocalPosition({x, at.y, at.z});
    }

    if (!player || !spriteSelector) {
        engine::LogWarning("VegetationGeneration: no " +
                           std::string(player ? "SpriteSelector" : "PlayerController") +
                           " in the scene; the plants of " + gameObject().name() +
                           " keep their look");
        return;
    }
    vegetationCape = WorldCape(*player);
    ChangeVegetation(vegetationSprites,
                     spriteSelector->vegetationSprites[static_cast<size_t>(vegetationCape)]);
}

void VegetationGeneration::ChangeVegetation(const std::vector<ObjectRef>& sprites,
                                            const std::vector<SpriteRef>& spriteSelectorSprite) {
    for (const ObjectRef& object : sprites) {
        auto* look = object ? object->GetComponent<engine::SpriteRenderer>() : nullptr;
        if (!look) continue;
        for (const SpriteRef& sprite : spriteSelectorSprite) {
            if (!sprite || !look->sprite) continue;
            if (VegetationName(look->sprite->name) == VegetationName(sprite->name))
                look->sprite = sprite;
        }
    }
}

}  // namespace game
