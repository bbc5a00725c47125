#include "game/player/camera_controller.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "game/common/character_state.h"
#include "game/player/player_tuning.h"

namespace game {
namespace {

// 1080 reference pixels across, 430 pixels to the world unit at that width: about five
// world units of column on every screen.

}  // namespace

void CameraController::Start() {
    view = GetComponent<engine::Camera>();
    if (!view)
        engine::LogWarning("CameraController: no Camera on its object; the view keeps its size");
    screen = &scene().System<engine::RenderSystem>();
    fittedWidth = fittedHeight = 0;
    FitToScreen();
}

// Sizes the view for the screen it is shown on, again whenever that changes (a window made
// narrower or taller): the width of the world stays the same, a taller screen sees more
// height.
void CameraController::FitToScreen() {
    if (!view || !screen) return;
    const engine::Screen& now = screen->screen();
    if (now.width == fittedWidth && now.height == fittedHeight) return;
    fittedWidth = now.width;
    fittedHeight = now.height;
    if (now.width <= 0 || now.height <= 0) {
        engine::LogWarning("CameraController: the screen has no size; the view keeps its size");
        return;
    }
    const double aspect = static_cast<double>(now.width) / now.height;
    view->orthographicSize =
        static_cast<float>(tuning::kReferenceWidth / aspect / tuning::kPixelsPerUnit);
}

void CameraController::Update() {
    FitToScreen();
    if (!player) return;
    const auto* character = player->GetComponent<CharacterState>();
    if (!character || character->inMenu) return;
    transform().SetPosition({0, player->transform().position().y, tuning::kCameraDepth});
}

float CameraController::ViewSize(const CameraController& controller) {
    const auto* camera = controller.GetComponent<engine::Camera>();
    return camera ? camera->orthographicSize : 0.0f;
}

}  // namespace game
