#pragma once

namespace engine {

class GameObject;

// An engine or game service that lives beside the scene (physics, input, audio, platform,
// the replay desk) and survives reloads. The scene calls every system at fixed points of
// its frame, in the order the systems were added (see Scene::Tick).
class SceneSystem {
  public:
    virtual ~SceneSystem() = default;
    // Before the clock moves: the frame's input is taken down here, or a recorded frame's
    // input and frame time are put back in its place.
    virtual void BeginFrame(float& /*frameTime*/) {}
    // After the clock and the frame count have moved, before any Start: the frame's input
    // reaches the controls here, so whatever a control starts belongs to this frame.
    virtual void DeliverInput() {}
    // After every component's FixedUpdate in a physics step.
    virtual void FixedStep(float /*dt*/) {}
    // Last in the frame, after removals and a reload: the frame's pulses of input end.
    virtual void EndFrame() {}
    // When an object leaves the scene, before its components are destroyed.
    virtual void ObjectRemoved(GameObject& /*object*/) {}
};

}  // namespace engine
