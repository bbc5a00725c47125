/*
 * Feeds made-up SDL key events through the engine's event handler and checks what each key does
 * under the default key map and under changed ones. Other tests work on the map alone: swapping
 * keys, filling gaps and refusing reserved keys. The rest covers capturing a key for a new binding
 * and passing rumble to a motor. Results such as a jump or a confirm belong to one frame, so they
 * are read before the next tap begins another.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/input/key_map.h"
#include "engine/input/sdl_input.h"
#include "tests/game/log_lines.h"

namespace {

using engine::Input;
using engine::KeyAction;
using engine::KeyMap;

// The event is zeroed first, and both the physical code and the key symbol are filled in, as in a
// real SDL event; the symbol follows the current keyboard layout.
SDL_Event Key(Uint32 type, SDL_Scancode code) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = SDL_GetKeyFromScancode(code);
    return e;
}

class KeyInput : public ::testing::Test {
  protected:
    void Press(SDL_Scancode code) {
        engine::HandleSdlEvent(Key(SDL_KEYDOWN, code), input, 540, 960, 540, 960);
    }
    void Release(SDL_Scancode code) {
        engine::HandleSdlEvent(Key(SDL_KEYUP, code), input, 540, 960, 540, 960);
    }
    // Down and up within one frame, then the edges are looked at.
    void Tap(SDL_Scancode code) {
        // A new frame starts before the press, so results left from an earlier key cannot pass for
        // this one's. Only the press is sent; a test that needs the key up again calls Release.
        input.BeginFrame();
        Press(code);
    }

    engine::Scene scene;
    // Built from the scene above, so the two must keep this order.
    Input input{scene};
};

// Whether a frame's input shows the action.
bool Did(const Input& input, KeyAction action) {
    // There is no default branch, which lets compilers warn when an action is added but not
    // handled here. Left and right are read from the sign of the axis, so opposite keys held
    // together would blur the answer.
    switch (action) {
        case KeyAction::kJump:
            return input.tap();
        case KeyAction::kLeft:
            return input.horizontalAxis() < 0;
        case KeyAction::kRight:
            return input.horizontalAxis() > 0;
        case KeyAction::kBack:
            return input.backPressed();
    }
    return false;
}

struct RemapCase {
    const char* name;
    KeyAction action;
    SDL_Scancode old;
    SDL_Scancode fresh;
    bool oldKeyStays;  // Escape goes back whatever the map
};

class RemappedKey : public KeyInput, public ::testing::WithParamInterface<RemapCase> {};

TEST_P(RemappedKey, DoesTheActionAndTheOldKeyOnlyWhenItIsFixed) {
    const RemapCase& c = GetParam();
    Tap(c.old);
    EXPECT_TRUE(Did(input, c.action)) << "the default key works before the change";
    // Let go before the map changes, so that a held key cannot affect the later checks.
    Release(c.old);

    KeyMap map = KeyMap::Defaults();
    map.Bind(c.action, c.fresh);
    // Bind changed only the local map; this call is what puts it into use.
    input.SetKeyMap(map);

    Tap(c.fresh);
    EXPECT_TRUE(Did(input, c.action));
    Release(c.fresh);
    Tap(c.old);
    EXPECT_EQ(Did(input, c.action), c.oldKeyStays);
    Release(c.old);
}

// Each case's name ends up in the test's name, so names must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Actions, RemappedKey,
    ::testing::Values(
        RemapCase{"Jump", KeyAction::kJump, SDL_SCANCODE_SPACE, SDL_SCANCODE_J, false},
        RemapCase{"Left", KeyAction::kLeft, SDL_SCANCODE_LEFT, SDL_SCANCODE_H, false},
        RemapCase{"Right", KeyAction::kRight, SDL_SCANCODE_RIGHT, SDL_SCANCODE_L, false},
        RemapCase{"Back", KeyAction::kBack, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_P, true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(KeyInput, MenuKeysStayWhereTheyAreWhateverTheMap) {
    KeyMap map = KeyMap::Defaults();
    map.Bind(KeyAction::kJump, SDL_SCANCODE_J);
    map.Bind(KeyAction::kLeft, SDL_SCANCODE_H);
    input.SetKeyMap(map);
    // Space no longer jumps but still presses the focused control.
    Tap(SDL_SCANCODE_SPACE);
    EXPECT_TRUE(input.submitted());
    EXPECT_FALSE(input.tap());
    // Enter confirms and jumps, as a click does.
    Tap(SDL_SCANCODE_RETURN);
    EXPECT_TRUE(input.submitted());
    EXPECT_TRUE(input.tap());
    // The old left key still steps through a menu, without moving the character.
    Tap(SDL_SCANCODE_LEFT);
    // Menu steps and character movement are read separately, so one can respond while the other
    // stays still.
    EXPECT_EQ(input.navigation(), -1);
    EXPECT_FLOAT_EQ(input.horizontalAxis(), 0);
}

TEST_F(KeyInput, AAndDMoveUntilTheyAreGivenToAnAction) {
    Tap(SDL_SCANCODE_A);
    EXPECT_FLOAT_EQ(input.horizontalAxis(), -1);
    Release(SDL_SCANCODE_A);
    KeyMap map = KeyMap::Defaults();
    // A moves left by default without being the key the map lists for that action; binding it to
    // the jump takes the movement away.
    map.Bind(KeyAction::kJump, SDL_SCANCODE_A);
    input.SetKeyMap(map);
    Tap(SDL_SCANCODE_A);
    EXPECT_TRUE(input.tap());
    EXPECT_FLOAT_EQ(input.horizontalAxis(), 0);
}

TEST_F(KeyInput, AChangedMapLetsGoOfHeldMovementKeys) {
    // The key is still down when the map changes. Its release would arrive when it no longer means
    // left, so the axis has to be cleared by the change itself.
    Press(SDL_SCANCODE_LEFT);
    ASSERT_FLOAT_EQ(input.horizontalAxis(), -1);
    KeyMap map = KeyMap::Defaults();
    map.Bind(KeyAction::kLeft, SDL_SCANCODE_H);
    input.SetKeyMap(map);
    EXPECT_FLOAT_EQ(input.horizontalAxis(), 0) << "no key stuck down under the old meaning";
}

TEST(KeyMapBinding, ATakenKeySwapsWithTheActionThatHadIt) {
    KeyMap map = KeyMap::Defaults();
    // Bind returns the action that lost the key. Space belonged to the jump, so the jump receives
    // the left action's former key in exchange.
    std::optional<KeyAction> loser = map.Bind(KeyAction::kLeft, SDL_SCANCODE_SPACE);
    ASSERT_TRUE(loser.has_value());
    EXPECT_EQ(*loser, KeyAction::kJump);
    EXPECT_EQ(map.key(KeyAction::kLeft), SDL_SCANCODE_SPACE);
    EXPECT_EQ(map.key(KeyAction::kJump), SDL_SCANCODE_LEFT);
    // Binding a key to the action that has it already takes it from nobody.
    EXPECT_EQ(map.Bind(KeyAction::kLeft, SDL_SCANCODE_SPACE), std::nullopt);
    // Escape cannot go to the jump: the back key the jump takes instead is its default.
    map = KeyMap::Defaults();
    // Back first moves from Escape to J, which no action holds by default. It then takes Space
    // from the jump, and the jump is left with J.
    map.Bind(KeyAction::kBack, SDL_SCANCODE_J);
    map.Bind(KeyAction::kBack, SDL_SCANCODE_SPACE);
    EXPECT_EQ(map.key(KeyAction::kBack), SDL_SCANCODE_SPACE);
    EXPECT_EQ(map.key(KeyAction::kJump), SDL_SCANCODE_J);
}

// Whatever a player puts on one key, one action after another, every action keeps a key of
// its own, and Escape still goes back.
TEST_F(KeyInput, EveryActionKeepsAKeyAndEscapeStillGoesBack) {
    // One key that no action holds, one that belongs to the jump and one reserved for going back.
    for (SDL_Scancode one : {SDL_SCANCODE_J, SDL_SCANCODE_SPACE, SDL_SCANCODE_ESCAPE}) {
        SCOPED_TRACE(KeyMap::KeyName(one));
        KeyMap map = KeyMap::Defaults();
        // The second round starts from the map the first one left, so swaps are also tried from an
        // arrangement other than the defaults.
        for (int round = 0; round < 2; ++round)
            for (KeyAction action : engine::kKeyActions) map.Bind(action, one);
        for (KeyAction action : engine::kKeyActions) {
            const int key = map.key(action);
            EXPECT_NE(key, KeyMap::kNoKey) << KeyActionName(action);
            // Looking the key up must lead back to the same action, which fails if two actions
            // share a key.
            EXPECT_EQ(map.ActionOf(key), action) << KeyActionName(action);
            if (action != KeyAction::kBack) {
                EXPECT_NE(key, SDL_SCANCODE_ESCAPE);
            }
        }
        input.SetKeyMap(map);
        Tap(SDL_SCANCODE_ESCAPE);
        EXPECT_TRUE(input.backPressed());
        Release(SDL_SCANCODE_ESCAPE);
    }
}

TEST(KeyMapBinding, AMapWithActionsWithoutAKeyIsCompleted) {
    KeyMap map = KeyMap::Defaults();
    map.Clear(KeyAction::kLeft);
    map.Clear(KeyAction::kBack);
    map.Complete();
    EXPECT_EQ(map, KeyMap::Defaults());
    // The jump takes the left arrow and the left action gets Space in return, which is then
    // cleared. Its default is now in use, so Complete has to find another key and gives it Space,
    // the jump's free default.
    map.Bind(KeyAction::kJump, SDL_SCANCODE_LEFT);
    map.Clear(KeyAction::kLeft);
    map.Complete();
    EXPECT_EQ(map.key(KeyAction::kLeft), SDL_SCANCODE_SPACE);
}

TEST(KeyMapBinding, KeysThatBelongToSomethingElseAreRefused) {
    // Besides reserved keys the list holds numbers that are no key at all: 0, a negative one,
    // SDL_NUM_SCANCODES, which lies just past the last valid code, and one far beyond it.
    for (int code :
         {int(SDL_SCANCODE_RETURN), int(SDL_SCANCODE_KP_ENTER), int(SDL_SCANCODE_AC_BACK),
          int(SDL_SCANCODE_F11), 0, -4, int(SDL_NUM_SCANCODES), 9999}) {
        SCOPED_TRACE(code);
        KeyMap map = KeyMap::Defaults();
        EXPECT_FALSE(KeyMap::Bindable(code));
        map.Bind(KeyAction::kJump, code);
        // A refused key must leave the whole map as it was, including the key the jump already
        // had.
        EXPECT_EQ(map, KeyMap::Defaults());
    }
    // Whether Escape is allowed depends on the action, so this form of the check takes both.
    EXPECT_TRUE(KeyMap::Bindable(KeyAction::kBack, SDL_SCANCODE_ESCAPE));
    EXPECT_FALSE(KeyMap::Bindable(KeyAction::kJump, SDL_SCANCODE_ESCAPE));
    EXPECT_EQ(KeyMap::KeyName(SDL_SCANCODE_SPACE), "Space");
    EXPECT_EQ(KeyMap::KeyName(KeyMap::kNoKey), "-");
}

TEST_F(KeyInput, ACaptureTakesTheNextKeyWholeAndEscapeCancelsIt) {
    input.BeginKeyCapture();
    // Enter is not a key one can bind: the capture waits on, and nothing is confirmed.
    Tap(SDL_SCANCODE_RETURN);
    EXPECT_EQ(input.capture(), Input::Capture::kWaiting);
    EXPECT_FALSE(input.submitted());
    // Space normally both jumps and confirms, so it shows that a captured key reaches neither use.
    Tap(SDL_SCANCODE_SPACE);
    EXPECT_EQ(input.capture(), Input::Capture::kTaken);
    EXPECT_EQ(input.capturedKey(), SDL_SCANCODE_SPACE);
    EXPECT_FALSE(input.tap()) << "the answer is no jump";
    EXPECT_FALSE(input.submitted()) << "and presses no control";

    // Ending the capture comes before starting another, and also before Escape can go back again,
    // as the last check shows.
    input.EndKeyCapture();
    input.BeginKeyCapture();
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(input.capture(), Input::Capture::kCancelled);
    EXPECT_FALSE(input.backPressed()) << "the cancel does not also go back";
    input.EndKeyCapture();
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(input.backPressed());
}

// Keeps the name of each pulse as its own string, and its answer decides whether the input reports
// the pulse as felt.
struct FakeMotor : engine::RumbleMotor {
    std::vector<std::string> moments;
    bool has = true;
    bool Rumble(const engine::RumblePulse& pulse) override {
        moments.emplace_back(pulse.moment);
        return has;
    }
};

TEST_F(KeyInput, RumbleGoesToTheMotorAndIsRecorded) {
    FakeMotor motor;
    input.SetRumbleMotor(&motor);
    input.Rumble({"thunder jump", 0.8f, 1, 300});
    ASSERT_EQ(motor.moments, std::vector<std::string>{"thunder jump"});
    EXPECT_TRUE(input.lastRumble().felt);
    EXPECT_EQ(input.lastRumble().pulse.milliseconds, 300);
    // The motor now answers that it cannot rumble; the pulse must still be recorded and counted,
    // only not as felt.
    motor.has = false;
    input.Rumble({"death", 0.6f, 0.2f, 240});
    EXPECT_FALSE(input.lastRumble().felt);
    EXPECT_EQ(input.lastRumble().pulse.moment, "death");
    EXPECT_EQ(input.lastRumble().count, 2);
}

TEST_F(KeyInput, WithoutAControllerARumbleDoesNothingAndSaysNothing) {
    // Created before the rumbles so that it catches lines logged during them. The call is repeated
    // to show that later attempts stay silent too.
    game_test::WarningLines warnings;
    for (int i = 0; i < 3; ++i) input.Rumble({"death", 0.6f, 0.2f, 240});
    EXPECT_FALSE(input.lastRumble().felt);
    EXPECT_TRUE(warnings.lines.empty());
}

}  // namespace
