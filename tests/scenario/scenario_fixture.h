#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/command_line.h"
#include "app/game_app.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_system.h"
#include "game/menus/menu_manager.h"
#include "game/persistence/generic_save.h"
#include "game/player/player_controller.h"
#include "game/world/shadow.h"
#include "game/world/terrain_generator.h"
#include "tests/support/press_in_frame.h"

namespace scenario {

namespace fs = std::filesystem;

// A data folder of its own for each test, so one test's save file and preferences never
// reach the next one.
class DataDir {
  public:
    DataDir() {
        std::string pattern = (fs::temp_directory_path() / "lumivale-scenario-XXXXXX").string();
        // Without a folder of its own the game would fall back to the user's real one.
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make " + pattern);
        path_ = pattern;
    }
    ~DataDir() {
        std::error_code ignored;
        if (!path_.empty()) fs::remove_all(path_, ignored);
    }
    DataDir(const DataDir&) = delete;
    DataDir& operator=(const DataDir&) = delete;

    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// The real game scene, headless, driven frame by frame the way the desktop app drives it.
// Every accessor looks its object up again: a scene reload replaces all of them.
class Game {
  public:
    // Most scenarios are about the run itself, and a new player's tutorial panels would
    // stand before its first jump; the tutorial's own scenarios ask for them.
    Game(uint64_t seed, const fs::path& dataDir, bool tutorials = false)
        : app_(MakeOptions(seed, dataDir)) {
        if (!tutorials) player().tutorial = false;
    }
    // The same on options of the test's own (a screen size, a language).
    explicit Game(const app::Options& options) : app_(options) { player().tutorial = false; }

    static app::Options MakeOptions(uint64_t seed, const fs::path& dataDir) {
        app::Options options;
        options.headless = true;
        options.seed = seed;
        options.fps = 60;
        options.dataDir = dataDir.string();
        return options;
    }

    app::GameApp& app() { return app_; }
    engine::Scene& scene() { return app_.scene(); }
    engine::Input& input() { return scene().System<engine::Input>(); }
    engine::PreferenceStore& preferences() {
        return scene().System<engine::Platform>().preferences();
    }
    int64_t frame() { return scene().time().frameCount; }
    float timeScale() { return scene().time().timeScale; }

    game::PlayerController& player() {
        return *Must(scene().FindObjectOfType<game::PlayerController>());
    }
    game::MenuManager& menu() { return *Must(scene().FindObjectOfType<game::MenuManager>()); }
    game::Shadow& shadow() { return *Must(scene().FindObjectOfType<game::Shadow>()); }
    game::TerrainGenerator& generator() {
        return *Must(scene().FindObjectOfType<game::TerrainGenerator>());
    }
    engine::Rigidbody& body() { return *Must(player().GetComponent<engine::Rigidbody>()); }
    // The music plays from the main camera.
    engine::AudioSource& music() {
        engine::Camera* camera = Must(engine::Camera::main(scene()));
        return *Must(camera->GetComponent<engine::AudioSource>());
    }
    engine::Transform& camera() { return Must(engine::Camera::main(scene()))->transform(); }

    void Frame() { app_.Frame(app_.frameTime()); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    // Runs frames until `done` holds (checked before each frame); false when `limit` frames
    // went by without it.
    bool FramesUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

    // A scene object by its name, or null.
    engine::GameObject* Find(std::string_view name) {
        for (engine::Component* c : scene().components())
            if (c->gameObject().name() == name) return &c->gameObject();
        return nullptr;
    }
    bool Shown(std::string_view name) {
        engine::GameObject* object = Find(name);
        return object && object->activeInHierarchy();
    }
    // A control as a player sees it: on screen and pressable.
    bool Pressable(std::string_view control) {
        auto& ui = scene().System<engine::UiSystem>();
        engine::Button* button = ui.FindControl(control);
        return button && button->gameObject().activeInHierarchy() && button->interactable &&
               ui.TakesInput(button->gameObject());
    }
    // Until the screen of that name is shown and takes input (a death screen's quiet time
    // has passed); false when it does not within `limit` frames.
    bool UntilAnswering(std::string_view screen, int limit = kAnswerLimit) {
        return FramesUntil(
            [&] {
                engine::GameObject* object = Find(screen);
                return object && object->activeInHierarchy() &&
                       scene().System<engine::UiSystem>().TakesInput(*object);
            },
            limit);
    }
    // Presses the control at its centre, as a finger would, and runs the frame the press
    // arrives in, the way the app delivers it; false when the control ignores the press
    // (hidden, disabled or covered). The frame runs either way.
    bool Press(std::string_view control) { return test_support::PressInNextFrame(app_, control); }

    // From the start screen to the first-jump area of the run, without pressing it.
    void ReachFirstTap() {
        Frame();
        ASSERT_TRUE(Press("Play"));
        ASSERT_TRUE(FramesUntil([&] { return Pressable("TapToJump"); }, kRunStartLimit))
            << "the first-jump area never appeared";
    }
    // ...and the first jump: the live run has begun.
    void StartRun() {
        ReachFirstTap();
        ASSERT_TRUE(Press("TapToJump"));
        ASSERT_FALSE(player().inMenu);
    }
    // A character left standing after its first jump is caught by the Shadow.
    // It waits until the death screen takes input, as a player sees it.
    void IdleUntilDeath() {
        ASSERT_TRUE(FramesUntil([&] { return Shown("DeathMenu") || Shown("FinalDeathMenu"); },
                                kIdleDeathLimit))
            << "the Shadow never caught the idle character";
        ASSERT_TRUE(UntilAnswering(Shown("DeathMenu") ? "DeathMenu" : "FinalDeathMenu"))
            << "the death screen never took input";
    }

    // Generous bounds: the camera's descent, the waits and the fade take about 230 frames;
    // the Shadow needs about 5 s to climb to a character left on the first platform.
    static constexpr int kRunStartLimit = 600;
    static constexpr int kIdleDeathLimit = 1200;
    // The Shadow's cover and a death screen's quiet time: about 1.1 s.
    static constexpr int kAnswerLimit = 120;

  private:
    template <class T>
    static T* Must(T* found) {
        // Thrown rather than dereferenced: the test fails with this line, the next one runs.
        if (!found) throw std::runtime_error("the game scene lacks an object the scenario needs");
        return found;
    }

    app::GameApp app_;
};

// One game in its own data folder.
class ScenarioTest : public ::testing::Test {
  protected:
    Game& Launch(uint64_t seed = 1, bool tutorials = false) {
        game_ = std::make_unique<Game>(seed, dir_.path(), tutorials);
        return *game_;
    }
    Game& game() { return *game_; }
    const fs::path& dataDir() const { return dir_.path(); }

    // Leaves the game with every cape bought and wearing `cape` (or nothing, with -1) in its
    // save file, the way a purchase reaches the file, and starts it again. No tutorial stands
    // before the first jump, not even kennen's.
    Game& RelaunchWearing(int cape) {
        Game& first = Launch();
        first.Frame();
        for (game::Cape each : game::kCapeOrder) {
            first.player().capeBought[each] = true;
            first.player().capeWorn[each] = static_cast<int>(each) == cape;
        }
        first.player().tutorial = first.player().kennenTutorial = false;
        first.scene().FindObjectOfType<game::GenericSave>()->SaveData();
        Game& again = Launch();
        again.Frame();
        return again;
    }

    DataDir dir_;
    std::unique_ptr<Game> game_;
};

}  // namespace scenario
