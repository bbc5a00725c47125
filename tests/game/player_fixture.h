#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_material.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/platform.h"
#include "engine/render/animation_set.h"
#include "engine/render/animator.h"
#include "engine/render/light.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/menus/menu_manager.h"
#include "game/player/player_controller.h"
#include "game/scene/scenes.h"
#include "game/services/games_service.h"
#include "game/world/shadow.h"

namespace game {

// The character's private working state, for the tests that need to see it.
class PlayerControllerProbe {
  public:
    explicit PlayerControllerProbe(PlayerController& player) : player_(player) {}
    float t() const { return player_.t; }
    float h() const { return player_.h; }
    bool inertia() const { return player_.inertia; }
    int layerMask() const { return player_.layerMask; }

  private:
    PlayerController& player_;
};

}  // namespace game

namespace player_test {

inline engine::SpriteRef TestSprite(const std::string& name) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = name;
    sprite->size = {1, 1};
    return sprite;
}

inline engine::AnimationSetRef TestAnimations() {
    auto set = std::make_shared<engine::AnimationSet>();
    for (const char* name : {"Idle", "Anticipation Nimbus", "BoostJump Legend"}) {
        engine::AnimationState state;
        state.name = name;
        set->AddState(std::move(state));
    }
    return set;
}

// A bare scene to which each test adds the few objects its behaviour needs: the character
// on a platform, and the menus, the Shadow or the lights when a test is about them.
class PlayerWorld {
  public:
    // Preferences and saves go to a folder of the test's own, never the player's.
    PlayerWorld() {
        static std::atomic<int> serial{0};
        dataFolder =
            std::filesystem::temp_directory_path() /
            ("lumivale-player-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
        UseDevice(false);
        // One screen for the world and the interface, as the app sets it: the frame's input
        // pass lays the interface out on the render system's screen.
        scene.System<engine::RenderSystem>().SetScreenSize(1080, 1920);
    }
    ~PlayerWorld() {
        std::error_code ignored;
        std::filesystem::remove_all(dataFolder, ignored);
    }
    PlayerWorld(const PlayerWorld&) = delete;
    PlayerWorld& operator=(const PlayerWorld&) = delete;

    static constexpr float kFrame = 1.0f / 60;
    // The box the character stands in: its feet are half a unit below its centre.
    static constexpr float kHalfHeight = 0.5f;
    static constexpr float kPlatformHalfThickness = 0.1f;

    engine::Scene scene{game::AddSystems};

    engine::Input& input() { return scene.System<engine::Input>(); }
    game::GamesService& games() { return scene.System<game::GamesService>(); }

    // Input fed before a Tick reaches the game inside it; its edges end with the frame.
    void Tick(int frames = 1, float frameTime = kFrame) {
        for (int i = 0; i < frames; ++i) scene.Tick(frameTime);
    }

    void UseDevice(bool device, std::string language = "en") {
        scene.System<engine::Platform>().Configure({.dataDirOverride = dataFolder.string(),
                                                    .languageOverride = std::move(language),
                                                    .device = device});
    }

    engine::GameObject& Make(const std::string& name, engine::Vec3 at = {},
                             engine::GameObject* parent = nullptr) {
        engine::GameObject& object = scene.Create(name, parent);
        object.transform().SetPosition(at);
        return object;
    }

    // A platform whose top is at `top`; frictionless ones are ice.
    engine::GameObject& AddPlatform(float top, float x = 0, float width = 3, bool ice = false) {
        engine::GameObject& platform = Make("Platform", {x, top - kPlatformHalfThickness, 0});
        platform.SetTag("Terrain");
        auto& box = platform.AddComponent<engine::BoxCollider>();
        box.size = {width, 2 * kPlatformHalfThickness};
        box.sharedMaterial = std::make_shared<engine::PhysicsMaterial>();
        if (ice) box.sharedMaterial->friction = 0;
        return platform;
    }

    // Where the character's centre is when it stands on a platform top.
    static float StandingY(float top) { return top + kHalfHeight + 0.005f; }

    // The character as the scene has it: body, box, sprite, animation, sound, two lights.
    game::PlayerController& AddPlayer(engine::Vec3 at = {0, StandingY(0), 0}, float mass = 1,
                                      float gravityScale = 1) {
        engine::GameObject& object = Make("Player", at);
        object.SetTag("Player");
        object.SetLayer(scene.LayerFromName("Player"));
        body = &object.AddComponent<engine::Rigidbody>();
        body->mass = mass;
        body->gravityScale = gravityScale;
        object.AddComponent<engine::BoxCollider>().size = {0.5f, 2 * kHalfHeight};
        sprite = &object.AddComponent<engine::SpriteRenderer>();
        animator = &object.AddComponent<engine::Animator>(TestAnimations());
        auto& sounds = object.AddComponent<engine::AudioSource>();
        player = &object.AddComponent<game::PlayerController>();
        player->playerAudio = &sounds;
        player->myAudio = &sounds;
        for (game::ClipRef* clip :
             {&player->jumpAudio, &player->parryAudio, &player->kennenBoostAudio,
              &player->hollowAudio, &player->journeyAudio1, &player->journeyAudio2})
            *clip = std::make_shared<engine::AudioClip>();
        engine::GameObject& glow = Make("PlayerLight", at, &object);
        player->playerLight = &glow.AddComponent<engine::Light>();
        player->playerLight->intensity = 2.5f;
        auto& sun = Make("DirLight").AddComponent<engine::Light>();
        sun.kind = engine::Light::kWorld;
        player->dirLight = &sun;
        return *player;
    }

    engine::GameObject& character() { return player->gameObject(); }
    game::PlayerControllerProbe probe() { return game::PlayerControllerProbe(*player); }

    engine::Label& AddLabel(const std::string& name) {
        return Make(name).AddComponent<engine::Label>();
    }

    // The Shadow far below, where it touches nothing.
    game::Shadow& AddShadow() {
        engine::GameObject& object = Make("Shadow", {0, -1000, 0});
        object.AddComponent<engine::AudioSource>();
        engine::GameObject& edge = Make("ShadowEdge", {0, -1000, 0}, &object);
        shadow = &object.AddComponent<game::Shadow>();
        shadow->glow = &edge;
        return *shadow;
    }

    // The menu manager with the panels the run and the death screens use. Made after the
    // character, as the scene's creation hooks expect it to exist.
    game::MenuManager& AddMenu() {
        engine::GameObject& object = Make("Menu");
        menu = &object.AddComponent<game::MenuManager>();
        menu->playMenu = &Make("PlayMenu");
        menu->deathMenu = &Make("DeathMenu");
        menu->deathMenu->SetActive(false);
        menu->finalDeathMenu = &Make("FinalDeathMenu");
        menu->finalDeathMenu->SetActive(false);
        menu->exitMenu = &Make("ExitMenu");
        menu->exitMenu->SetActive(false);
        menu->menuPause = &Make("MenuPause");
        menu->menuPause->SetActive(false);
        for (int i = 0; i < 4; ++i) {
            engine::GameObject& part =
                Make("PauseChild" + std::to_string(i), {}, &*menu->menuPause);
            if (i >= 2) menu->pauseRewardParts[static_cast<size_t>(i - 2)] = &part;
        }
        menu->starsPay = &Make("StarsPay").AddComponent<engine::Button>();
        menu->pause = &Make("Pause").AddComponent<engine::Button>();
        menu->tapToJump = &Make("TapToJump").AddComponent<engine::Button>();
        if (shadow) menu->shadow = &shadow->gameObject();
        // As the scene builder does: the character reaches the screens through the menu.
        if (player) player->screens = menu;
        return *menu;
    }

    std::filesystem::path dataFolder;
    engine::Rigidbody* body = nullptr;
    engine::SpriteRenderer* sprite = nullptr;
    engine::Animator* animator = nullptr;
    game::PlayerController* player = nullptr;
    game::MenuManager* menu = nullptr;
    game::Shadow* shadow = nullptr;
};

class PlayerFixture : public ::testing::Test, public PlayerWorld {};

// A fresh scene for every row of a table of cases.
template <class Case>
class PlayerTable : public ::testing::TestWithParam<Case>, public PlayerWorld {};

}  // namespace player_test
