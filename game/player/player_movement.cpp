#include <optional>

#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite_renderer.h"
#include "game/player/player_controller.h"
#include "game/scene/player_tuning.h"
#include "game/world/broken_platform.h"
#include "game/world/mobile_platform.h"

namespace game {
namespace {

// The platform a foot ray stands on, if it is terrain at all.
engine::GameObject* TerrainHit(const std::optional<engine::RaycastHit>& hit) {
    if (!hit || !hit->collider) return nullptr;
    engine::GameObject& object = hit->collider->gameObject();
    return object.CompareTag("Terrain") ? &object : nullptr;
}

bool Frictionless(const engine::GameObject& surface) {
    const auto* box = surface.GetComponent<engine::BoxCollider>();
    return box && box->sharedMaterial && box->sharedMaterial->friction == 0;
}

}  // namespace

void PlayerController::FixedUpdate() {
    if (caught) {
        // A tap, an ice kick or a thunder jump after the catch must not carry it off.
        if (rb) {
            rb->SetVelocity({0, 0});
            rb->SetAngularVelocity(0);
        }
    } else if (!inMenu) {
        MoveSideways();
    }
    FindGround();
}

void PlayerController::MoveSideways() {
    if (!rb) return;
    const float threshold = InputThreshold();
    h = SidewaysInput();
    if (h > -threshold && h < threshold) return;

    if (isIce) {
        if (inertia) {
            engine::Vec2 v = rb->velocity();
            rb->SetVelocity({v.x + h * IceKick(), v.y});
            inertia = false;
        }
        rb->AddForce({h * speed * 2, 0});
    } else {
        const float step = h * speed * scene().time().fixedDeltaTime;
        transform().SetPosition(transform().position() + engine::Vec3{step, 0, 0});
        rb->SetVelocity({0, rb->velocity().y});
    }

    if (spRenderer) {
        if (h >= threshold) spRenderer->flipX = false;
        if (h <= -threshold) spRenderer->flipX = true;
    }
}

void PlayerController::FindGround() {
    const auto& physics = scene().System<engine::PhysicsWorld>();
    const engine::Vec2 feet = transform().position().xy();
    const engine::Vec2 down{0, -1};
    const auto left =
        physics.Raycast(feet + engine::Vec2{-tuning::kFootOffsetX, tuning::kFootOffsetY}, down,
                        tuning::kFootRayLength, layerMask);
    const auto right =
        physics.Raycast(feet + engine::Vec2{tuning::kFootOffsetX, tuning::kFootOffsetY}, down,
                        tuning::kFootRayLength, layerMask);

    if (!left && !right) {
        isIce = false;
        isGrounded = false;
        transform().DetachFromParent();
        return;
    }
    if (engine::GameObject* surface = TerrainHit(left)) {
        StandOn(*surface, true);
    } else if (engine::GameObject* other = TerrainHit(right)) {
        // A right foot alone on still ground keeps whatever it rode before.
        StandOn(*other, false);
    }
    // Whatever goes at the end of this frame must not take the character with it.
    engine::GameObject* ridden = transform().parent();
    if (ridden && ridden->removalPending()) transform().DetachFromParent();
}

void PlayerController::StandOn(engine::GameObject& surface, bool detachOtherwise) {
    isGrounded = true;
    if (surface.GetComponent<MobilePlatform>())
        transform().SetParent(&surface);
    else if (detachOtherwise)
        transform().DetachFromParent();
    if (auto* brittle = surface.GetComponent<BrokenPlatform>()) brittle->BreakPlatform();
    if (Frictionless(surface)) isIce = true;
}

}  // namespace game
