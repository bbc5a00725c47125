/*
 * Maps points between world units and screen pixels for an orthographic view. One scale, taken
 * from the screen height, serves both axes, and y changes sign because it grows upward in the
 * world and downward on the screen. Drawing uses the same mapping after moving the world point
 * against the shake.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace engine {
namespace {

// A zero or negative size would flip or collapse the view; a tiny one is still drawable.
constexpr float kMinOrthographicSize = 1e-3f;

}  // namespace

Camera* Camera::main(Scene& scene) {
    for (Component* c : scene.ComponentsOfType(typeid(Camera)))
        if (c->enabled && c->gameObject().activeInHierarchy()) return static_cast<Camera*>(c);
    return nullptr;
}

float Camera::PixelsPerUnit(int screenHeight) const {
    float half = std::max(orthographicSize, kMinOrthographicSize);
    // At least one pixel over a positive size keeps the scale above zero, so ScreenToWorld can
    // divide by it. Size 5 on 960 pixels gives 96.
    return static_cast<float>(std::max(screenHeight, 1)) / (2 * half);
}

Vec2 Camera::WorldToScreen(Vec3 world, int screenWidth, int screenHeight) const {
    float ppu = PixelsPerUnit(screenHeight);
    Vec3 eye = transform().position();
    return {static_cast<float>(screenWidth) * 0.5f + (world.x - eye.x) * ppu,
            static_cast<float>(screenHeight) * 0.5f - (world.y - eye.y) * ppu};
}

Vec2 Camera::DrawToScreen(Vec3 world, int screenWidth, int screenHeight) const {
    // Moving the eye right looks the same as moving the world left.
    return WorldToScreen({world.x - shakeOffset.x, world.y - shakeOffset.y, world.z}, screenWidth,
                         screenHeight);
}

Vec3 Camera::ScreenToWorld(Vec2 screen, int screenWidth, int screenHeight) const {
    float ppu = PixelsPerUnit(screenHeight);
    Vec3 eye = transform().position();
    return {eye.x + (screen.x - static_cast<float>(screenWidth) * 0.5f) / ppu,
            eye.y - (screen.y - static_cast<float>(screenHeight) * 0.5f) / ppu, 0};
}

void Camera::Reflect(FieldVisitor& visitor) {
    visitor.Field("orthographicSize", orthographicSize);
}

}  // namespace engine
