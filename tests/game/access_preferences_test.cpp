/*
 * Checks that key bindings and comfort settings survive a round trip through the preference file,
 * and that unusable bindings give the default keys with one warning. Each test works in a fresh
 * temporary directory, filled either by the game's own save functions or by raw JSON. A store
 * opened on that directory then feeds the load functions.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <SDL.h>

#include "engine/input/key_map.h"
#include "engine/platform/preference_store.h"
#include "game/common/access_preferences.h"
#include "tests/game/log_lines.h"

namespace {

namespace fs = std::filesystem;
using engine::KeyAction;
using engine::KeyMap;

class AccessPreferences : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so afterwards the string holds the name
        // of the directory it made.
        std::string pattern = (fs::temp_directory_path() / "lumivale-access-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        // With an error code passed in, a failed delete is ignored instead of throwing out of the
        // teardown.
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    void Write(const std::string& json) {
        std::ofstream(dir / engine::PreferenceStore::kFileName) << json;
    }

    fs::path dir;
};

TEST_F(AccessPreferences, TheKeysAndSettingsComeBackFromTheFile) {
    KeyMap map = KeyMap::Defaults();
    map.Bind(KeyAction::kJump, SDL_SCANCODE_J);
    map.Bind(KeyAction::kBack, SDL_SCANCODE_SPACE);  // takes Space from nobody now
    map.Clear(KeyAction::kRight);
    {
        // The inner scope ends this store before a second one opens on the same directory.
        engine::PreferenceStore store(dir);
        game::SaveKeyMap(store, map);
        game::SaveComfort(store, {.reducedMotion = true, .highContrast = false});
    }
    engine::PreferenceStore again(dir);
    // The action an older game left without a key gets its own back.
    KeyMap completed = map;
    completed.Complete();
    EXPECT_EQ(completed.key(KeyAction::kRight), SDL_SCANCODE_RIGHT);
    EXPECT_EQ(game::LoadKeyMap(again), completed);
    const game::Comfort comfort = game::LoadComfort(again);
    EXPECT_TRUE(comfort.reducedMotion);
    EXPECT_FALSE(comfort.highContrast);
}

TEST_F(AccessPreferences, NothingSavedIsTheDefaultsSilently) {
    game_test::WarningLines warnings;
    engine::PreferenceStore store(dir);
    EXPECT_EQ(game::LoadKeyMap(store), KeyMap::Defaults());
    EXPECT_FALSE(game::LoadComfort(store).reducedMotion);
    EXPECT_TRUE(warnings.lines.empty());
}

struct BrokenCase {
    // Becomes part of the test's name, so it holds letters and digits but no spaces.
    const char* name;
    const char* file;
    const char* said;  // a part of the one warning
};

class BrokenKeys : public AccessPreferences, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenKeys, FallBackToTheDefaultsWithOneLine) {
    const BrokenCase& c = GetParam();
    Write(c.file);
    // Created before the store, so that a warning from the store itself counts towards the one
    // line too.
    game_test::WarningLines warnings;
    engine::PreferenceStore store(dir);
    const KeyMap map = game::LoadKeyMap(store);
    // One bad entry discards the good ones as well: in NoSuchKey the 13 for KeyJump is usable, yet
    // the whole map must equal the defaults.
    EXPECT_EQ(map, KeyMap::Defaults());
    ASSERT_EQ(warnings.lines.size(), 1u);
    EXPECT_TRUE(warnings.Mentions(c.said)) << warnings.lines[0];
}

// 13 is J, 40 is Enter, 44 is Space.
INSTANTIATE_TEST_SUITE_P(
    Entries, BrokenKeys,
    ::testing::Values(BrokenCase{"NoSuchKey", R"({"KeyJump": 13, "KeyLeft": 9999})",
                                 "KeyLeft is 9999"},
                      BrokenCase{"Negative", R"({"KeyBack": -3})", "KeyBack is -3"},
                      BrokenCase{"AMenuKey", R"({"KeyJump": 40})", "KeyJump is 40"},
                      BrokenCase{"Shared", R"({"KeyJump": 13, "KeyRight": 13})", "share a key"},
                      BrokenCase{"SharedWithADefault", R"({"KeyLeft": 44})", "share a key"},
                      // The store drops what is no integer and says so; the key keeps its default.
                      BrokenCase{"NotANumber", R"({"KeyJump": "Space"})", "KeyJump"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
