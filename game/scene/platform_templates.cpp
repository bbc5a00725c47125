#include "game/scene/platform_templates.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_material.h"
#include "engine/render/animator.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "game/common/cape.h"
#include "game/player/player_tuning.h"
#include "game/scene/art_catalog.h"
#include "game/scene/art_sprites.h"
#include "game/scene/character_animations.h"
#include "game/scene/scene_assets.h"
#include "game/scene/scene_tuning.h"
#include "game/world/broken_platform.h"
#include "game/world/mobile_platform.h"
#include "game/world/planets.h"
#include "game/world/star.h"
#include "game/world/star_generator.h"
#include "game/world/terrain_generator.h"
#include "game/world/vegetation_generation.h"
#include "game/world/world_tuning.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Scene;

std::shared_ptr<engine::PhysicsMaterial> Material(const char* name, float friction) {
    auto material = std::make_shared<engine::PhysicsMaterial>();
    material->name = name;
    material->friction = friction;
    return material;
}

// The walkable top is the top edge of the drawing; the decorations below it do not block.
engine::BoxCollider& Surface(GameObject& platform,
                             const std::shared_ptr<engine::PhysicsMaterial>& material) {
    auto& box = platform.AddComponent<engine::BoxCollider>();
    box.size = {tuning::kPlatformWidth - 0.06f, 0.2f};
    box.offset = {0, tuning::kPlatformHeight / 2 - 0.1f};
    box.sharedMaterial = material;
    box.oneWay = true;
    return box;
}

// The holder's first child; its two children are the star's glow and its pickup effect.
GameObject& AddHiddenStar(Scene& scene, GameObject& holder) {
    GameObject& star = scene.Create("Star", &holder);
    star.transform().SetLocalPosition({0, 0.75f, 0});
    Look(star, ArtSprite("star"), layer::kStar);
    auto& touch = star.AddComponent<engine::BoxCollider>();
    touch.isTrigger = true;
    touch.size = {0.4f, 0.4f};
    auto& collectible = star.AddComponent<Star>();
    collectible.attractDistance = tuning::kStarAttractDistance;
    collectible.attractSpeed = tuning::kStarAttractSpeed;
    collectible.lightIntensity = tuning::kCarriedLight;
    collectible.worldLight = tuning::kWorldLight;
    collectible.pickupEffectTime = tuning::kStarPickupEffectSeconds;
    GameObject& glow = scene.Create("Glow", &star);
    Look(glow, ArtSprite("star_glow"), layer::kStar - 1).color = {1, 1, 1, 0.8f};
    GameObject& pickup = scene.Create("Pickup", &star);
    auto& sparks = Burst(pickup, "sparkle", 14, 0.45f, {1, 0.92f, 0.6f, 1});
    sparks.playOnAwake = false;
    sparks.stopActionRemove = false;
    sparks.startSpeedMin = 1;
    sparks.startSpeedMax = 2.5f;
    pickup.SetActive(false);
    star.SetActive(false);
    collectible.glow = &glow;
    collectible.pickup = &pickup;
    return star;
}

// Two plants of the set on a plain platform, a different pair for each slot; each copy
// shows none, one or both of them somewhere along its top.
void AddPlants(Scene& scene, GameObject& platform, int slot, int cape) {
    const std::vector<std::string> set = VegetationSet();
    auto& plants = platform.AddComponent<VegetationGeneration>();
    plants.minX = -tuning::kPlatformPlantHalfSpan;
    plants.maxX = tuning::kPlatformPlantHalfSpan;
    for (size_t k : {static_cast<size_t>(slot), static_cast<size_t>(slot) + 2}) {
        const std::string& drawing = set[k % set.size()];
        GameObject& plant = scene.Create(drawing, &platform);
        SpriteRef look = ArtSprite(drawing, cape);
        // Rooted in the top edge, drawn over the rock.
        const float rooted =
            tuning::kPlatformHeight / 2 + look->size.y / 2 - tuning::kPlantRootDepth;
        plant.transform().SetLocalPosition({0, rooted, 0});
        Look(plant, look, layer::kPlatform + 1);
        plant.SetActive(false);
        plants.vegetationSprites.emplace_back(&plant);
    }
}

