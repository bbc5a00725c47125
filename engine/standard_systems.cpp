#include "engine/standard_systems.h"

#include "engine/audio/audio_system.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/platform.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"

namespace engine {

void AddStandardSystems(Scene& scene) {
    // Of these only the platform (reaping finished web-page openers) and the physics
    // world have a step; the order below is the order the scene calls them.
    scene.AddSystem<Platform>();
    scene.AddSystem<Input>();
    scene.AddSystem<PhysicsWorld>();
    scene.AddSystem<AudioSystem>();
    scene.AddSystem<RenderSystem>();
    scene.AddSystem<UiSystem>();
}

}  // namespace engine
