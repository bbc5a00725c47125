#pragma once

#include <string_view>

#include "engine/core/math.h"
#include "game/common/draw_layers.h"
#include "game/common/engine_types.h"

namespace engine {
class GameObject;
class ParticleSystem;
class Scene;
class SpriteRenderer;
}  // namespace engine

namespace game {

// Small helpers the scene builders share.
ClipRef Clip(engine::Scene& scene, std::string_view name);
engine::SpriteRenderer& Look(engine::GameObject& object, SpriteRef sprite, int sortingOrder);
// A one-shot burst of sprites that removes its object once the last one has faded.
engine::ParticleSystem& Burst(engine::GameObject& object, std::string_view drawing, int count,
                              float lifetime, engine::Color color);

// The look of a looping particle effect, written as one literal per effect.
struct EmitterLook {
    std::string_view drawing;
    float rate = 10;
    float lifetime = 1;
    engine::Vec2 shape{};
    float directionMin = 0;
    float directionMax = 360;
    float speedMin = 0.5f;
    float speedMax = 1.5f;
    float startSize = 0.2f;
    float endSize = 0.05f;
    engine::Color startColor{1, 1, 1, 1};
    engine::Color endColor{1, 1, 1, 0};
    bool additive = true;
    bool playOnAwake = true;
    int maxParticles = 64;
};
engine::ParticleSystem& Emitter(engine::GameObject& object, const EmitterLook& look,
                                int sortingOrder);

}  // namespace game
