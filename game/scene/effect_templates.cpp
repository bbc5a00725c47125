/*
 * Creates the effect templates and hands each one to the PlayerController by setting a field to
 * its address. Particle effects come from two helpers: BurstTemplate for those with a set count,
 * LoopTemplate for those that emit at a steady rate. The orb, the shooting star and the score line
 * are put together piece by piece. The player must already exist, since nothing here is returned
 * and its fields are the only result.
 */
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/world_text.h"
#include "game/localisation/linea_score_trad.h"
#include "game/player/player_controller.h"
#include "game/scene/art_sprites.h"
#include "game/scene/platform_templates.h"
#include "game/scene/scene_assets.h"
#include "game/world/kennen_star.h"
#include "game/world/shooting_star.h"
#include "game/world/world_tuning.h"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Scene;

// Burst fills in the new object, which is returned so that the caller can still adjust it, as the
// journey floor does.
GameObject& BurstTemplate(Scene& scene, const char* name, const char* drawing, int count,
                          float lifetime, Color color) {
    GameObject& effect = scene.CreateTemplate(name);
    Burst(effect, drawing, count, lifetime, color);
    return effect;
}

// A glow that keeps going until the routine that made it removes it.
GameObject& LoopTemplate(Scene& scene, const char* name, const char* drawing, Color color,
                         float rate) {
    GameObject& effect = scene.CreateTemplate(name);
    // The end colour repeats the start's red, green and blue with alpha 0, so particles fade out
    // without changing hue. The cap of 96 leaves headroom: at 60 a second and 0.7 seconds each,
    // about 42 are alive at once.
    Emitter(effect,
            {.drawing = drawing,
             .rate = rate,
             .lifetime = 0.7f,
             .shape = {0.6f, 1.0f},
             .speedMin = 0.3f,
             .speedMax = 1.2f,
             .startSize = 0.25f,
             .endSize = 0.05f,
             .startColor = color,
             .endColor = {color.r, color.g, color.b, 0},
             .maxParticles = 96},
            layer::kEffect);
    return effect;
}

// A faint dashed line across the column at the height of a past score, with its caption.
GameObject& ScoreLineTemplate(Scene& scene) {
    GameObject& line = scene.CreateTemplate("Score Line");
    std::string dashes;
    // Steps of 26 give 20 dashes of 16 with gaps of 10. The last starts at 494 and ends at 510,
    // inside the 520 view box; a wider drawing needs the loop bound, width and view box changed
    // together.
    for (int x = 0; x < 520; x += 26)
        dashes += "<rect x='" + std::to_string(x) + "' y='1' width='16' height='4' rx='2'/>";
    SpriteRef sprite =
        engine::MakeSprite("score_line",
                           "<svg xmlns='http://www.w3.org/2000/svg' width='520' height='6' "
                           "viewBox='0 0 520 6'><g fill='#ffe7a0' fill-opacity='0.55'>" +
                               dashes + "</g></svg>");
    Look(line, sprite, layer::kPlatform - 2);
    auto& texts = line.AddComponent<LineaScoreTrad>();
    // The first child names the last score, the second the best one.
    for (ObjectRef* slot : {&texts.lastScoreText, &texts.maxScoreText}) {
        // The slot's address decides the name, so the "LastScoreText" object always lands in
        // lastScoreText and the other in maxScoreText.
        GameObject& caption =
            scene.Create(slot == &texts.lastScoreText ? "LastScoreText" : "MaxScoreText", &line);
        caption.transform().SetLocalPosition({1.2f, 0.22f, 0});
        auto& text = caption.AddComponent<engine::WorldText>();
        text.fontSize = 34;
        text.color = {1, 0.9f, 0.62f, 0.85f};
        text.boxSize = {520, 60};
        // Both captions are built at the same position and start inactive; shown together without
        // being moved, they would overlap.
        caption.SetActive(false);
        *slot = &caption;
    }
    return line;
}

}  // namespace

void BuildEffectTemplates(Scene& scene, PlayerController& player) {
    GameObject& floor =
        BurstTemplate(scene, "Journey Floor", "journey_floor", 1, 0.6f, {1, 0.95f, 0.8f, 1});
    // The dereference relies on Burst having added a ParticleSystem to the object.
    auto& ring = *floor.GetComponent<engine::ParticleSystem>();
    // With both speed limits at 0 the single particle gets no starting speed; it swells from 0.5
    // to 1.1 over its 0.6 seconds, which makes a spreading ring rather than a spray.
    ring.startSpeedMin = ring.startSpeedMax = 0;
    ring.startSize = 0.5f;
    ring.endSize = 1.1f;
    player.journeyFloor = &floor;
    player.journeyExit = &BurstTemplate(scene, "Journey Exit", "halo", 3, 0.8f, {1, 0.7f, 0.4f, 1});
    player.haloParticle = &BurstTemplate(scene, "Halo", "halo", 4, 0.5f, {1, 0.95f, 0.7f, 0.9f});
    player.linkParticle =
        &BurstTemplate(scene, "Link Burst", "sparkle", 16, 0.7f, {0.6f, 1, 0.6f, 1});
    player.kennenParticle =
        &LoopTemplate(scene, "Thunder Burst", "sparkle", {0.8f, 0.6f, 1, 1}, 60);
    player.hollowParticle = &LoopTemplate(scene, "Rescue Glow", "dust", {0.6f, 0.95f, 1, 1}, 40);
    player.journeyParticle =
        &LoopTemplate(scene, "Journey Trail", "sparkle", {1, 0.7f, 0.4f, 1}, 50);

    GameObject& orb = scene.CreateTemplate("Thunder Orb");
    orb.SetTag("Thunder");
    Look(orb, ArtSprite("thunder_orb"), layer::kStar);
    // A trigger reports contact without blocking, so the orb can be touched without stopping
    // whatever runs into it.
    auto& touch = orb.AddComponent<engine::BoxCollider>();
    touch.isTrigger = true;
    touch.size = {0.4f, 0.4f};
    orb.AddComponent<engine::AudioSource>().clip = Clip(scene, "orb_pickup");
    orb.AddComponent<KennenStar>();
    player.kennenStar = &orb;

    GameObject& shooting = scene.CreateTemplate("Shooting Star");
    // One order above the star field, so the shooting star is not hidden behind it.
    Look(shooting, ArtSprite("shooting_star"), layer::kStarField + 1);
    auto& glide = shooting.AddComponent<ShootingStar>();
    glide.glideSpeed = tuning::kShootingStarGlideSpeed;
    glide.lifetime = tuning::kShootingStarLifetime;
    glide.fadeStep = tuning::kShootingStarFadeStep;
    player.shootingStar = &shooting;
    player.scoreLine = &ScoreLineTemplate(scene);
}

}  // namespace game
