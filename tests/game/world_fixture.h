#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/sprite_renderer.h"
#include "game/player/player_controller.h"
#include "game/scene/scenes.h"

namespace world_test {

// Names parameterised cases after their `name` member.
struct CaseName {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& c) const {
        return c.param.name;
    }
};

// A bare scene to which each test adds only the objects its behaviour needs.
class WorldFixture : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60;

    engine::Scene scene{game::AddSystems};

    void Tick(int frames = 1, float frameTime = kFrame) {
        for (int i = 0; i < frames; ++i) scene.Tick(frameTime);
    }

    engine::GameObject& Make(const std::string& name, engine::Vec3 at = {},
                             const std::string& tag = "Untagged",
                             engine::GameObject* parent = nullptr) {
        engine::GameObject& object = scene.Create(name, parent);
        object.SetTag(tag);
        object.transform().SetPosition(at);
        return object;
    }

    engine::BoxCollider& AddTrigger(engine::GameObject& object) {
        auto& box = object.AddComponent<engine::BoxCollider>();
        box.isTrigger = true;
        return box;
    }

    // The character as the scene has it, held still (no gravity) so that it stays where
    // a test puts it. Starts in the menu so that its own per-frame work keeps quiet.
    game::PlayerController& AddPlayer(engine::Vec3 at = {}) {
        engine::GameObject& object = Make("Player", at, "Player");
        object.SetLayer(scene.LayerFromName("Player"));
        auto& body = object.AddComponent<engine::Rigidbody>();
        body.type = engine::Rigidbody::kKinematic;
        body.gravityScale = 0;
        playerCollider = &object.AddComponent<engine::BoxCollider>();
        object.AddComponent<engine::SpriteRenderer>();
        object.AddComponent<engine::Animator>();
        auto& effects = object.AddComponent<engine::AudioSource>();
        auto& player = object.AddComponent<game::PlayerController>();
        player.myAudio = &effects;
        player.inMenu = true;
        engine::GameObject& glow = Make("PlayerLight", {}, "Untagged", &object);
        player.playerLight = &glow.AddComponent<engine::Light>();
        engine::GameObject& sun = Make("DirLight");
        auto& world = sun.AddComponent<engine::Light>();
        world.kind = engine::Light::kWorld;
        player.dirLight = &world;
        return player;
    }

    // The main camera with its four children; the fourth holds the backdrop.
    engine::GameObject& AddCamera(engine::Vec3 at = {}) {
        engine::GameObject& camera = Make("Main Camera", at);
        camera.AddComponent<engine::Camera>();
        for (int i = 0; i < 4; ++i)
            Make("CameraChild" + std::to_string(i), at, "Untagged", &camera);
        return camera;
    }

    static engine::GameObject& Backdrop(const engine::GameObject& camera) {
        return *camera.transform().GetChild(3);
    }

    static bool Alive(const engine::ObjectRef& ref) { return static_cast<bool>(ref); }

    engine::BoxCollider* playerCollider = nullptr;
};

}  // namespace world_test
