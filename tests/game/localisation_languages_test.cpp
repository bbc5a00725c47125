// The language table and the screens' own texts that read it.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/core/reflect.h"
#include "engine/core/scene.h"
#include "engine/ui/label.h"
#include "game/localisation/languages.h"
#include "game/player/player_controller.h"
#include "game/scene/localised_label.h"
#include "game/scene/scenes.h"

namespace game {
namespace {

TEST(Languages, ADeviceLanguageChoosesTheLanguageThatListsIt) {
    // The last two rows show that a code must match as a whole: neither the start of "es" nor a
    // longer word beginning with it chooses Spanish.
    const struct {
        const char* device;
        const char* code;
    } cases[] = {
        {"es", "Spanish"},
        {"de", "Deutsch"},
        {"en", "English"},
        // Whatever the game does not speak gets the first language.
        {"fr", "English"},
        {"", "English"},
        {"e", "English"},
        {"esp", "English"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LanguageForDevice(c.device).code, c.code) << "device \"" << c.device << "\"";
}

TEST(Languages, OnlyTheStoredCodesNameALanguage) {
    // Addresses are compared, so the lookup has to return the table's own row and not an equal
    // copy.
    for (const Language& language : kLanguages)
        EXPECT_EQ(LanguageByCode(language.code), &language) << language.code;
    // The names shown, the columns and the device codes are not what a save holds.
    for (const char* other : {"Espa\u00f1ol", "spanish", "german", "de", "English ", ""})
        EXPECT_EQ(LanguageByCode(other), nullptr) << "\"" << other << "\"";
}

// A row added with a code, a column or a device code already taken would be shadowed by
// the first row that has it.
TEST(Languages, EachRowHasItsOwnCodeColumnAndDeviceCodes) {
    // One set for each kind of name, shared by all rows; insert reports false when an earlier row
    // already took the name.
    std::set<std::string_view> codes, columns, devices;
    for (const Language& language : kLanguages) {
        SCOPED_TRACE(std::string(language.code));
        EXPECT_FALSE(language.name.empty());
        EXPECT_TRUE(codes.insert(language.code).second);
        EXPECT_TRUE(columns.insert(language.column).second);
        bool chosen = false;
        for (std::string_view device : language.deviceCodes) {
            // Empty entries are not codes. Without this skip, a second one would count as a
            // duplicate, and looking it up would give the first language whatever the row.
            if (device.empty()) continue;
            EXPECT_TRUE(devices.insert(device).second) << device;
            // Goes through the real lookup, so a code listed here but answered by another row
            // fails.
            EXPECT_EQ(&LanguageForDevice(device), &language) << device;
            chosen = true;
        }
        EXPECT_TRUE(chosen) << "no device chooses it";
    }
}

// Collects the string fields a component reflects, by name, and passes over the other kinds. It
// keeps pointers to the component's own strings, so a test can write through them, and they are
// good only while that component lives.
class Texts : public engine::FieldVisitor {
  public:
    std::map<std::string, std::string*> fields;
    void Field(std::string_view, bool&) override {}
    void Field(std::string_view, int&) override {}
    void Field(std::string_view, int64_t&) override {}
    void Field(std::string_view, float&) override {}
    void Field(std::string_view name, std::string& value) override {
        fields[std::string(name)] = &value;
    }
    void ReadOnly(std::string_view, double) override {}
    void ReadOnly(std::string_view, std::string_view) override {}
};

// A text for each language that names it ("Spanish text").
InEachLanguage<std::string> NamedTexts() {
    InEachLanguage<std::string> texts;
    // Fills each language's slot through ColumnOf, so a language added to the table gets its text
    // here with no change to this function.
    for (const Language& language : kLanguages)
        texts[ColumnOf(language)] = std::string(language.code) + " text";
    return texts;
}

TEST(LocalisedLabels, FollowThePlayersLanguageAndShowTheFirstForAnUnknownCode) {
    engine::Scene scene{AddSystems};
    auto& player = scene.Create("Player").AddComponent<PlayerController>();
    auto& label = scene.Create("Title").AddComponent<engine::Label>();
    // The last language is used because its text differs from the first one's, which is also what
    // an unknown code shows.
    player.idioma = kLanguages.back().code;
    // The player and its language must be in place before this call, since the label is checked
    // below with no Update in between.
    LocalisedLabel& words = Localise(label, NamedTexts());
    EXPECT_EQ(label.text, std::string(kLanguages.back().code) + " text")
        << "at once, once the scene has a player";

    for (const Language& language : kLanguages) {
        player.idioma = language.code;
        // The scene is never ticked here, so a changed language reaches the label through this
        // direct call.
        words.Update();
        EXPECT_EQ(label.text, std::string(language.code) + " text");
    }
    const std::string first = std::string(kLanguages.front().code) + " text";
    // "spanish" is a column name, not a stored code, and codes are compared with their case, so it
    // falls back like the others.
    for (const char* unknown : {"Klingon", "", "spanish"}) {
        player.idioma = unknown;
        words.Update();
        EXPECT_EQ(label.text, first) << "idioma \"" << unknown << "\"";
    }
}

// The fields keep their names, one per language, and `set` writes them.
TEST(LocalisedLabels, EachLanguagesTextIsAFieldNamedByItsColumn) {
    engine::Scene scene{AddSystems};
    auto& player = scene.Create("Player").AddComponent<PlayerController>();
    auto& label = scene.Create("Title").AddComponent<engine::Label>();
    LocalisedLabel& words = Localise(label, NamedTexts());
    Texts texts;
    words.Reflect(texts);
    // One string field for each language and no more; an extra string field in the component would
    // fail here.
    ASSERT_EQ(texts.fields.size(), kLanguageCount);
    for (const char* kept : {"english", "spanish", "german"})
        EXPECT_EQ(texts.fields.count(kept), 1u) << kept;
    for (const Language& language : kLanguages) {
        SCOPED_TRACE(std::string(language.column));
        // The index operator adds a null pointer for a missing name, which the assertion below
        // stops before it is dereferenced.
        std::string* field = texts.fields[std::string(language.column)];
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(*field, std::string(language.code) + " text");
        *field = "set";
        // The player has to speak this row's language, or the label would show another field than
        // the one just written.
        player.idioma = language.code;
        words.Update();
        EXPECT_EQ(label.text, "set");
    }
}

}  // namespace
}  // namespace game
