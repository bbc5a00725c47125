#include "game/world/shooting_star.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/sprite_renderer.h"

namespace game {

void ShootingStar::Start() {
    sprite = GetComponent<engine::SpriteRenderer>();
    StartRoutine(Fade());
}

void ShootingStar::Update() {
    float stride = scene().time().deltaTime * glideSpeed;
    transform().Translate(engine::Vec3{-1, -1, 0} * stride);
}

// The alpha drops a fixed step per frame (its pace follows the frame rate); the lifetime
// is counted in game time.
engine::Routine ShootingStar::Fade() {
    float t = lifetime;
    while (t > 0) {
        if (sprite && sprite->color.a > 0) sprite->color.a -= fadeStep;
        t -= scene().time().deltaTime;
        co_await engine::NextFrame{};
    }
    co_await engine::NextFrame{};
    scene().Remove(gameObject());
}

}  // namespace game
