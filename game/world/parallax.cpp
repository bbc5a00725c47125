/*
 * Moves a layer vertically by a share of the camera's height, measured from the y that Start
 * records.
 */
#include "game/world/parallax.h"

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "game/world/world_tuning.h"

namespace game {

void Parallax::Start() {
    if (engine::Camera* camera = engine::Camera::main(scene())) cam = &camera->gameObject();
    startpos = transform().position().y;
}

void Parallax::Update() {
    if (!cam) return;
    engine::Vec3 at = transform().position();
    float camY = cam->transform().position().y;
    // With parallaxEffect 0.5, a camera 10 above the reference height puts the layer 5 above
    // startpos.
    transform().SetPosition(
        {at.x, (camY - tuning::kParallaxReferenceHeight) * parallaxEffect + startpos, at.z});
}

}  // namespace game
