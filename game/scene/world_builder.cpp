/*
 * Assembles the playable world: camera with its backdrop, player, lights, starting platforms,
 * scenery, terrain generator and the shadow. BuildWorld runs the steps in an order that matters,
 * because later ones use what earlier ones leave in `parts` or return. The camera step supplies
 * the snow and backdrop holder that the generator takes, the player step the controller that
 * receives the world light, and the platforms and scenery go to the generator's sprite selector.
 * Objects are wired by plain pointers into the scene, so the components rely on those objects
 * staying alive.
 */
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_material.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "game/common/cape.h"
#include "game/menus/menu_manager.h"
#include "game/player/camera_controller.h"
#include "game/player/player_controller.h"
#include "game/player/player_tuning.h"
#include "game/scene/art_catalog.h"
#include "game/scene/art_sprites.h"
#include "game/scene/character_animations.h"
#include "game/scene/platform_templates.h"
#include "game/scene/scene_assets.h"
#include "game/scene/scene_parts.h"
#include "game/scene/scene_tuning.h"
#include "game/scene/scenery_builder.h"
#include "game/world/parallax.h"
#include "game/world/shadow.h"
#include "game/world/sprite_selector.h"
#include "game/world/terrain_generator.h"
#include "game/world/vegetation_generation.h"
#include "game/world/world_tuning.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Scene;

// The objects made here are children of the camera and travel with it. The sky, the snow, the
// backdrop holder and the camera itself go into `parts`, which must be filled before
// BuildGenerator reads it.
GameObject& BuildCamera(Scene& scene, SceneParts& parts) {
    GameObject& camera = scene.Create("Main Camera");
    camera.transform().SetPosition({0, tuning::kCameraStartY, tuning::kCameraDepth});
    auto& view = camera.AddComponent<engine::Camera>();
    view.background = {0.03f, 0.04f, 0.10f, 1};
    camera.AddComponent<CameraController>();
    auto& music = camera.AddComponent<engine::AudioSource>();
    music.clip = Clip(scene, "music");
    music.loop = true;
    music.playOnAwake = true;

    GameObject& sky = scene.Create("Sky", &camera);
    sky.SetLayer(scene.LayerFromName("BG"));
    sky.transform().SetLocalPosition({0, 0, 20});
    sky.transform().SetLocalScale({1.15f, 1.15f, 1});
    Look(sky, ArtSprite("sky", 0), layer::kSky);
    parts.sky = &sky;

    GameObject& snow = scene.Create("Snow", &camera);
    snow.transform().SetLocalPosition({0, 5, 0});
    // The emitter sits 5 above the camera's centre and the directions spread 20 degrees to either
    // side of 270, straight down. At 14 flakes a second living 7 seconds, about 98 are in the air
    // at once, which fits under the limit of 128; raising the rate or the lifetime means raising
    // the limit too.
    Emitter(snow,
            {.drawing = "snowflake",
             .rate = 14,
             .lifetime = 7,
             .shape = {6, 0.2f},
             .directionMin = 250,
             .directionMax = 290,
             .speedMin = 0.5f,
             .speedMax = 1.1f,
             .startSize = 0.12f,
             .endSize = 0.08f,
             .startColor = {1, 1, 1, 0.9f},
             .endColor = {1, 1, 1, 0.2f},
             .additive = false,
             .maxParticles = 128},
            layer::kEffect);
    // Built hidden, then handed to the terrain generator as its snowParticle through `parts`.
    snow.SetActive(false);
    parts.snow = &snow;

    scene.Create("Foreground", &camera);

    // The backdrop holder drifts at nine tenths of the camera: far away, but not fixed. The
    // generator places the star-field blocks in its frame, taking out the same fraction.
    GameObject& backdrop = scene.Create("Backdrop", &camera);
    backdrop.AddComponent<Parallax>().parallaxEffect = tuning::kStarFieldParallax;
    parts.backdrop = &backdrop;
    parts.camera = &camera;
    return camera;
}

