#pragma once

namespace engine {

class GameObject;

// An engine service that lives beside the scene (physics, input, audio, platform) and
// survives reloads. The scene calls it at fixed points of the frame.
class SceneSystem {
  public:
    virtual ~SceneSystem() = default;
    // After every component's FixedUpdate in a physics step.
    virtual void FixedStep(float /*dt*/) {}
    // When an object leaves the scene, before its components are destroyed.
    virtual void ObjectRemoved(GameObject& /*object*/) {}
};

}  // namespace engine
