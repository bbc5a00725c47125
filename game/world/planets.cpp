#include "game/world/planets.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"

namespace game {
namespace {

constexpr float kParallax = 0.85f;
// A planet drifts down the screen as the climb goes on; this far below the camera it can
// never come back into view, so it goes (a long run would otherwise pile them up).
constexpr float kGoneBelowCamera = 30;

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
    float cameraY = camera->transform().position().y;
    float climb = cameraY - camStartPos;
    float y = climb * kParallax + startPos;
    transform().SetPosition({x, y, transform().position().z});
    if (y < cameraY - kGoneBelowCamera) scene().Remove(gameObject());
}

}  // namespace game
