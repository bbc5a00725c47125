/*
 * Builds the column of platforms and extends the star field along with it. Update calls Generation
 * while the character is within distance of the generator, and each call moves the generator up by
 * platformSeparation, which widens the gap until building pauses. Pick turns the score, the pack
 * and a roll into a range of template slots, from which Generation copies one. The climb also
 * carries the generator's trigger into the star-field sensors, where OnTriggerEnter adds the next
 * block and clears those left behind.
 */
#include "game/world/terrain_generator.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "game/common/character_state.h"
#include "game/common/named_slot.h"
#include "game/world/world_tuning.h"

namespace game {
static_assert(tuning::kPacks.size() == TerrainGenerator::kPackCount, "one odds row per pack");

PlatformPick TerrainGenerator::Pick(int points, int pack, int roll) {
    if (points <= tuning::kOpeningBandTop) {
        if (roll < tuning::kOpeningSlot3Floor) return {false, 1, 2};
        return {false, 3, 3};
    }
    // An unknown pack counts as the first, which keeps the index below inside the table.
    if (pack < 1 || pack > kPackCount) pack = 1;
    // A roll of 50 in pack 1 gives normal slots 0 to 2 at 1000 points, but ice slot 3 at 1001,
    // where the high row's groupMax of 20 applies.
    const tuning::PackOdds& odds = points > tuning::kHighBandFloor && pack == 1
                                       ? tuning::kHighFirstPack
                                       : tuning::kPacks[static_cast<size_t>(pack - 1)];
    // Both limits are inclusive. With limits of 60 and 80, rolls 0 to 60 take the group, 61 to 80
    // slot 3 and 81 to 99 slot 4.
    if (roll <= odds.groupMax) return {odds.ice, 0, 2};
    if (roll <= odds.slot3Max) return {odds.ice, 3, 3};
    return {odds.ice, 4, 4};
}

void TerrainGenerator::Start() {
    engine::GameObject* playerObject = scene().FindWithTag("Player");
    player = playerObject ? playerObject->GetComponent<CharacterState>() : nullptr;
    if (!player) engine::LogWarning("TerrainGenerator: no PlayerController tagged \"Player\"");
    packSelector = 1;
}

void TerrainGenerator::Update() {
    if (!player || player->inMenu) return;
    float gap = engine::PlanarDistance(transform().position(), player->transform().position());
    // One platform a frame at most, so a gap that shrinks by several steps is made up over several
    // frames.
    if (gap <= static_cast<float>(distance)) Generation();
}

engine::GameObject* TerrainGenerator::BackdropHolder() const {
    return SlotObject(backdropHolder, "TerrainGenerator", "backdrop holder");
}

engine::BoxCollider* StarFieldSensor(const engine::GameObject& block) {
    // A star-field block's sensor is its first child, as the template is built, and each
    // copy is a fresh tree with no slot of its own.
    engine::GameObject* first =
        block.transform().childCount() > 0 ? block.transform().GetChild(0) : nullptr;
    engine::BoxCollider* sensor = first ? first->GetComponent<engine::BoxCollider>() : nullptr;
    if (!sensor)
        engine::LogWarning("TerrainGenerator: the star field '" + block.name() +
                           "' has no sensor in its first child");
    return sensor;
}

void TerrainGenerator::Generation() {
    engine::Random& random = scene().random();
    const int points = player ? player->points : 0;

    // Tested before this step is counted: height reaches 100 after 50 platforms, so the 51st call
    // draws the new pack. The draw may repeat the pack just finished.
    if (height > tuning::kPackLength - 1) {
        packSelector = random.Range(1, kPackCount + 1);
        height = 0;
        if (random.Range(0, 11) >= tuning::kPlanetMinRoll) {
            if (planetBg && bgPos) {
                engine::Vec3 anchor = bgPos->transform().position();
                scene().Instantiate(
                    *planetBg, {anchor.x, anchor.y + tuning::kPlanetRise, tuning::kBackdropDepth},
                    BackdropHolder());
            } else {
                engine::LogWarning("TerrainGenerator: planetBg or bgPos is not set");
            }
        }
    }

    // Set at every step, not just at a new pack, because the score can pass 1000 in the middle of
    // the first pack. The condition has to follow the icy rows of the odds table.
    if (snowParticle)
        snowParticle->SetActive(packSelector == 6 ||
                                (points > tuning::kHighBandFloor && packSelector == 1));

    engine::Vec3 position = transform().position();
    position = {random.Range(tuning::kColumnLeft, tuning::kColumnRight),
                position.y + platformSeparation, 0};
    transform().SetPosition(position);

    PlatformPick pick = Pick(points, packSelector, random.Range(0, 100));
    // A single-slot pick takes no number from the shared random stream. An extra draw here would
    // shift every later one and change the column a seed gives.
    int slot = pick.firstSlot == pick.lastSlot ? pick.firstSlot
                                               : random.Range(pick.firstSlot, pick.lastSlot + 1);
    const ObjectRef& original =
        (pick.ice ? icePlatforms : normalPlatforms)[static_cast<size_t>(slot)];
    // An empty slot leaves a hole in the column: the generator has already climbed, and the step
    // still counts towards the pack.
    if (original)
        scene().Instantiate(*original, position);
    else
        engine::LogWarning(std::string("TerrainGenerator: ") + (pick.ice ? "ice" : "normal") +
                           " platform slot " + std::to_string(slot) + " is not set");

    height += tuning::kHeightStep;
}

void TerrainGenerator::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Stars")) return;
    if (stars) {
        engine::Camera* camera = engine::Camera::main(scene());
        float cameraY = camera ? camera->transform().position().y : 0;
        // With the generator at 30 and the camera at 20 this gives 30 + 20 - 18 = 32, which is
        // then added to the holder's height.
        float y = transform().position().y + tuning::kStarFieldRise -
                  tuning::kStarFieldParallax * cameraY;
        engine::GameObject* holder = BackdropHolder();
        float holderY = holder ? holder->transform().position().y : 0;
        engine::GameObject& block =
            scene().Instantiate(*stars, {0, holderY + y, tuning::kBackdropDepth}, holder);
        // The new block's sensor has to be on, because meeting it is what adds the block after
        // this one.
        if (engine::BoxCollider* sensor = StarFieldSensor(block)) sensor->SetEnabled(true);
        if (camera) RemovePassedStarFields(scene(), *camera);
    } else {
        engine::LogWarning("TerrainGenerator: stars is not set");
    }
    // A touched sensor is spent, so it cannot add a second block.
    other.SetEnabled(false);
}

