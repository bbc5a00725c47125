/*
 * Checks how the saved record turns into JSON and back. Writing must give a fixed key order and
 * values that read back exactly. Reading is graded by damage: absent or unknown keys pass
 * silently, a value of the wrong kind leaves its default and a warning, a value out of range is
 * mended with a warning, and text that is no JSON object yields an error and no record. Each
 * reading is therefore tested for data before it is dereferenced.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "game/persistence/game_data.h"

namespace {

using game::GameData;
using game::GameDataFromJson;
using game::GameDataToJson;

// The key is searched for with its quotes, so a warning about "nimbusBuy" does not count as one
// about "nimbus".
bool Mentions(const std::vector<std::string>& warnings, const std::string& key) {
    for (const std::string& w : warnings)
        if (w.find("\"" + key + "\"") != std::string::npos) return true;
    return false;
}

TEST(PersistenceGameData, WritesTheTwentyFourKeysInOrderOnOneLine) {
    GameData data;
    data.money = 1234;
    // Above INT_MAX (2147483647), so a 32-bit path through the writer would show.
    data.maxScore = 3000000000LL;
    data.lastScore = 12.5f;
    data.timeAd = -1;
    data.dayAd = 31;
    data.musicVolume = 0.7f;
    data.sfxVolume = 0.1f;
    data.idioma = "Deutsch";
    // A worn cape is written under its plain name and a bought one under the name with Buy added;
    // setting a different cape in each array would expose a mix-up.
    data.worn[game::Cape::kirby] = true;
    data.bought[game::Cape::hollow] = true;
    data.tutorial = true;
    // Floats keep a fraction even when whole (-1.0) and use short digits (0.7, not 0.699999988),
    // while integers carry no fraction. The whole text is compared, so a new or moved key must be
    // changed here too.
    EXPECT_EQ(GameDataToJson(data),
              R"({"money":1234,"maxScore":3000000000,"lastScore":12.5,"timeAd":-1.0,)"
              R"("dayAd":31,"googleActive":false,"hideGoogleScreen":false,"musicVolume":0.7,)"
              R"("sfxVolume":0.1,"idioma":"Deutsch","nimbus":false,"journey":false,)"
              R"("kirby":true,"link":false,"kennen":false,"hollow":false,"nimbusBuy":false,)"
              R"("journeyBuy":false,"kirbyBuy":false,"linkBuy":false,"kennenBuy":false,)"
              R"("hollowBuy":true,"tutorial":true,"kennenTutorial":false})");
}

TEST(PersistenceGameData, FloatsAndWideIntegersReadBackExactly) {
    // Covers the largest float, the smallest subnormal, negative zero and 16777217, which is 2^24
    // + 1 and already rounds to 16777216 as a float.
    const float floats[] = {0.1f,    0.7f,         1.0f / 3, 123456.789f,
                            FLT_MAX, FLT_TRUE_MIN, -0.0f,    16777217.0f};
    for (float f : floats) {
        SCOPED_TRACE(f);
        GameData data;
        data.lastScore = f;
        data.timeAd = f;
        // Folds the value into 0 up to but not including 1, because a volume outside 0 to 1 would
        // be mended, breaking both the equality and the check for no warnings.
        data.musicVolume = std::fmod(std::fabs(f), 1.0f);
        // A double cannot hold this value exactly, so it survives only if integers are not read
        // through floating point.
        data.maxScore = INT64_MAX;
        data.money = INT_MAX;
        auto back = GameDataFromJson(GameDataToJson(data));
        ASSERT_TRUE(back.data) << back.error;
        EXPECT_EQ(*back.data, data);
        // -0.0 compares equal to 0.0, so the sign needs a check of its own.
        EXPECT_EQ(std::signbit(back.data->lastScore), std::signbit(f));
        EXPECT_TRUE(back.warnings.empty());
    }
}

TEST(PersistenceGameData, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
    // The unknown key holds a nested object and stands before money, so the reader has to skip all
    // of it and carry on.
    auto reading = GameDataFromJson(R"({"kirby":true,"future":{"a":[1,2]},"money":42})");
    ASSERT_TRUE(reading.data) << reading.error;
    GameData expected;
    expected.money = 42;
    expected.worn[game::Cape::kirby] = true;
    EXPECT_EQ(*reading.data, expected);
    EXPECT_TRUE(reading.warnings.empty());

    auto empty = GameDataFromJson("{}");
    ASSERT_TRUE(empty.data);
    EXPECT_EQ(*empty.data, GameData{});

    // A whole number written as a fraction still counts as an integer.
    auto whole = GameDataFromJson(R"({"money":1e3,"dayAd":12.0})");
    ASSERT_TRUE(whole.data);
    EXPECT_EQ(whole.data->money, 1000);
    EXPECT_EQ(whole.data->dayAd, 12);
    EXPECT_TRUE(whole.warnings.empty());
}

TEST(PersistenceGameData, AValueOfTheWrongKindIsIgnoredForItsKeyOnly) {
    // No kind is converted to another: 1 is not true, true is not a volume, and null is a wrong
    // value, not an absent key. 2.5 is refused for an integer, whereas 12.0 was accepted above.
    // Good values stand among the bad ones to show that they still load.
    auto reading =
        GameDataFromJson(R"({"money":"lots","maxScore":7,"nimbus":1,"idioma":5,"musicVolume":true,)"
                         R"("tutorial":null,"dayAd":2.5,"sfxVolume":0.25,"kennen":true})");
    ASSERT_TRUE(reading.data) << reading.error;
    GameData expected;
    expected.maxScore = 7;
    expected.sfxVolume = 0.25f;
    expected.worn[game::Cape::kennen] = true;
    EXPECT_EQ(*reading.data, expected);
    for (const char* key : {"money", "nimbus", "idioma", "musicVolume", "tutorial", "dayAd"})
        EXPECT_TRUE(Mentions(reading.warnings, key)) << key;
    // Exactly one warning for each bad key and none for the three good ones.
    EXPECT_EQ(reading.warnings.size(), 6u);
}

TEST(PersistenceGameData, OutOfRangeValuesAreMendedAndTheRestLoads) {
    // Integers and volumes go to the nearest end of their range: money 3000000000 becomes INT_MAX
    // and a volume of 1.5 becomes 1. Scores and times too large for a float become 0 instead, as
    // with 1e39, which a double still holds but a float does not.
    const struct {
        const char* json;
        std::function<void(GameData&)> expect;  // applied to a record with money 5
    } cases[] = {
        {R"("money":-5)", [](GameData& d) { d.money = 0; }},
        {R"("money":3000000000)", [](GameData& d) { d.money = INT_MAX; }},
        {R"("money":-3000000000)", [](GameData& d) { d.money = 0; }},
        {R"("maxScore":-1)", [](GameData& d) { d.maxScore = 0; }},
        {R"("maxScore":18446744073709551615)", [](GameData& d) { d.maxScore = INT64_MAX; }},
        {R"("maxScore":1e30)", [](GameData& d) { d.maxScore = INT64_MAX; }},
        {R"("lastScore":1e39)", [](GameData& d) { d.lastScore = 0; }},
        {R"("lastScore":-1e300)", [](GameData& d) { d.lastScore = 0; }},
        {R"("timeAd":1e40)", [](GameData& d) { d.timeAd = 0; }},
        {R"("musicVolume":1.5)", [](GameData& d) { d.musicVolume = 1; }},
        {R"("sfxVolume":-0.25)", [](GameData& d) { d.sfxVolume = 0; }},
        {R"("sfxVolume":1e300)", [](GameData& d) { d.sfxVolume = 1; }},
        {R"("dayAd":-40000000000)", [](GameData& d) { d.dayAd = INT_MIN; }},
        // Past what a double holds: the reader must not give up on the whole record.
        {R"("musicVolume":1e400)", [](GameData& d) { d.musicVolume = 1; }},
        {R"("sfxVolume":-1E+400)", [](GameData& d) { d.sfxVolume = 0; }},
        {R"("lastScore":-123.5e99999)", [](GameData& d) { d.lastScore = 0; }},
        {R"("timeAd":1e400)", [](GameData& d) { d.timeAd = 0; }},
        {R"("money":1e400)", [](GameData& d) { d.money = INT_MAX; }},
        {R"("maxScore":-1e400)", [](GameData& d) { d.maxScore = 0; }},
        {R"("dayAd":-1e400)", [](GameData& d) { d.dayAd = INT_MIN; }},
        {R"("money":1e400,"sfxVolume":0.5,"money":1e4000)",
         [](GameData& d) {
             // Two overflowing numbers with a good one between them: both have to be handled, and
             // the 0.5 must come through unchanged.
             d.money = INT_MAX;
             d.sfxVolume = 0.5f;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // A case that names money repeats the key, and the later value wins over the 5. The kirby
        // flag shows that the rest of the record survives.
        auto reading = GameDataFromJson(std::string(R"({"money":5,"kirby":true,)") + c.json + "}");
        ASSERT_TRUE(reading.data) << reading.error;
        GameData expected;
        expected.money = 5;
        expected.worn[game::Cape::kirby] = true;
        c.expect(expected);
        EXPECT_EQ(*reading.data, expected);
        // Mending is never silent; each case must leave at least one warning.
        EXPECT_FALSE(reading.warnings.empty());
    }
}

TEST(PersistenceGameData, AnyLanguageNameIsKeptAsItStands) {
    // Only the three names apply a text table, but a name the game does not know is still
    // the player's: it is neither mended nor replaced.
    const struct {
        const char* json;
        const char* name;
    } cases[] = {
        {R"("French")", "French"},
        {R"("english")", "english"},
        {R"("Deutsch")", "Deutsch"},
        {R"("Caf\u00e9 \"1e400\"")", "Caf\xC3\xA9 \"1e400\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        auto reading = GameDataFromJson(std::string(R"({"idioma":)") + c.json + R"(,"money":1})");
        ASSERT_TRUE(reading.data) << reading.error;
        GameData expected;
        expected.money = 1;
        expected.idioma = c.name;
        EXPECT_EQ(*reading.data, expected);
        // A second trip through the writer shows that it escapes quotes and keeps non-ASCII
        // letters so that they read back the same.
        auto again = GameDataFromJson(GameDataToJson(*reading.data));
        ASSERT_TRUE(again.data) << again.error;
        EXPECT_EQ(*again.data, expected);
    }
}

TEST(PersistenceGameData, NotANumberIsMendedToo) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    GameData data;
    data.lastScore = nan;
    data.timeAd = nan;
    data.musicVolume = nan;
    data.sfxVolume = -std::numeric_limits<float>::infinity();
    std::vector<std::string> warnings;
    // Called directly because JSON has no way to write NaN or infinity.
    game::SanitiseGameData(data, &warnings);
    EXPECT_EQ(data.lastScore, 0);
    EXPECT_EQ(data.timeAd, 0);
    // A NaN volume falls back to full, while negative infinity is clamped to 0 like any other
    // value below the range.
    EXPECT_EQ(data.musicVolume, 1);
    EXPECT_EQ(data.sfxVolume, 0);
    EXPECT_EQ(warnings.size(), 4u);
}

TEST(PersistenceGameData, TextsThatAreNoObjectFail) {
    // A hundred arrays inside one another, properly closed: deep nesting must end in an ordinary
    // error too.
    const std::string nested = std::string(100, '[') + std::string(100, ']');
    // Mixes sound JSON of another kind ([], 3, null) with broken text such as a trailing comma, a
    // bare minus or an exponent without digits. The tolerance for 1e400 inside a record must not
    // let a bare number or an array through.
    for (const std::string text : {"", "   ", "[]", "3", "\"money\"", "null", "{",
                                   R"({"money":1} trailing)", R"({"money":1,})", R"({"money":1e})",
                                   R"({"money":-})", "1e400", "[1e400]", nested.c_str()}) {
        SCOPED_TRACE(text);
        auto reading = GameDataFromJson(text);
        EXPECT_FALSE(reading.data);
        EXPECT_FALSE(reading.error.empty());
    }
}

}  // namespace
