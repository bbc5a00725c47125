/*
 * Projects the object's position through the main camera and centres a scaled pixel box there,
 * shifted by the offset.
 */
#include "engine/ui/world_text.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"

namespace engine {

bool WorldText::ScreenRect(int screenW, int screenH, float canvasScale, PixelRect* rect) const {
    Camera* camera = Camera::main(scene());
    // The caller's rect is left unwritten here.
    if (!camera) return false;
    Vec2 point = camera->WorldToScreen(transform().position(), screenW, screenH);
    // At canvasScale 0.5 the default 800 x 160 box becomes 400 x 80 pixels.
    float w = boxSize.x * canvasScale;
    float h = boxSize.y * canvasScale;
    *rect = {point.x + offset.x * canvasScale - w / 2, point.y + offset.y * canvasScale - h / 2, w,
             h};
    return true;
}

}  // namespace engine
