/*
 * Checks what the player controller settles in its first frame (language, sign-in, star count,
 * jump timer), then its animation pulse and the names under which it exposes its fields. Saved
 * state is written onto the player or the menu after they are added and before the tick, so that
 * the frame under test already finds it there. The parameterised suites run one body over rows of
 * starting state and expected result. The last test turns this round: it ticks first and then lets
 * a visitor overwrite the fields, with no later frame to disturb the values it compares.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/reflect.h"
#include "tests/game/player_fixture.h"

namespace player_test {
namespace {

// One row: the language in the save, the language code the device reports, and the name the player
// must hold after a tick. A saved name wins over the device: with "Deutsch" saved and a device on
// "es", the result stays "Deutsch".
struct LanguageCase {
    const char* saved;
    const char* device;
    const char* chosen;
};

class PlayerLanguage : public ::testing::TestWithParam<LanguageCase>, public PlayerWorld {};

TEST_P(PlayerLanguage, AnUnchosenLanguageFollowsTheDevice) {
    const LanguageCase& c = GetParam();
    UseDevice(true, c.device);
    AddPlayer();
    player->idioma = c.saved;
    Tick();
    EXPECT_EQ(player->idioma, c.chosen);
}

// The "fr" row ends as English, just as "en" does, which covers the fallback. The last two rows
// pair a saved name with a different device code, so a device lookup that overwrote the save would
// show.
INSTANTIATE_TEST_SUITE_P(Devices, PlayerLanguage,
                         testing::Values(LanguageCase{"", "es", "Spanish"},
                                         LanguageCase{"", "de", "Deutsch"},
                                         LanguageCase{"", "en", "English"},
                                         LanguageCase{"", "fr", "English"},
                                         LanguageCase{"Deutsch", "es", "Deutsch"},
                                         LanguageCase{"English", "de", "English"}));

struct SignInCase {
    // Becomes the suffix of the test's name, so googletest needs it unique within the suite and
    // made of letters, digits or underscores.
    const char* name;
    bool wish;
    bool signedInBefore;
    bool signedInAfter;
};

class PlayerSignIn : public ::testing::TestWithParam<SignInCase>, public PlayerWorld {};

// A wish of true signs in, but a wish of false does not sign out: the AlreadyIn row starts signed
// in with googleActive false and must still be signed in after the tick.
TEST_P(PlayerSignIn, FollowsTheSavedWishUnlessAlreadySignedIn) {
    const SignInCase& c = GetParam();
    AddPlayer();
    AddMenu();
    menu->googleActive = c.wish;
    if (c.signedInBefore) games().SignIn();
    Tick();
    EXPECT_EQ(games().IsAuthenticated(), c.signedInAfter);
}

INSTANTIATE_TEST_SUITE_P(Wishes, PlayerSignIn,
                         testing::Values(SignInCase{"Wanted", true, false, true},
                                         SignInCase{"NotWanted", false, false, false},
                                         SignInCase{"AlreadyIn", false, true, true}),
                         [](const testing::TestParamInfo<SignInCase>& row) {
                             return row.param.name;
                         });

class PlayerSetUp : public ::testing::Test, public PlayerWorld {};

// The star count starts at 12 so that the reset to 0 is visible.
TEST_F(PlayerSetUp, StartsTheRunWithNoStarsAndTheJumpTimerRunOut) {
    AddPlayer();
    player->inGameStars = 12;
    Tick();
    EXPECT_EQ(player->inGameStars, 0);
    EXPECT_FLOAT_EQ(probe().t(), 1);
}

// AddMenu is not called, so there is no googleActive wish to follow. The session opened beforehand
// has to survive the tick.
TEST_F(PlayerSetUp, WithoutAMenuNothingIsSignedInOrOut) {
    games().SignIn();
    AddPlayer();
    Tick();
    EXPECT_TRUE(games().IsAuthenticated());
}

// The flag is up as soon as Interaction returns, with no frame in between, and the next tick takes
// it down again. The tick before the call gets the first frame's set-up out of the way.
TEST_F(PlayerSetUp, InteractionPulsesItsAnimationFlag) {
    AddPlayer();
    Tick();
    player->Interaction();
    EXPECT_TRUE(animator->GetBool("Interaction"));
    Tick();
    EXPECT_FALSE(animator->GetBool("Interaction"));
}

// Writes through every name the driver's `set` can reach, then reads the dump back.
class FieldWriter : public engine::FieldVisitor {
  public:
    // A bool has no room for a unique mark, so it is inverted and the new value is noted under its
    // name for comparison with the real member.
    void Field(std::string_view name, bool& value) override {
        value = !value;
        flipped[std::string(name)] = value;
    }
    void Field(std::string_view name, int& value) override { value = Next(name); }
    void Field(std::string_view name, int64_t& value) override { value = Next(name); }
    // Whole numbers this small are exact in a float, so the test can cast the field back to int
    // and compare without a tolerance.
    void Field(std::string_view name, float& value) override {
        value = static_cast<float>(Next(name));
    }
    // The text carries the field's own name, so idioma must end up as "idioma!" and a mix-up with
    // another string would be readable in the failure.
    void Field(std::string_view name, std::string& value) override {
        value = std::string(name) + "!";
    }
    // std::to_string prints six decimals, so 2.5 is kept as "2.500000"; expected values have to be
    // formatted the same way.
    void ReadOnly(std::string_view name, double value) override {
        readOnly[std::string(name)] = std::to_string(value);
    }
    void ReadOnly(std::string_view name, std::string_view value) override {
        readOnly[std::string(name)] = std::string(value);
    }

    // Hands out a different number on each call, starting at 101, so two names wired to the same
    // field or swapped with each other cannot both match.
    int Next(std::string_view name) {
        numbers[std::string(name)] = ++counter;
        return counter;
    }

    std::map<std::string, bool> flipped;
    std::map<std::string, int> numbers;
    std::map<std::string, std::string> readOnly;
    int counter = 100;
};

TEST_F(PlayerSetUp, EveryDumpedNameReachesItsOwnField) {
    AddPlayer();
    player->pointsText = &AddLabel("Points");
    player->pointsText->text = "42";
    player->inMenu = true;  // keeps the score and the light as they are
    Tick();
    FieldWriter writer;
    // The visitor writes into the live player, and p refers to that same object, so the tables
    // below read back what was just written.
    player->Reflect(writer);
    const game::PlayerController& p = *player;

    // Pairs each dumped name with the member it should reach. Comparing whole maps also catches a
    // name that is missing or one too many, so a newly reflected bool needs a row here.
    const std::map<std::string, bool> flags = {{"isGrounded", p.isGrounded},
                                               {"tutorial", p.tutorial},
                                               {"kennenTutorial", p.kennenTutorial},
                                               {"isIce", p.isIce},
                                               {"revived", p.revived},
                                               {"nimbus", p.capeWorn[game::Cape::nimbus]},
                                               {"journey", p.capeWorn[game::Cape::journey]},
                                               {"link", p.capeWorn[game::Cape::link]},
                                               {"hollow", p.capeWorn[game::Cape::hollow]},
                                               {"kirby", p.capeWorn[game::Cape::kirby]},
                                               {"kennen", p.capeWorn[game::Cape::kennen]},
                                               {"nimbusBought", p.capeBought[game::Cape::nimbus]},
                                               {"journeyBought", p.capeBought[game::Cape::journey]},
                                               {"linkBought", p.capeBought[game::Cape::link]},
                                               {"hollowBought", p.capeBought[game::Cape::hollow]},
                                               {"kirbyBought", p.capeBought[game::Cape::kirby]},
                                               {"kennenBought", p.capeBought[game::Cape::kennen]},
                                               {"inMenu", p.inMenu},
                                               {"isRecovering", p.isRecovering},
                                               {"inertia", probe().inertia()}};
    EXPECT_EQ(writer.flipped, flags);

    const std::map<std::string, int> numbers = {{"speed", static_cast<int>(p.speed)},
                                                {"jumpSpeed", static_cast<int>(p.jumpSpeed)},
                                                {"money", p.money},
                                                {"points", p.points},
                                                {"inGameStars", p.inGameStars},
                                                {"maxScore", static_cast<int>(p.maxScore)},
                                                {"kennenBoostCount", p.kennenBoostCount},
                                                {"lastScore", static_cast<int>(p.lastScore)},
                                                {"layerMask", probe().layerMask()}};
    EXPECT_EQ(writer.numbers, numbers);
    EXPECT_EQ(p.idioma, "idioma!");

    // at() throws when a name was never reported, which also fails the test.
    EXPECT_EQ(writer.readOnly.at("pointsText"), "42");
    EXPECT_EQ(writer.readOnly.at("starsText"), "");
    EXPECT_EQ(writer.readOnly.at("playerLight.intensity"), std::to_string(2.5));
    // For these names only their presence in the dump is checked, not their value.
    for (const char* name : {"t", "h", "dirLight.intensity", "deathPointsText", "deathStarsText"})
        EXPECT_EQ(writer.readOnly.count(name), 1u) << name;
}

}  // namespace
}  // namespace player_test
