#pragma once

#include "engine/core/component.h"
#include "game/common/engine_types.h"
#include "game/common/partner.h"

namespace engine {
class Camera;
class RenderSystem;
}  // namespace engine

namespace game {

// On the main camera: shows the same width of the world on every screen, also while a window
// is resized, and keeps the column centred at the character's height during a run. In the
// menus it leaves the camera to the run flow.
class CameraController : public engine::ComponentOf<CameraController> {
  public:
    // The character's object (the one with PlayerController).
    ObjectRef player;

    void Start() override;
    void Update() override;
    void Reflect(engine::FieldVisitor& visitor) override;
    bool Dumped() const override { return true; }

  private:
    void FitToScreen();

    Partner<engine::Camera> view = nullptr;
    engine::RenderSystem* screen = nullptr;
    // The screen the view was last sized for.
    int fittedWidth = 0;
    int fittedHeight = 0;
};

}  // namespace game
