/*
 * Attaches sprite renderers and particle systems to objects the caller already has, fills in their
 * fields and hands back a reference, so a builder can go on adjusting the component. Sound clips
 * are instead looked up by name in the scene's audio system.
 */
#include "game/scene/scene_assets.h"

#include "engine/audio/audio_system.h"
#include "engine/core/scene.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "game/scene/art_sprites.h"

namespace game {

ClipRef Clip(engine::Scene& scene, std::string_view name) {
    return scene.System<engine::AudioSystem>().clips().Get(name);
}

engine::SpriteRenderer& Look(engine::GameObject& object, SpriteRef sprite, int sortingOrder) {
    auto& look = object.AddComponent<engine::SpriteRenderer>(std::move(sprite));
    look.sortingOrder = sortingOrder;
    return look;
}

engine::ParticleSystem& Burst(engine::GameObject& object, std::string_view drawing, int count,
                              float lifetime, engine::Color color) {
    auto& burst = object.AddComponent<engine::ParticleSystem>();
    burst.sprite = ArtSprite(drawing);
    burst.burstCount = count;
    // With no steady emission the burst is the only source, so a count of 12 means 12 sprites in
    // all.
    burst.emissionRate = 0;
    burst.lifetime = lifetime;
    burst.duration = lifetime;
    burst.loop = false;
    burst.startSize = 0.22f;
    burst.endSize = 0.04f;
    burst.startColor = color;
    // Only alpha changes, so the sprites fade out without shifting in hue.
    burst.endColor = {color.r, color.g, color.b, 0};
    burst.sortingOrder = layer::kEffect;
    burst.stopActionRemove = true;
    // The cap must not fall below the burst, or part of it would have no room.
    burst.maxParticles = count;
    return burst;
}

// Copies the look field by field, so a field added to EmitterLook has no effect until it is copied
// here too. Loop and burst count are not set and keep the component's defaults.
engine::ParticleSystem& Emitter(engine::GameObject& object, const EmitterLook& look,
                                int sortingOrder) {
    auto& emitter = object.AddComponent<engine::ParticleSystem>();
    emitter.sprite = ArtSprite(look.drawing);
    emitter.emissionRate = look.rate;
    emitter.lifetime = look.lifetime;
    emitter.shapeSize = look.shape;
    emitter.directionMin = look.directionMin;
    emitter.directionMax = look.directionMax;
    emitter.startSpeedMin = look.speedMin;
    emitter.startSpeedMax = look.speedMax;
    emitter.startSize = look.startSize;
    emitter.endSize = look.endSize;
    emitter.startColor = look.startColor;
    emitter.endColor = look.endColor;
    emitter.additive = look.additive;
    emitter.playOnAwake = look.playOnAwake;
    emitter.maxParticles = look.maxParticles;
    emitter.sortingOrder = sortingOrder;
    return emitter;
}

}  // namespace game
