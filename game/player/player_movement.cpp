#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite_renderer.h"
#include "game/player/player_controller.h"
#include "game/player/player_tuning.h"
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
    KeepInColumn();
    FindGround();
}

// The velocity an ice slide gives carries on in the air until the player tilts; met at a
// side it stops there, as at a wall, and the character falls back into the column.
void PlayerController::KeepInColumn() {
    const engine::Vec3 at = transform().position();
    const float side = std::clamp(at.x, -tuning::kColumnHalfWidth, tuning::kColumnHalfWidth);
    if (side == at.x) return;
    transform().SetPosition({side, at.y, at.z});
    if (rb && rb->velocity().x * at.x > 0) rb->SetVelocity({0, rb->velocity().y});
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
    // Both feet in one query of the world.
    const auto [left, right] = physics.Raycasts<2>(
        {engine::Ray{feet + engine::Vec2{-tuning::kFootOffsetX, tuning::kFootOffsetY}, down,
                     tuning::kFootRayLength},
         engine::Ray{feet + engine::Vec2{tuning::kFootOffsetX, tuning::kFootOffsetY}, down,
                     tuning::kFootRayLength}},
        layerMask);

    if (!left && !right) {
        isIce = false;
        isGrounded = false;
        transform().DetachFromParent();
        SlideOntoCorner();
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

// The box is wider than the span of the foot rays: it can come to rest on a platform's
// corner with both rays past the edge, where no tap would ever jump. Resting there, it
// slides onto the platform at once, until the foot ray on that side is just over it: the
// character stands where the player saw it land.
void PlayerController::SlideOntoCorner() {
    if (!rb || std::fabs(rb->velocity().y) > tuning::kCornerRestSpeed) return;
    const auto* box = GetComponent<engine::BoxCollider>();
    if (!box) return;
    const float halfWidth = box->size.x * std::fabs(transform().lossyScale().x) / 2;
    const float inset = halfWidth - tuning::kFootOffsetX;
    if (inset <= 0) return;
    const auto& physics = scene().System<engine::PhysicsWorld>();
    const engine::Vec2 feet = transform().position().xy();
    for (float side : {-1.0f, 1.0f}) {
        // The box's bottom corner on this side, a hair inside it.
        const engine::Vec2 corner =
            feet +
            engine::Vec2{side * (halfWidth - tuning::kCornerProbeInset), tuning::kFootOffsetY};
        const auto under = physics.Raycast(corner, {0, -1}, tuning::kFootRayLength, layerMask);
        if (!TerrainHit(under)) continue;
        // How far the platform's edge is from the foot ray on this side.
        const engine::Vec2 foot{feet.x + side * tuning::kFootOffsetX,
                                under->point.y - tuning::kCornerProbeInset};
        const auto edge = physics.Raycast(foot, {side, 0}, inset, layerMask);
        const float gap = edge ? edge->distance : 0;
        const engine::Vec3 at = transform().position();
        transform().SetPosition({at.x + side * (gap + tuning::kCornerSlideClearance), at.y, at.z});
        return;
    }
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