// Puts the character together and fills its controller with the components, sounds and drawings it
// works with. The controller is added after the sound sources and the light because it keeps
// pointers to them.
GameObject& BuildPlayer(Scene& scene, SceneParts& parts) {
    GameObject& player = scene.Create("Player");
    player.SetTag("Player");
    player.SetLayer(scene.LayerFromName("Player"));
    player.transform().SetPosition({tuning::kPlayerStartX, tuning::kPlayerStartY, 0});
    // This setting belongs to the scene's input system and not to the player object, so it holds
    // for other readers of the key axes as well.
    scene.System<engine::Input>().SetKeyAxisResponse(tuning::kKeyAxisRiseSeconds,
                                                     tuning::kKeyAxisFallSeconds);
    auto& body = player.AddComponent<engine::Rigidbody>();
    body.mass = tuning::kPlayerMass;
    body.gravityScale = tuning::kGravityScale;
    // Keeps the box upright; otherwise a landing on a platform's edge could tip the character
    // over.
    body.freezeRotation = true;
    auto& box = player.AddComponent<engine::BoxCollider>();
    box.size = {tuning::kPlayerWidth, tuning::kPlayerHeight};
    box.sharedMaterial = std::make_shared<engine::PhysicsMaterial>();
    box.sharedMaterial->name = "Character";
    Look(player, ArtSprite("character_idle", 0), layer::kPlayer);
    auto& animator = player.AddComponent<engine::Animator>();
    // The pickups' source stands apart, on the object the effects slider reaches; the
    // character's own source is its voice, the one the save's volume reaches.
    auto& effects = scene.Create("Audio Manager").AddComponent<engine::AudioSource>();
    auto& voice = player.AddComponent<engine::AudioSource>();
    auto& light = player.AddComponent<engine::Light>();
    light.kind = engine::Light::kPoint;
    light.intensity = tuning::kCarriedLight;
    light.range = tuning::kCarriedLightRange;
    light.color = {1, 0.95f, 0.85f, 1};

    auto& pc = player.AddComponent<PlayerController>();
    pc.jumpSpeed = tuning::kJumpSpeed;
    pc.myAudio = &effects;
    pc.playerAudio = &voice;
    pc.playerLight = &light;
    pc.jumpAudio = Clip(scene, "jump");
    pc.parryAudio = Clip(scene, "perfect_jump");
    pc.kennenBoostAudio = Clip(scene, "thunder_jump");
    pc.journeyAudio1 = Clip(scene, "boost_start");
    pc.journeyAudio2 = Clip(scene, "boost_launch");
    pc.hollowAudio = Clip(scene, "rescue");
    pc.thunderTouchSound = Clip(scene, "orb_pickup");
    pc.bowls = {Clip(scene, "star_chime_1"), Clip(scene, "star_chime_2"),
                Clip(scene, "star_chime_3")};
    // Both tables are indexed by cape number, so a look and its animations have to stay under the
    // same index.
    for (int cape = 0; cape < kCapeCount; ++cape) {
        pc.capeLooks[static_cast<size_t>(cape)] = ArtSprite("character_idle", cape);
        pc.capeAnimators[static_cast<size_t>(cape)] = CharacterAnimations(cape);
    }
    // Has to come after the loop, which fills the slot read here.
    animator.SetController(pc.capeAnimators[Cape::nimbus]);
    // The picture's number is its place in the table: slot 0 holds icon_orb_0 and slot 3 holds
    // icon_orb_3.
    for (int i = 0; i < 4; ++i)
        pc.kennenCounter[static_cast<size_t>(i)] = ArtSprite("icon_orb_" + std::to_string(i));

    GameObject& aura = scene.Create("KirbyAura", &player);
    // A child of the player, so it follows the character. It is both inactive and not set to play
    // on waking, so whoever shows it has to start the emission too. Running, it holds about 16
    // sparkles: 18 a second for 0.9 seconds.
    Emitter(aura,
            {.drawing = "sparkle",
             .rate = 18,
             .lifetime = 0.9f,
             .shape = {1.2f, 1.4f},
             .speedMin = 0.1f,
             .speedMax = 0.4f,
             .startColor = {1, 0.7f, 0.9f, 0.9f},
             .endColor = {1, 0.7f, 0.9f, 0},
             .playOnAwake = false},
            layer::kEffect);
    aura.SetActive(false);
    pc.kirbyParticle = &aura;

    BuildEffectTemplates(scene, pc);
    parts.player = &player;
    parts.playerController = &pc;
    return player;
}

