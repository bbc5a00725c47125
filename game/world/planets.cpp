#include "game/world/planets.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "game/scene/world_tuning.h"

namespace game {
void Planets::Start() {
    minX = tuning::kPlanetMinX;
    maxX = tuning::kPlanetMaxX;
    minSize = tuning::kPlanetMinSize;
    maxSize = tuning::kPlanetMaxSize;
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
    float y = climb * tuning::kPlanetParallax + startPos;
    transform().SetPosition({x, y, transform().position().z});
    // A long run would otherwise pile up planets that can never come back into view.
    if (y < cameraY - tuning::kPlanetGoneBelowCamera) scene().Remove(gameObject());
}

}  // namespace game