GameObject& PlatformTemplate(Scene& scene, int slot, bool ice, int cape,
                             const std::shared_ptr<engine::PhysicsMaterial>& material) {
    std::string name = (ice ? "Ice Platform " : "Platform ") + std::to_string(slot);
    GameObject& platform = scene.CreateTemplate(name);
    platform.SetTag("Terrain");
    std::string drawing = (ice ? "platform_ice_" : "platform_") + std::to_string(slot);
    Look(platform, ArtSprite(drawing, cape), layer::kPlatform);
    Surface(platform, material);
    if (slot <= 2) {
        platform.AddComponent<StarGenerator>().star = &AddHiddenStar(scene, platform);
        if (!ice) AddPlants(scene, platform, slot, cape);
    } else if (slot == 3) {
        auto& crack = platform.AddComponent<engine::AudioSource>();
        crack.clip = Clip(scene, "platform_crack");
        platform.AddComponent<engine::Animator>().SetController(BreakAnimations(cape));
        auto& breaking = platform.AddComponent<BrokenPlatform>();
        for (int c = 0; c < kCapeCount; ++c)
            breaking.animations[static_cast<size_t>(c)] = BreakAnimations(c);
    } else {
        // A taller area than the surface: stepping or jumping off leaves it.
        auto& area = platform.AddComponent<engine::BoxCollider>();
        area.isTrigger = true;
        area.size = {tuning::kPlatformWidth + 0.1f, 0.8f};
        area.offset = {0, 0.4f};
        auto& mobile = platform.AddComponent<MobilePlatform>();
        mobile.bound = tuning::kMobileBound;
        mobile.wakeDistance = tuning::kMobileWakeDistance;
    }
    return platform;
}

}  // namespace

PlatformTemplates BuildPlatformTemplates(Scene& scene, int cape) {
    auto rock = Material("Rock", 0.4f);
    auto ice = Material("Ice", 0);
    PlatformTemplates templates;
    for (int slot = 0; slot < 5; ++slot) {
        templates.normal[static_cast<size_t>(slot)] =
            &PlatformTemplate(scene, slot, false, cape, rock);
        templates.ice[static_cast<size_t>(slot)] = &PlatformTemplate(scene, slot, true, cape, ice);
    }
    return templates;
}

StartingPlatforms BuildStartingPlatforms(Scene& scene, int cape) {
    auto rock = Material("Rock", 0.4f);
    auto make = [&](const char* name, engine::Vec3 at) {
        GameObject& platform = scene.Create(name);
        platform.SetTag("Terrain");
        platform.transform().SetPosition(at);
        // Invisible until the run start fades them in (alpha climbs past 1 to 3).
        Look(platform, ArtSprite("platform_1", cape), layer::kPlatform).color = {1, 1, 1, 0};
        Surface(platform, rock);
        return &platform;
    };
    return {make("Start Platform 1", {0.3f, tuning::kFirstPlatformY, 0}),
            make("Start Platform 2", {-0.9f, tuning::kSecondPlatformY, 0})};
}

PlanetTemplate BuildPlanetTemplate(Scene& scene, int cape) {
    GameObject& planet = scene.CreateTemplate("Planet");
    planet.AddComponent<Planets>();
    // Drawn at one unit; the planet's own scale of 0.1 to 0.35 then gives 0.4 to 1.4.
    GameObject& look = scene.Create("Look", &planet);
    look.transform().SetLocalScale({4, 4, 1});
    Look(look, ArtSprite("planet", cape), layer::kPlanet);
    return {&planet, &look};
}

GameObject* BuildStarFieldTemplate(Scene& scene) {
    GameObject& field = scene.CreateTemplate("Star Field");
    SpriteRef drawing = ArtSprite("star_field");
    // Two tiles of the drawing, one above the other: a block is taller than the view of any
    // screen, so the block above and the one below it always cover the view between them.
    const float tile = drawing->size.y;
    const float block = 2 * tile;

    // The generator climbs into a sensor from below, so the chain fires as its trigger first
    // touches the sensor's lower edge, its centre half its own height below that edge. The
    // next block goes kStarFieldRise above the generator in the backdrop holder's frame,
    // and the holder (which rests where the camera starts) stands above the generator's
    // frame by the part of the camera's start it does not follow. With the lower edge here
    // the next block stands one block above this one, overlapping it a little: a fast
    // climb meets the sensor a little late, and that must not leave a sliver of sky.
    const float meetBelow = tuning::kGeneratorSensorSize / 2;
    const float holderLead = (1 - tuning::kStarFieldParallax) * tuning::kCameraStartY;
    const float nextBlockAbove = tuning::kStarFieldRise + holderLead - meetBelow;
    const float lowerEdge = block - tuning::kStarFieldOverlap - nextBlockAbove;
    GameObject& sensor = scene.Create("Sensor", &field);
    sensor.SetTag("Stars");
    sensor.transform().SetLocalPosition({0, lowerEdge + tuning::kStarFieldSensorHeight / 2, 0});
    auto& box = sensor.AddComponent<engine::BoxCollider>();
    box.isTrigger = true;
    box.size = {tuning::kStarFieldSensorWidth, tuning::kStarFieldSensorHeight};
    box.enabled = false;

    for (float y : {-tile / 2, tile / 2}) {
        GameObject& stars = scene.Create(y < 0 ? "Lower Tile" : "Upper Tile", &field);
        stars.transform().SetLocalPosition({0, y, 0});
        Look(stars, drawing, layer::kStarField).color = {1, 1, 1, 0.85f};
    }
    return &field;
}

}  // namespace game
