#include "game/world/planets.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"

namespace game {
namespace {

constexpr float kParallax = 0.85f;

}  // namespace

void Planets::Start() {
    minX = -2.75f;
    maxX = 2.6f;
    minSize = 0.1f;
    maxSize = 0.35f;
    startPos = transform().position().y;
    engine::Camera* camera = engine::Camera::main(scene());
    if (camera)
        camStartPos = camera->transform().position().y;
    else
        engine::LogWarning("Planets: no main camera");
    engine::Random& random = scene().random();
    x = random.Range(minX, maxX);
    float s = random.Range(minSize, maxSize);
    transform().SetLocalScale({s, s, s});
}

void Planets::Update() {
    engine::Camera* camera = engine::Camera::main(scene());
    if (!camera) return;
    float climb = camera->transform().position().y - camStartPos;
    transform().SetPosition({x, climb * kParallax + startPos, transform().position().z});
}

}  // namespace game
