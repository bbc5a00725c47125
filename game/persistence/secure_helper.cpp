#include "game/persistence/secure_helper.h"

#include <cstdint>
#include <vector>

namespace game {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

std::string Hex(unsigned value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text = "0x";
    for (int shift = 12; shift >= 0; shift -= 4) text += kDigits[(value >> shift) & 0xF];
    return text;
}

// Where the next well-formed UTF-8 sequence ends, after the rules of the Unicode table of
// well-formed byte sequences: the lead byte fixes the length and the range of the second
// byte. `length` is the sequence's length, or, for an ill-formed one, how many bytes form
// its maximal ill-formed part (at least one).
struct Sequence {
    char32_t codePoint = 0;
    size_t length = 1;
    bool wellFormed = false;
};

Sequence NextSequence(std::string_view text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(at);
    if (lead < 0x80) return {lead, 1, true};

    size_t length = 0;
    uint8_t low = 0x80, high = 0xBF;
    char32_t value = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;   // overlong below
        if (lead == 0xED) high = 0x9F;  // the surrogates above
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        if (lead == 0xF0) low = 0x90;   // overlong below
        if (lead == 0xF4) high = 0x8F;  // past U+10FFFF above
    } else {
        return {};  // a continuation byte, C0/C1 or F5..FF cannot start a sequence
    }

    for (size_t i = 1; i < length; ++i) {
        if (at + i >= text.size()) return {0, i, false};
        const uint8_t next = byte(at + i);
        const uint8_t from = i == 1 ? low : 0x80;
        const uint8_t to = i == 1 ? high : 0xBF;
        if (next < from || next > to) return {0, i, false};
        value = (value << 6) | (next & 0x3F);
    }
    return {value, length, true};
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Reads the text as UTF-16 code units. In strict mode an ill-formed part is an error;
// otherwise it reads as U+FFFD.
bool DecodeUnits(std::string_view text, bool strict, std::vector<char16_t>* units,
                 std::string* error) {
    units->reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const Sequence sequence = NextSequence(text, at);
        if (!sequence.wellFormed) {
            if (strict) {
                if (error) *error = "ill-formed UTF-8 at byte " + std::to_string(at);
                return false;
            }
            units->push_back(kReplacement);
        } else if (sequence.codePoint >= 0x10000) {
            const char32_t offset = sequence.codePoint - 0x10000;
            units->push_back(static_cast<char16_t>(0xD800 + (offset >> 10)));
            units->push_back(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
        } else {
            units->push_back(static_cast<char16_t>(sequence.codePoint));
        }
        at += sequence.length;
    }
    return true;
}

// Writes the units as UTF-8; a surrogate without its partner is an error in strict mode
// and U+FFFD otherwise.
bool EncodeUnits(const std::vector<char16_t>& units, bool strict, std::string* out,
                 std::string* error) {
    out->reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        if (IsHighSurrogate(unit) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
            const char32_t cp = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                                (static_cast<char32_t>(units[i + 1]) - 0xDC00);
            AppendUtf8(*out, cp);
            ++i;
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            if (strict) {
                if (error)
                    *error = "code unit " + std::to_string(i) + " becomes the lone surrogate " +
                             Hex(unit);
                return false;
            }
            AppendUtf8(*out, kReplacement);
        } else {
            AppendUtf8(*out, unit);
        }
    }
    return true;
}

bool Scramble(std::string_view utf8, int key, bool strict, std::string* out, std::string* error) {
    std::vector<char16_t> units;
    if (!DecodeUnits(utf8, strict, &units, error)) return false;
    const auto mask = static_cast<char16_t>(static_cast<uint32_t>(key) & 0xFFFF);
    for (char16_t& unit : units) unit = static_cast<char16_t>(unit ^ mask);
    return EncodeUnits(units, strict, out, error);
}

}  // namespace

std::string SecureHelper::EncryptDecrypt(std::string_view utf8, int key) {
    std::string out;
    Scramble(utf8, key, false, &out, nullptr);
    return out;
}

std::optional<std::string> SecureHelper::TryEncryptDecrypt(std::string_view utf8, int key,
                                                           std::string* error) {
    std::string out;
    if (!Scramble(utf8, key, true, &out, error)) return std::nullopt;
    return out;
}

size_t SecureHelper::CodeUnitCount(std::string_view utf8) {
    size_t count = 0;
    for (size_t at = 0; at < utf8.size();) {
        const Sequence sequence = NextSequence(utf8, at);
        count += sequence.wellFormed && sequence.codePoint >= 0x10000 ? 2 : 1;
        at += sequence.length;
    }
    return count;
}

}  // namespace game
