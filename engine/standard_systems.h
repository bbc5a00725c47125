#pragma once

namespace engine {

class Scene;

// The engine's services, added in the order the scene calls them in a physics step:
// Platform, Input, PhysicsWorld, AudioSystem, RenderSystem, UiSystem. The app and every
// test scene that needs them set the scene up with this one call.
void AddStandardSystems(Scene& scene);

}  // namespace engine
