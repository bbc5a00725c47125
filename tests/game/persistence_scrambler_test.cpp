/*
 * Checks that SecureHelper scrambles save text reversibly. The helper XORs each UTF-16 unit of a
 * UTF-8 string with the low 16 bits of a key, so a second run with the same key restores the text.
 * ToUnits decodes plain and scrambled text without the helper's aid, which lets the tests compare
 * them unit by unit. Other tests set out which default keys are acceptable and what happens to
 * broken input: EncryptDecrypt puts U+FFFD in its place, while TryEncryptDecrypt refuses it with a
 * message.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/persistence/generic_save.h"
#include "game/persistence/secure_helper.h"

namespace {

using game::SecureHelper;

// A second, deliberately plain decoder: well-formed UTF-8 only.
std::u16string ToUnits(const std::string& utf8) {
    std::u16string units;
    for (size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<uint8_t>(utf8[i]);
        const int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        // The mask strips the length marker from the lead byte. For 0xE4 the length is 3, 0x7F >>
        // 3 is 0x0F and 4 remains; the bytes 0xB8 and 0xAD then take it to 0x138 and 0x4E2D.
        char32_t cp = length == 1 ? b : b & (0x7F >> length);
        for (int k = 1; k < length; ++k)
            cp = (cp << 6) | (static_cast<uint8_t>(utf8[i + k]) & 0x3F);
        // UTF-16 needs two units here. U+1F31F less 0x10000 is 0xF31F: its top ten bits give
        // 0xD83C, its low ten 0xDF1F.
        if (cp >= 0x10000) {
            units += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            units += static_cast<char16_t>(cp);
        }
        i += static_cast<size_t>(length);
    }
    return units;
}

bool IsSurrogate(unsigned unit) {
    return unit >= 0xD800 && unit <= 0xDFFF;
}

struct Text {
    const char* label;
    std::string text;
    int key;
};

TEST(PersistenceScrambler, ScramblingTwiceGivesTheTextBackWithAsManyCodeUnits) {
    const std::vector<Text> texts = {
        {"empty", "", game::kDefaultSaveKey},
        {"save record", R"({"money":12,"idioma":"Spanish","nimbus":true})", game::kDefaultSaveKey},
        {"accents", "Puntuación Máxima, Geschäft, Höchstpunktzahl", game::kDefaultSaveKey},
        {"beyond the BMP", "stars \xF0\x9F\x8C\x9F and \xF0\x9F\x98\x80", game::kDefaultSaveKey},
        {"CJK", "\xE4\xB8\xAD\xE6\x96\x87", game::kDefaultSaveKey},
        {"key zero", "plain", 0},
        {"negative key", "Abismo", -1},
        {"only the low bits act", "Leyenda", 0x7FFF0729},
        // 'A' and U+0441 turn into a high and a low surrogate that pair up: still lossless.
        {"units that pair up", "A\xD1\x81", 0xD800},
    };
    for (const Text& t : texts) {
        SCOPED_TRACE(t.label);
        const std::string scrambled = SecureHelper::EncryptDecrypt(t.text, t.key);
        EXPECT_EQ(SecureHelper::EncryptDecrypt(scrambled, t.key), t.text);
        EXPECT_EQ(ToUnits(scrambled).size(), ToUnits(t.text).size());
        auto strict = SecureHelper::TryEncryptDecrypt(t.text, t.key);
        ASSERT_TRUE(strict.has_value());
        EXPECT_EQ(*strict, scrambled);
        // Each unit is XORed with the low 16 bits of the key, nothing else.
        const std::u16string plain = ToUnits(t.text), mixed = ToUnits(scrambled);
        for (size_t i = 0; i < plain.size(); ++i)
            EXPECT_EQ(mixed[i], static_cast<char16_t>((plain[i] ^ t.key) & 0xFFFF)) << i;
    }
    EXPECT_EQ(SecureHelper::EncryptDecrypt("", game::kDefaultSaveKey), "");
    // A default key whose low 16 bits were zero would pass the whole loop above, since XOR with
    // zero changes nothing. It would fail here.
    EXPECT_NE(SecureHelper::EncryptDecrypt("{}", game::kDefaultSaveKey), "{}");
}

TEST(PersistenceScrambler, DefaultKeyKeepsEveryCharacterOutOfTheSurrogates) {
    const int key = game::kDefaultSaveKey;
    for (unsigned c = 0; c <= 0x7F; ++c) {
        SCOPED_TRACE(c);
        // Built from a count and a character, so that c = 0 gives a text of one NUL and not an
        // empty one.
        const std::string scrambled =
            SecureHelper::EncryptDecrypt(std::string(1, static_cast<char>(c)), key);
        const std::u16string units = ToUnits(scrambled);
        ASSERT_EQ(units.size(), 1u);
        EXPECT_FALSE(IsSurrogate(units[0]));
        // Out of ASCII too, so the file is not readable as it stands.
        EXPECT_GE(units[0], 0x80);
    }
    // Beyond ASCII: no other unit becomes a surrogate, and each half of a pair stays the
    // same half, so characters beyond the BMP survive too.
    for (unsigned c = 0; c <= 0xFFFF; ++c) {
        const unsigned scrambled = (c ^ key) & 0xFFFF;
        ASSERT_EQ(IsSurrogate(scrambled), IsSurrogate(c)) << c;
        if (IsSurrogate(c)) {
            ASSERT_EQ(scrambled & 0xFC00, c & 0xFC00) << c;
        }
    }
}

TEST(PersistenceScrambler, IllFormedInputIsReplacedOrRefusedNeverTrusted) {
    const std::string kFffd = "\xEF\xBF\xBD";
    // The number of U+FFFD follows where a sequence breaks. 0xE2 0x82 is a valid start cut short
    // and gives one; 0xED cannot be followed by 0xA0, so each of those three bytes gives its own.
    const struct {
        const char* label;
        std::string input;
        std::string replaced;  // what key 0 makes of it
    } cases[] = {
        {"stray continuation byte", "a\x80z", "a" + kFffd + "z"},
        {"overlong slash", "\xC0\xAF", kFffd + kFffd},
        {"cut-off sequence", "ok\xE2\x82", "ok" + kFffd},
        {"encoded surrogate", "\xED\xA0\x80", kFffd + kFffd + kFffd},
        {"past U+10FFFF", "\xF4\x90\x80\x80", kFffd + kFffd + kFffd + kFffd},
        {"invalid lead byte", "\xFF", kFffd},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(SecureHelper::EncryptDecrypt(c.input, 0), c.replaced);
        // The first pass scrambles the U+FFFD, not the broken bytes, so the second pass can only
        // return the replaced text.
        const std::string scrambled = SecureHelper::EncryptDecrypt(c.input, game::kDefaultSaveKey);
        EXPECT_EQ(SecureHelper::EncryptDecrypt(scrambled, game::kDefaultSaveKey), c.replaced);
        std::string error;
        EXPECT_FALSE(SecureHelper::TryEncryptDecrypt(c.input, game::kDefaultSaveKey, &error));
        EXPECT_NE(error.find("ill-formed UTF-8"), std::string::npos) << error;
    }

    // A key that throws a unit alone into the surrogates: U+FFFD, or a refusal.
    EXPECT_EQ(SecureHelper::EncryptDecrypt("A", 0xD800), kFffd);
    std::string error;
    EXPECT_FALSE(SecureHelper::TryEncryptDecrypt("A", 0xD800, &error));
    EXPECT_NE(error.find("lone surrogate 0xD841"), std::string::npos) << error;
}

}  // namespace
