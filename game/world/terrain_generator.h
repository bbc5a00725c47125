#pragma once

#include <array>

#include "engine/core/field_table.h"
#include "game/common/engine_types.h"
#include "game/common/partner.h"
#include "game/world/world_tuning.h"

namespace engine {
class BoxCollider;
class Camera;
class GameObject;
}  // namespace engine

namespace game {

class CharacterState;

// Which templates a platform may be drawn from: one uniform slot in [firstSlot, lastSlot]
// of the normal or the ice array.
struct PlatformPick {
    bool ice = false;
    int firstSlot = 0;
    int lastSlot = 0;
    friend bool operator==(const PlatformPick&, const PlatformPick&) = default;
};

// Builds the endless column: climbs ahead of the character and drops one platform per
// step, its kind drawn from odds that follow the score and the current pack of 50.
class TerrainGenerator : public engine::ComponentWithFields<TerrainGenerator> {
  public:
    static constexpr int kSlots = 5;
    static constexpr int kPackCount = 6;

    float platformSeparation = tuning::kPlatformSeparation;
    int distance = tuning::kLookAhead;  // how far ahead of the character the column stands
    std::array<ObjectRef, kSlots> normalPlatforms;
    std::array<ObjectRef, kSlots> icePlatforms;
    ObjectRef planetBg;
    ObjectRef snowParticle;
    ObjectRef stars;
    ObjectRef bgPos;

    // Named slot, filled by the scene builder: the main camera's fourth child, the backdrop
    // holder that takes the planets and the star-field blocks.
    ObjectRef backdropHolder;

    // Steps one platform up and creates it.
    void Generation();

    // The odds table: where a roll r in [0, 100) lands for a score and a pack (1 to 6).
    static PlatformPick Pick(int points, int pack, int roll);

    int Height() const { return height; }
    int PackSelector() const { return packSelector; }

    static constexpr auto Fields();
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    bool Dumped() const override { return true; }

  private:
    engine::GameObject* BackdropHolder() const;

    Partner<CharacterState> player = nullptr;
    int height = 0;
    int packSelector = 1;
};

// Removes a platform from the column. A character riding it (a child of the platform) is
// let go first, so it never leaves the scene with the platform.
void RemovePlatform(engine::GameObject& platform);

// Removes the star-field blocks the view has left behind, so that a long climb keeps only
// the few blocks around the view.
void RemovePassedStarFields(engine::Scene& scene, const engine::Camera& camera);

constexpr auto TerrainGenerator::Fields() {
    using C = TerrainGenerator;
    using engine::Field, engine::Reference, engine::Shown;
    return std::tuple{
        Field("platformSeparation", &C::platformSeparation),
        Field("distance", &C::distance),
        Reference("normalPlatforms", &C::normalPlatforms),
        Reference("icePlatforms", &C::icePlatforms),
        Reference("planetBg", &C::planetBg),
        Reference("snowParticle", &C::snowParticle),
        Reference("stars", &C::stars),
        Reference("bgPos", &C::bgPos),
        Reference("backdropHolder", &C::backdropHolder),
        Shown("height", &C::height),
        Shown("packSelector", &C::packSelector),
    };
}

// The sensor of a star-field block (the box collider on its first child); reported and
// null when the block has none.
engine::BoxCollider* StarFieldSensor(const engine::GameObject& block);

}  // namespace game
