#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Scene;

// An orthographic view centred on its object's world position. The visible height is
// 2 * orthographicSize world units whatever the screen's pixel size; the width follows
// the screen's aspect.
class Camera : public ComponentOf<Camera> {
  public:
    float orthographicSize = 5;
    Color background{0.05f, 0.06f, 0.12f, 1};
    // Where the picture seems to be looked at from, in world units off the object's
    // position: a shake moves what is drawn and leaves the camera the game reads alone.
    Vec2 shakeOffset;

    // The first enabled camera on an active object, in creation order; null if none.
    static Camera* main(Scene& scene);

    float PixelsPerUnit(int screenHeight) const;
    // Screen pixels, origin top-left, y down.
    Vec2 WorldToScreen(Vec3 world, int screenWidth, int screenHeight) const;
    // Where the world is drawn: WorldToScreen as seen from the shaken eye.
    Vec2 DrawToScreen(Vec3 world, int screenWidth, int screenHeight) const;
    // A point on the z = 0 plane.
    Vec3 ScreenToWorld(Vec2 screen, int screenWidth, int screenHeight) const;

    void Reflect(FieldVisitor& visitor) override;
};

}  // namespace engine
