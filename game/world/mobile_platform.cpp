/*
 * Slides a platform between -bound and bound along x. It rests until the player comes within
 * wakeDistance, then picks a random side once; from there on Update turns it round at either
 * limit.
 */
#include "game/world/mobile_platform.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"

namespace game {
namespace {

float SpaceDistance(engine::Vec3 a, engine::Vec3 b) {
    engine::Vec3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

}  // namespace

void MobilePlatform::Start() {
    player = scene().FindWithTag("Player");
}

void MobilePlatform::Update() {
    engine::Transform& t = transform();
    float x = t.position().x;
    if (x >= bound) {
        right = false;
        left = true;
    }
    if (x <= -bound) {
        right = true;
        left = false;
    }
    if (nop && player &&
        SpaceDistance(t.position(), player->transform().position()) < wakeDistance) {
        speed = 1;
        coorX = 1;
        if (scene().random().Range(0, 2) != 0)
            right = true;
        else
            left = true;
        nop = false;
    }
    // Both factors default to 0, which holds a sleeping platform still; waking sets them to 1,
    // giving one unit per second.
    float step = static_cast<float>(coorX) * scene().time().deltaTime * static_cast<float>(speed);
    if (right) t.Translate({step, 0, 0});
    if (left) t.Translate({-step, 0, 0});
}

void MobilePlatform::OnTriggerExit(engine::Collider& other) {
    // Only the player is detached on leaving; other objects keep their parent.
    if (other.gameObject().CompareTag("Player")) other.gameObject().transform().DetachFromParent();
}

}  // namespace game