// The world light is created apart from the player, and the controller gets a pointer to it; the
// player must therefore be built first.
void BuildLights(Scene& scene, PlayerController& pc) {
    GameObject& sun = scene.Create("Directional Light");
    auto& world = sun.AddComponent<engine::Light>();
    world.kind = engine::Light::kWorld;
    world.intensity = tuning::kWorldLight;
    pc.dirLight = &world;
}

// Every cape's world: the swapper on the generator holds all six sets and dresses the
// templates and the fixed scenery in the equipped one.
void BuildSpriteSelector(GameObject& generator, const PlanetTemplate& planet,
                         const StartingPlatforms& start, const Scenery& scenery) {
    auto& selector = generator.AddComponent<SpriteSelector>();
    // Keeps the order of the names, so entry 2 of a list is the same item in each cape's set and
    // just its picture differs. Reordering a name list moves the entry for all the capes together.
    auto drawings = [](const std::vector<std::string>& names, int cape) {
        SpriteSelector::Sprites sprites;
        for (const std::string& name : names) sprites.push_back(ArtSprite(name, cape));
        return sprites;
    };
    for (int cape = 0; cape < kCapeCount; ++cape) {
        const auto c = static_cast<size_t>(cape);
        selector.platformSprites[c] = drawings(PlatformSet(), cape);
        selector.mountainSprites[c] = drawings(MountainSet(), cape);
        selector.vegetationSprites[c] = drawings(VegetationSet(), cape);
        selector.planets[c] = ArtSprite("planet", cape);
        selector.trees[c] = ArtSprite("tree", cape);
        selector.leafs[c] = ArtSprite("leaves", cape);
        selector.otakuPlats[c] = ArtSprite("otaku_platform", cape);
        selector.animatorsTree[c] = TreeAnimations(cape);
        selector.animatorsLeafs[c] = LeafAnimations(cape);
    }
    // From here on the selector gets the objects to be dressed, where the loop above gave it the
    // pictures. They are pointers to the things already standing in the scene, so the platforms
    // and scenery must be built beforehand.
    selector.planetScene = planet.look;
    selector.startPlat = {start.first, start.second};
    for (GameObject* range : scenery.mountains) selector.mountains.emplace_back(range);
    selector.otakuTree = scenery.tree;
    selector.leafObject = scenery.leaves;
    selector.otakuPlatform = scenery.ledge;
    selector.startVegetation = {scenery.plants};
}

// Needs the snow, camera and backdrop holder in `parts`, and the finished starting platforms and
// scenery. The templates are built in the look of cape 0, and the selector added here carries the
// sets for the others.
void BuildGenerator(Scene& scene, const SceneParts& parts, const StartingPlatforms& start,
                    const Scenery& scenery) {
    GameObject& generator = scene.Create("Terrain Generator");
    generator.transform().SetPosition({0, tuning::kSecondPlatformY, 0});
    auto& sensor = generator.AddComponent<engine::BoxCollider>();
    // A trigger reports what enters it without blocking it, so the sensor does not stand in the
    // player's way.
    sensor.isTrigger = true;
    sensor.size = {tuning::kGeneratorSensorSize, tuning::kGeneratorSensorSize};
    auto& terrain = generator.AddComponent<TerrainGenerator>();
    terrain.platformSeparation = tuning::kPlatformSeparation;
    terrain.distance = tuning::kLookAhead;
    PlatformTemplates templates = BuildPlatformTemplates(scene, 0);
    // Normal and ice templates are copied slot by slot, so slot i of one table goes with slot i of
    // the other; both template sets must hold kSlots entries.
    for (int i = 0; i < TerrainGenerator::kSlots; ++i) {
        terrain.normalPlatforms[static_cast<size_t>(i)] = templates.normal[static_cast<size_t>(i)];
        terrain.icePlatforms[static_cast<size_t>(i)] = templates.ice[static_cast<size_t>(i)];
    }
    PlanetTemplate planet = BuildPlanetTemplate(scene, 0);
    terrain.planetBg = planet.planet;
    // Comes after the planet template because the selector keeps a pointer to that template's
    // look.
    BuildSpriteSelector(generator, planet, start, scenery);
    terrain.stars = BuildStarFieldTemplate(scene);
    terrain.snowParticle = parts.snow;
    terrain.bgPos = parts.camera;
    terrain.backdropHolder = parts.backdrop;
    // The first star-field block of the chain, its sensor live.
    GameObject& first =
        scene.Instantiate(*terrain.stars, {0, tuning::kCameraStartY, 15}, parts.backdrop);
    // The sensor is switched on for this copy alone; the template it was made from is left as it
    // was built.
    if (engine::BoxCollider* firstSensor = StarFieldSensor(first)) firstSensor->enabled = true;
}