namespace {

// The highest point a star-field block draws, or nothing when it draws nothing.
std::optional<float> StarFieldTop(const engine::GameObject& block) {
    std::optional<float> top;
    for (int i = 0; i < block.transform().childCount(); ++i) {
        const auto* look = block.transform().GetChild(i)->GetComponent<engine::SpriteRenderer>();
        if (!look || !look->sprite) continue;
        // The position is taken as the drawing's centre: at 10, with a height of 4 and a scale of
        // 2, the top is 14.
        const float y = look->transform().position().y +
                        look->sprite->size.y * look->transform().lossyScale().y / 2;
        top = top ? std::max(*top, y) : y;
    }
    return top;
}

}  // namespace

void RemovePassedStarFields(engine::Scene& scene, const engine::Camera& camera) {
    // Blocks only ever pass downward: the chain climbs, and the view never goes back down
    // during a run. A block wholly below the view by a margin is gone for good.
    const float viewBottom = camera.transform().position().y - camera.orthographicSize;
    for (engine::GameObject* sensor : scene.FindAllWithTag("Stars")) {
        engine::GameObject* block = sensor->transform().parent();
        if (!block) continue;
        const std::optional<float> top = StarFieldTop(*block);
        // A block that draws nothing has no top and is kept. With the view's bottom at 15, a block
        // goes once its top is below 10.
        if (top && *top < viewBottom - tuning::kStarFieldGoneBelowView) scene.Remove(*block);
    }
}

void RemovePlatform(engine::GameObject& platform) {
    for (engine::GameObject* rider : platform.scene().FindAllWithTag("Player"))
        if (rider->transform().IsChildOf(platform)) rider->transform().DetachFromParent();
    platform.scene().Remove(platform);
}

}  // namespace game
