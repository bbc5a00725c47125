#include "game/player/camera_controller.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "game/player/player_controller.h"

namespace game {
namespace {

// 1080 reference pixels across, 430 pixels to the world unit at that width: about five
// world units of column on every screen.
constexpr double kReferenceWidth = 1080;
constexpr double kPixelsPerUnit = 430;
constexpr float kCameraDepth = -10;

}  // namespace

void CameraController::Start() {
    auto* camera = GetComponent<engine::Camera>();
    if (!camera) {
        engine::LogWarning("CameraController: no Camera on its object; the view keeps its size");
        return;
    }
    const engine::Screen& screen = scene().System<engine::RenderSystem>().screen();
    if (screen.width <= 0 || screen.height <= 0) {
        engine::LogWarning("CameraController: the screen has no size; the view keeps its size");
        return;
    }
    const double aspect = static_cast<double>(screen.width) / screen.height;
    camera->orthographicSize = static_cast<float>(kReferenceWidth / aspect / kPixelsPerUnit);
}

void CameraController::Update() {
    if (!player) return;
    const auto* character = player->GetComponent<PlayerController>();
    if (!character || character->inMenu) return;
    transform().SetPosition({0, player->transform().position().y, kCameraDepth});
}

void CameraController::Reflect(engine::FieldVisitor& visitor) {
    const engine::Vec3 at = transform().position();
    visitor.ReadOnly("position.y", at.y);
    visitor.ReadOnly("position.x", at.x);
    const auto* camera = GetComponent<engine::Camera>();
    visitor.ReadOnly("orthographicSize", camera ? camera->orthographicSize : 0.0);
}

}  // namespace game
