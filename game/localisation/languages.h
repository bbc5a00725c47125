#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace game {

// A language the game speaks. Its place in kLanguages is its column in every text table.
struct Language {
    std::string_view code;  // what the save's `idioma` holds and the options pass on
    std::string_view name;  // the options screen's button: the language in its own words
    std::array<std::string_view, 3> deviceCodes;  // the device languages that choose it
    std::string_view column;  // the name of its texts in a screen label's fields
    bool opensQuestions;      // a question shows its opening mark ("¿")
};

// The first row is also the language of a device the game does not speak, and what a
// screen label shows for a code no row has.
// clang-format off
inline constexpr auto kLanguages = std::to_array<Language>({
    {"English", "English", {"en"}, "english", false},
    {"Spanish", "Español", {"es"}, "spanish", true},
    {"Deutsch", "Deutsch", {"de"}, "german", false},
});
// clang-format on

inline constexpr size_t kLanguageCount = kLanguages.size();

// The row whose code is `code`, or null: a code no row has (an old or edited save's) names
// no language, and applies no texts.
constexpr const Language* LanguageByCode(std::string_view code) {
    for (const Language& language : kLanguages)
        if (language.code == code) return &language;
    return nullptr;
}

// The language a device language code (two lower-case letters) chooses: the row that lists
// it, else the first row.
constexpr const Language& LanguageForDevice(std::string_view deviceCode) {
    for (const Language& language : kLanguages)
        for (std::string_view listed : language.deviceCodes)
            if (!listed.empty() && listed == deviceCode) return language;
    return kLanguages.front();
}

// The language's column in the text tables: its place among the rows.
constexpr size_t ColumnOf(const Language& language) {
    return static_cast<size_t>(&language - kLanguages.data());
}

// One text in each language, in the rows' order. It is made from exactly one text per
// language, so a text table left without a new row's text does not compile.
template <class Text>
class InEachLanguage {
  public:
    constexpr InEachLanguage() = default;  // no texts at all
    template <class... Given>
    requires(sizeof...(Given) == kLanguageCount) constexpr InEachLanguage(Given&&... given)
        : texts_{Text(static_cast<Given&&>(given))...} {}
    // The same texts held another way (a table's `const char*` as a label's strings).
    template <class Other>
    constexpr InEachLanguage(const InEachLanguage<Other>& other) {
        for (size_t column = 0; column < kLanguageCount; ++column)
            texts_[column] = Text(other[column]);
    }

    constexpr const Text& operator[](size_t column) const { return texts_[column]; }
    constexpr Text& operator[](size_t column) { return texts_[column]; }
    constexpr const Text& In(const Language& language) const { return texts_[ColumnOf(language)]; }

  private:
    std::array<Text, kLanguageCount> texts_{};
};

}  // namespace game
