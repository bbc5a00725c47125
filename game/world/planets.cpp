#include "game/world/planets.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "game/world/world_tuning.h"

namespace game {

// The generator makes a planet in the middle of a frame, a frame before its Start gives it
// a place and a size; until then it has no size, so that frame does not show it at the
// generator's x.
void Planets::Awake() {
    transform().SetLocalScale({0, 0, 0});
}

void Planets::Start() {
    minX = tuning::kPlanetMinX;
    maxX = tuning::kPlanetMaxX;
    minSize = tuning::kPlanetMinSize;
    maxSize = tuning::kPlanetMaxSize;
    startPos = transform().position().y;
    if (engine::Camera* camera = engine::Camera::main(scene()))
        camStartPos = camera->transform().position().y;
    else
        engine::LogWarning("Planets: no main camera");
    engine::Random& random = scene().random();
    engine::Vec3 at = transform().position();
    transform().SetPosition({random.Range(minX, maxX), at.y, at.z});
    const float s = random.Range(minSize, maxSize);
    transform().SetLocalScale({s, s, s});
}

void Planets::Update() {
    engine::Camera* camera = engine::Camera::main(scene());
    if (!camera) return;
    const float cameraY = camera->transform().position().y;
    engine::Vec3 at = transform().position();
    const float y = (cameraY - camStartPos) * parallaxEffect + startPos;
    transform().SetPosition({at.x, y, at.z});
    // A long run would otherwise pile up planets that can never come back into view.
    if (y < cameraY - tuning::kPlanetGoneBelowCamera) scene().Remove(gameObject());
}

}  // namespace game