// Builds the shadow with its trigger, hum and glow, and copies its speeds and distances from the
// tuning constants. Change the pace there rather than here.
GameObject& BuildShadow(Scene& scene) {
    GameObject& shadow = scene.Create("Shadow");
    shadow.transform().SetPosition({0, tuning::kShadowStartY, -1});
    auto& mouth = shadow.AddComponent<engine::BoxCollider>();
    mouth.isTrigger = true;
    mouth.size = {14, 4};
    // The box is 4 high with its centre at 0.6, so it reaches from -1.4 to 2.6 in the shadow's own
    // units. The glow below is placed at 2.6, on that upper edge; move one and the other should
    // follow.
    mouth.offset = {0, 0.6f};
    Look(shadow, ArtSprite("shadow"), layer::kShadow).transform().SetLocalScale({1.2f, 1.4f, 1});
    auto& hum = shadow.AddComponent<engine::AudioSource>();
    hum.volume = 1;
    hum.clip = Clip(scene, "shadow_rumble");
    auto& component = shadow.AddComponent<Shadow>();
    component.shadowSpeed = tuning::kShadowStartSpeed;
    component.farDistance = tuning::kShadowFarDistance;
    component.farSpeed = tuning::kShadowFarSpeed;
    component.nearSpeed = tuning::kShadowNearSpeed;
    component.nearSpeedHigh = tuning::kShadowNearSpeedHigh;
    component.highScore = tuning::kShadowHighScore;
    component.menuGap = tuning::kShadowMenuGap;
    GameObject& glow = scene.Create("Shadow Glow", &shadow);
    glow.transform().SetLocalPosition({0, 2.6f, 0});
    // Dust drifts up within 10 degrees of vertical, 0.44 to 1.32 units over its 2.2 seconds. It is
    // sorted one step above the shadow's picture so that it is not hidden behind it.
    Emitter(glow,
            {.drawing = "dust",
             .rate = 10,
             .lifetime = 2.2f,
             .shape = {6, 0.3f},
             .directionMin = 80,
             .directionMax = 100,
             .speedMin = 0.2f,
             .speedMax = 0.6f,
             .startColor = {0.7f, 0.4f, 1, 0.8f},
             .endColor = {0.5f, 0.2f, 0.9f, 0}},
            layer::kShadow + 1);
    glow.SetActive(false);
    component.glow = &glow;
    return shadow;
}

}  // namespace

// Camera, player, lights, platforms, scenery and generator must keep this order, since each of the
// later calls takes something made before it. `parts` comes out filled for the builders that run
// afterwards.
void BuildWorld(Scene& scene, SceneParts& parts) {
    GameObject& camera = BuildCamera(scene, parts);
    GameObject& player = BuildPlayer(scene, parts);
    // The camera is built before there is a player to follow, so the link is made here.
    // BuildCamera has just added the controller, which is why the lookup is not checked.
    camera.GetComponent<CameraController>()->player = &player;
    BuildLights(scene, *parts.playerController);
    StartingPlatforms start = BuildStartingPlatforms(scene, 0);
    parts.plat1 = start.first;
    parts.plat2 = start.second;
    Scenery scenery = BuildScenery(scene, 0);
    BuildGenerator(scene, parts, start, scenery);
    parts.shadow = &BuildShadow(scene);
    // Kept beside the object so that users of `parts` need not look the component up.
    parts.shadowComponent = parts.shadow->GetComponent<Shadow>();
    BuildStartCover(scene);
}

}  // namespace game
