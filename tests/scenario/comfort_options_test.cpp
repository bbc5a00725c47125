/*
 * Drives the comfort settings through the game's own menus and checks their effect in play:
 * rebound keys, reduced motion, high contrast and controller rumble. The fixture's helpers open
 * the controls screen, feed key events and read the state back from the app's dump. Flashes and
 * rumbles are tables of cases, whose functions bring a moment about in a live game while one
 * parameterized test judges the result. Most tests follow the same order: launch, open the
 * controls, switch, close both menus, then start the run.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/autoplayer.h"
#include "engine/input/key_map.h"
#include "engine/input/rumble.h"
#include "engine/physics/box_collider.h"
#include "engine/render/animator.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "game/common/access_preferences.h"
#include "game/common/comfort.h"
#include "game/menus/comfort_options.h"
#include "game/world/contrast_rim.h"
#include "game/world/star.h"
#include "game/world/world_tuning.h"
#include "tests/scenario/scenario_fixture.h"

namespace scenario {
namespace {

using engine::KeyAction;

// Records the moment of each pulse in order, so a test can see both which ones came and how many.
// Returning true reports the pulse as delivered, which the rumble test reads back as "felt".
struct FakeMotor : engine::RumbleMotor {
    std::vector<std::string> moments;
    bool Rumble(const engine::RumblePulse& pulse) override {
        moments.emplace_back(pulse.moment);
        return true;
    }
};

// The event starts zeroed, so fields not set here, such as the modifiers and the repeat count,
// read as none. The key symbol is looked up from the scancode so that the two agree.
SDL_Event Key(Uint32 type, SDL_Scancode code) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = SDL_GetKeyFromScancode(code);
    return e;
}

class ComfortOptionsTest : public ScenarioTest {
  protected:
    // A key pressed and let go within the next frame, as the desktop's event loop feeds it.
    static void KeyPress(Game& game, SDL_Scancode code) {
        game.app().HandleEvent(Key(SDL_KEYDOWN, code), 1080, 1920);
        // The frame has to run between the two events, so that the game sees the key down. The
        // release is only queued up when this returns, which is why callers run one more frame
        // before they check what follows from it.
        game.Frame();
        game.app().HandleEvent(Key(SDL_KEYUP, code), 1080, 1920);
    }
    // The assertions here end only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop the test as well. The 80 frames give the options menu time to come up before its button
    // is pressed.
    static void OpenControls(Game& game) {
        game.Frame();
        ASSERT_TRUE(game.Press("Options"));
        game.Frames(80);
        ASSERT_TRUE(game.Press("Controls"));
        game.Frame();
        ASSERT_TRUE(game.Shown("ControlsScreen"));
    }
    // Takes a new dump on every call, so a value read before a frame says nothing about the state
    // after it.
    static nlohmann::json Comfort(Game& game) { return game.app().Dump()["options"]["comfort"]; }
    static game::ComfortOptions& Options(Game& game) {
        return *game.scene().FindObjectOfType<game::ComfortOptions>();
    }
    // The character standing on a platform of a live run.
    static void Standing(Game& game) {
        // Being grounded is not enough by itself: the character must also not be moving upward, or
        // a jump just begun could pass for standing.
        ASSERT_TRUE(game.FramesUntil(
            [&] { return game.player().isGrounded && game.body().velocity().y <= 0; }, 600));
    }
};

// The first launch captures J and the second must find it in the preferences, with no menu opened
// in between. Trying Space first matters, since after a jump with J the character would no longer
// be standing.
TEST_F(ComfortOptionsTest, ACapturedKeyIsKeptAndJumpsAfterARestartWhileTheOldOneDoesNot) {
    {
        Game& game = Launch();
        ASSERT_NO_FATAL_FAILURE(OpenControls(game));
        ASSERT_TRUE(game.Press("JumpKey"));
        game.Frame();
        EXPECT_EQ(Comfort(game)["capturing"], "jump");
        KeyPress(game, SDL_SCANCODE_J);
        game.Frame();
        EXPECT_EQ(Comfort(game)["keys"]["jump"], "J");
        EXPECT_EQ(Comfort(game)["capturing"], nullptr);
        // The preference holds the scancode as a number, while the dump above shows the key's
        // name.
        EXPECT_EQ(game.preferences().GetInt("KeyJump"), SDL_SCANCODE_J);
    }
    Game& game = Launch();
    EXPECT_EQ(game.input().keyMap().key(KeyAction::kJump), SDL_SCANCODE_J);
    ASSERT_NO_FATAL_FAILURE(game.StartRun());
    ASSERT_NO_FATAL_FAILURE(Standing(game));
    KeyPress(game, SDL_SCANCODE_SPACE);
    game.Frame();
    EXPECT_TRUE(game.player().isGrounded) << "Space jumps no more";
    KeyPress(game, SDL_SCANCODE_J);
    // Checked straight after the key's own frame, while the jump's speed is still fresh.
    EXPECT_GT(game.body().velocity().y, 5) << "J jumps";
}

TEST_F(ComfortOptionsTest, EscapeCancelsACaptureAndATakenKeySwapsWithItsOldAction) {
    Game& game = Launch();
    ASSERT_NO_FATAL_FAILURE(OpenControls(game));
    ASSERT_TRUE(game.Press("BackKey"));
    game.Frame();
    KeyPress(game, SDL_SCANCODE_ESCAPE);
    game.Frame();
    EXPECT_EQ(Comfort(game)["keys"]["back"], "Escape");
    EXPECT_EQ(Comfort(game)["capturing"], nullptr);
    EXPECT_FALSE(game.Shown("ExitMenu")) << "the cancel is not also a Back";

    ASSERT_TRUE(game.Press("LeftKey"));
    game.Frame();
    // Space is jump's key at this point. Giving it to left hands left's old key to jump, so each
    // action still has a key and no key serves two.
    KeyPress(game, SDL_SCANCODE_SPACE);
    game.Frame();
    EXPECT_EQ(Comfort(game)["keys"]["left"], "Space");
    EXPECT_EQ(Comfort(game)["keys"]["jump"], "Left");
    EXPECT_EQ(game.app().Dump()["labels"]["ControlsPrompt"], "Swapped with: Jump");

    ASSERT_TRUE(game.Press("DefaultKeys"));
    game.Frame();
    EXPECT_EQ(game.input().keyMap(), engine::KeyMap::Defaults());
    // The reset must reach the stored preferences as well as the live map, or the old keys would
    // return at the next launch.
    EXPECT_EQ(game::LoadKeyMap(game.preferences()), engine::KeyMap::Defaults());
}

TEST_F(ComfortOptionsTest, BothSwitchesAreKeptInThePreferences) {
    {
        Game& game = Launch();
        ASSERT_NO_FATAL_FAILURE(OpenControls(game));
        ASSERT_TRUE(game.Press("ReducedMotion"));
        ASSERT_TRUE(game.Press("HighContrast"));
        game.Frame();
        EXPECT_EQ(Comfort(game)["reducedMotion"], true);
        EXPECT_EQ(Comfort(game)["highContrast"], true);
        EXPECT_EQ(Options(game).reducedMotionValue->text, "On");
    }
    Game& again = Launch();
    EXPECT_TRUE(game::ComfortOf(again.scene()).reducedMotion);
    EXPECT_TRUE(game::ComfortOf(again.scene()).highContrast);
}

// The settings belong to the scene: a second game in the same process, on a data folder of
// its own, neither sees them nor undoes them when it reads its own preferences.
TEST_F(ComfortOptionsTest, EachGameHasSettingsOfItsOwn) {
    Game& game = Launch();
    ASSERT_NO_FATAL_FAILURE(OpenControls(game));
    ASSERT_TRUE(game.Press("HighContrast"));
    DataDir otherFolder;
    Game other(1, otherFolder.path());
    other.Frame();
    EXPECT_FALSE(game::ComfortOf(other.scene()).highContrast);
    // The first game runs a frame after the second has loaded its own preferences, so a setting
    // shared between them would show up here.
    game.Frame();
    EXPECT_TRUE(game::ComfortOf(game.scene()).highContrast);
    EXPECT_EQ(Comfort(game)["highContrast"], true);
}

// Each flash of the game, made to happen, and whether it showed.
struct FlashCase {
    // The name becomes part of the test's name, so it must be unique and made of letters, digits
    // or underscores. Both functions get the same game, with make always run before seen.
    const char* name;
    std::function<void(Game&)> make;
    std::function<bool(Game&)> seen;
};

// A flash counts as seen when its particles start with some opacity. A missing effect, or one
// without a particle system, counts as not seen.
bool ParticlesSeen(engine::GameObject* effect) {
    auto* particles = effect ? effect->GetComponent<engine::ParticleSystem>() : nullptr;
    return particles && particles->startColor.a > 0;
}

// The copies of an effect template riding on the character.
engine::GameObject* OnCharacter(Game& game, std::string_view name) {
    for (engine::GameObject* child : game.player().transform().children())
        if (child->name() == name) return child;
    return nullptr;
}

// A star of the column, shown as its generator would show it.
game::Star* FirstStar(Game& game) {
    // Gives null while the column has no star yet, so callers wait on it with FramesUntil. Each
    // call also switches the star on, even one that has been picked up.
    const auto& stars = game.scene().ComponentsOfType(typeid(game::Star));
    if (stars.empty()) return nullptr;
    auto* star = static_cast<game::Star*>(stars.front());
    star->gameObject().SetActive(true);
    return star;
}

const FlashCase kFlashes[] = {
    {"ThunderGlow",
     [](Game& game) {
         auto* animator = game.player().GetComponent<engine::Animator>();
         animator->SetBool("BoostJump", true);
         game.Frames(10);
     },
     [](Game& game) {
         // A red channel above 1 is brighter than the plain sprite, and the extra 0.01 leaves room
         // for rounding.
         return game.player().GetComponent<engine::SpriteRenderer>()->color.r > 1.01f;
     }},
    {"ThunderBurst",
     [](Game& game) {
         game.player().capeWorn[game::Cape::kennen] = true;
         game.player().kennenBoostCount = 3;
         game.Frame();
     },
     [](Game& game) { return ParticlesSeen(OnCharacter(game, "Thunder Burst")); }},
    {"StarHalo",
     [](Game& game) {
         ASSERT_TRUE(game.FramesUntil([&] { return FirstStar(game) != nullptr; }, 600));
         // The pickup is triggered by hand with the character's own collider, so the case does not
         // depend on the climb passing through a star.
         FirstStar(game)->OnTriggerEnter(*game.player().GetComponent<engine::BoxCollider>());
         game.Frame();
     },
     [](Game& game) { return ParticlesSeen(OnCharacter(game, "Halo")); }},
    {"StarSparks",
     [](Game& game) {
         ASSERT_TRUE(game.FramesUntil([&] { return FirstStar(game) != nullptr; }, 600));
         game::Star* star = FirstStar(game);
         star->OnTriggerEnter(*game.player().GetComponent<engine::BoxCollider>());
         game.Frame();
         // Renaming the star lets the check below find this very one. Going through FirstStar
         // again would switch it back on and might return another.
         star->gameObject().SetName("Picked");
     },
     [](Game& game) {
         engine::GameObject* picked = game.Find("Picked");
         // The sparks are looked up by position, as the star's second child, so the order of its
         // children matters here.
         return picked && ParticlesSeen(picked->transform().GetChild(1));
     }},
};

class ReducedMotion : public ComfortOptionsTest, public ::testing::WithParamInterface<FlashCase> {};

TEST_P(ReducedMotion, SwitchesTheFlashOff) {
    // The pass with full motion is the control: it proves that the case really produces its flash.
    // Without it, the calm pass would also succeed if nothing had happened at all.
    for (bool calm : {false, true}) {
        SCOPED_TRACE(calm ? "reduced motion" : "full motion");
        Game& game = Launch();
        ASSERT_NO_FATAL_FAILURE(OpenControls(game));
        if (calm) {
            ASSERT_TRUE(game.Press("ReducedMotion"));
        }
        ASSERT_TRUE(game.Press("ControlsClose"));
        ASSERT_TRUE(game.Press("BackOptions"));
        ASSERT_NO_FATAL_FAILURE(game.StartRun());
        ASSERT_NO_FATAL_FAILURE(GetParam().make(game));
        EXPECT_EQ(GetParam().seen(game), !calm);
    }
}

INSTANTIATE_TEST_SUITE_P(Flashes, ReducedMotion, ::testing::ValuesIn(kFlashes),
                         [](const auto& param) { return std::string(param.param.name); });

// Reduced motion may change only what is shown. Two climbs with the same launch argument and the
// same bot settings must end after 3600 frames with equal points and equal bodies.
TEST_F(ComfortOptionsTest, ReducedMotionClimbsTheSameColumn) {
    auto climb = [&](bool calm) {
        Game& game = Launch(5);
        // Set directly in the scene instead of through the menu, so both climbs run the same
        // number of frames and differ in this flag alone.
        game.scene().System<game::ComfortSettings>().current.reducedMotion = calm;
        app::Autoplayer bot(game.scene(), 77, 1);
        bot.Play(true);
        for (int i = 0; i < 3600; ++i) {
            game.Frame();
        }
        EXPECT_GT(game.player().inGameStars, 0) << "the climb should pick up stars to compare";
        return std::make_pair(game.app().Dump()["bodies"], game.player().points);
    };
    const auto full = climb(false);
    const auto calm = climb(true);
    EXPECT_EQ(full.second, calm.second);
    EXPECT_EQ(full.first, calm.first);
}

TEST_F(ComfortOptionsTest, HighContrastRimsEveryPlatformAndBacksTheHud) {
    Game& game = Launch();
    ASSERT_NO_FATAL_FAILURE(OpenControls(game));
    ASSERT_TRUE(game.Press("HighContrast"));
    ASSERT_TRUE(game.Press("ControlsClose"));
    ASSERT_TRUE(game.Press("BackOptions"));
    // Climbs until the column has grown past the starting platforms.
    app::Autoplayer bot(game.scene(), 77, 1);
    bot.Play(true);
    for (int i = 0; i < 900; ++i) {
        game.Frame();
    }
    const auto& platforms = game.scene().FindAllWithTag("Terrain");
    ASSERT_FALSE(platforms.empty());
    int rimmed = 0;
    for (engine::GameObject* platform : platforms) {
        auto* rock = platform->GetComponent<engine::SpriteRenderer>();
        // The starting ledges are drawn otherwise and go without.
        if (!rock || !rock->sprite ||
            std::fabs(rock->sprite->size.x - game::tuning::kPlatformWidth) > 0.01f)
            continue;
        ++rimmed;
        auto* rim = platform->GetComponentInChildren<game::ContrastRim>();
        ASSERT_NE(rim, nullptr) << platform->name();
        EXPECT_TRUE(rim->GetComponent<engine::SpriteRenderer>()->visible);
    }
    // Makes sure the loop met real platforms, since it skips whatever does not match the width.
    EXPECT_GE(rimmed, 3);
    for (const game::ImageRef& plate : Options(game).hudPlates) {
        ASSERT_TRUE(plate);
        EXPECT_TRUE(plate->enabled);
    }
    // Switching off in mid run must take effect on platforms that already have their rims, not
    // just on later ones.
    Options(game).ToggleHighContrast();
    game.Frame();
    for (engine::Component* rim : game.scene().ComponentsOfType(typeid(game::ContrastRim)))
        EXPECT_FALSE(rim->GetComponent<engine::SpriteRenderer>()->visible);
    EXPECT_FALSE(Options(game).hudPlates[0]->enabled);
}

// The moment is the exact text expected both from the motor and in the dump, while the name only
// labels the test.
struct RumbleCase {
    const char* name;
    const char* moment;
    std::function<void(Game&)> reach;
};

const RumbleCase kRumbles[] = {
    {"ThunderJump", "thunder jump",
     [](Game& game) {
         ASSERT_NO_FATAL_FAILURE(game.StartRun());
         game.player().capeWorn[game::Cape::kennen] = true;
         game.player().kennenBoostCount = 3;
         game.Frame();
     }},
    {"JourneyLaunch", "journey launch",
     [](Game& game) {
         // The capes are exchanged before the run begins, because the launch itself is the moment
         // under test. That is also why this case taps by itself and waits for the menu state to
         // end instead of calling StartRun.
         game.player().capeWorn[game::Cape::nimbus] = false;
         game.player().capeWorn[game::Cape::journey] = true;
         ASSERT_NO_FATAL_FAILURE(game.ReachFirstTap());
         ASSERT_TRUE(game.Press("TapToJump"));
         ASSERT_TRUE(game.FramesUntil([&] { return !game.player().inMenu; }, 600));
     }},
    {"Death", "death",
     [](Game& game) {
         ASSERT_NO_FATAL_FAILURE(game.StartRun());
         ASSERT_NO_FATAL_FAILURE(game.IdleUntilDeath());
     }},
};

class Rumble : public ComfortOptionsTest, public ::testing::WithParamInterface<RumbleCase> {};

TEST_P(Rumble, ShakesTheControllerOnceAtTheMoment) {
    Game& game = Launch();
    FakeMotor motor;
    // The motor is a local of this test and is handed over as a plain pointer, so it is taken out
    // again at the end, before it goes out of scope.
    game.input().SetRumbleMotor(&motor);
    ASSERT_NO_FATAL_FAILURE(GetParam().reach(game));
    // The extra frames give a repeated pulse the chance to appear. The comparison below is with a
    // list of exactly one, so a second pulse or a different one fails.
    game.Frames(5);
    EXPECT_EQ(motor.moments, std::vector<std::string>{GetParam().moment});
    const nlohmann::json last = Comfort(game)["lastRumble"];
    EXPECT_EQ(last["moment"], GetParam().moment);
    EXPECT_EQ(last["felt"], true);
    game.input().SetRumbleMotor(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Moments, Rumble, ::testing::ValuesIn(kRumbles),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace scenario
