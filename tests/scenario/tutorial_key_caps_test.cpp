// The keycaps of the tutorial's jump hints: they name the key the player put jump on, in the
// run the key was chosen and after a restart, and a phone shows its touch spots instead.
#include <SDL.h>

#include <array>
#include <string>

#include "engine/ui/label.h"
#include "tests/scenario/scenario_fixture.h"

namespace scenario {
namespace {

// The caps that stand for the jump: one on the first panel, two on the third.
constexpr std::array<const char*, 3> kJumpWords{"SpaceKeyWord", "FirstTapWord", "SecondTapWord"};

struct KeyCase {
    const char* name;
    SDL_Scancode key;  // SDL_SCANCODE_UNKNOWN: the keys are left as they come
    const char* shown;
};

SDL_Event Key(Uint32 type, SDL_Scancode code) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = SDL_GetKeyFromScancode(code);
    return e;
}

// Puts jump on `key` through the options' Controls panel, back on the start screen.
void ChooseJumpKey(Game& game, SDL_Scancode key) {
    game.Frame();
    ASSERT_TRUE(game.Press("Options"));
    game.Frames(80);
    ASSERT_TRUE(game.Press("Controls"));
    game.Frame();
    ASSERT_TRUE(game.Press("JumpKey"));
    game.Frame();
    game.app().HandleEvent(Key(SDL_KEYDOWN, key), 1080, 1920);
    game.Frame();
    game.app().HandleEvent(Key(SDL_KEYUP, key), 1080, 1920);
    game.Frame();
    ASSERT_TRUE(game.Press("ControlsClose"));
    ASSERT_TRUE(game.Press("BackOptions"));
    game.Frame();
}

class TutorialKeyCaps : public ScenarioTest, public ::testing::WithParamInterface<KeyCase> {
  protected:
    static std::string Word(Game& game, const char* name) {
        engine::GameObject* word = game.Find(name);
        if (!word) return "(none)";
        return word->GetComponent<engine::Label>()->text;
    }
    // Plays the first run's panels up to the third, reading each jump cap as its panel shows.
    static std::array<std::string, 3> WordsOnThePanels(Game& game) {
        std::array<std::string, 3> words;
        game.Frame();
        EXPECT_TRUE(game.Press("Play"));
        auto reach = [&](const char* panel) {
            EXPECT_TRUE(game.FramesUntil([&] { return game.Shown(panel); }, Game::kRunStartLimit))
                << panel;
        };
        auto pass = [&](const std::string& panel) {
            const std::string next = panel + "Continue";
            EXPECT_TRUE(game.FramesUntil([&] { return game.Pressable(next); }, 600)) << next;
            EXPECT_TRUE(game.Press(next));
        };
        reach("FirstTutorial");
        words[0] = Word(game, kJumpWords[0]);
        pass("FirstTutorial");
        reach("SecondTutorial");
        pass("SecondTutorial");
        reach("ThirdTutorial");
        words[1] = Word(game, kJumpWords[1]);
        words[2] = Word(game, kJumpWords[2]);
        return words;
    }
};

TEST_P(TutorialKeyCaps, NameTheJumpKeyAlsoAfterARestart) {
    const KeyCase& c = GetParam();
    const std::array<std::string, 3> expected{c.shown, c.shown, c.shown};
    {
        Game& game = Launch(1, /*tutorials=*/true);
        if (c.key != SDL_SCANCODE_UNKNOWN) {
            ASSERT_NO_FATAL_FAILURE(ChooseJumpKey(game, c.key));
        }
        EXPECT_EQ(WordsOnThePanels(game), expected) << "in the run the key was chosen";
    }
    Game& game = Launch(1, /*tutorials=*/true);
    EXPECT_EQ(WordsOnThePanels(game), expected) << "after a restart";
}

const KeyCase kKeys[] = {
    {"Default", SDL_SCANCODE_UNKNOWN, "Space"},
    {"Letter", SDL_SCANCODE_J, "J"},
    {"LongName", SDL_SCANCODE_LSHIFT, "Left Shift"},
};

INSTANTIATE_TEST_SUITE_P(Keys, TutorialKeyCaps, ::testing::ValuesIn(kKeys),
                         [](const auto& param) { return std::string(param.param.name); });

// A phone is told to tap, whatever the keyboard's map says: touch spots, no keycaps.
using PhoneTutorial = ScenarioTest;

TEST_F(PhoneTutorial, ShowsTouchSpotsWhateverTheKeys) {
    {
        Game& game = Launch(1, /*tutorials=*/true);
        ASSERT_NO_FATAL_FAILURE(ChooseJumpKey(game, SDL_SCANCODE_J));
    }
    app::Options options = Game::MakeOptions(1, dataDir());
    options.device = true;
    app::GameApp phone(options);
    for (const char* word : kJumpWords) {
        bool found = false;
        for (engine::Component* c : phone.scene().components())
            found = found || c->gameObject().name() == word;
        EXPECT_FALSE(found) << word;
    }
    bool spot = false;
    for (engine::Component* c : phone.scene().components())
        spot = spot || c->gameObject().name() == "TapSpot";
    EXPECT_TRUE(spot);
}

}  // namespace
}  // namespace scenario
