#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// Scrambles a text code unit by code unit: the UTF-8 text is read as UTF-16 code units,
// each unit is XORed with the low 16 bits of the key, and the units are written back as
// UTF-8. The same call unscrambles. It hides the save from a casual look; it is no
// protection and carries no integrity check.
class SecureHelper {
  public:
    // Never fails, and is lossless for well-formed UTF-8 whose scrambled units pair up.
    // Anything else is replaced, never rejected:
    // - ill-formed UTF-8 in the input (a stray continuation byte, an overlong form, an
    //   encoded surrogate, a cut-off sequence, a value above U+10FFFF) reads as one U+FFFD
    //   per maximal ill-formed part, which is then scrambled like any other unit;
    // - a scrambled unit in the surrogate range 0xD800-0xDFFF that has no partner cannot be
    //   written as UTF-8 and becomes U+FFFD.
    // Keys whose bits 10 to 15 are clear never cause the second case (see GenericSave).
    static std::string EncryptDecrypt(std::string_view utf8, int key);

    // The same, but refuses (nullopt, with the reason in `error`) every text for which
    // EncryptDecrypt would have to replace something, so a success always scrambles back
    // to its input. Loading and saving go through this one.
    static std::optional<std::string> TryEncryptDecrypt(std::string_view utf8, int key,
                                                        std::string* error = nullptr);

    // The number of UTF-16 code units of a text, counting each ill-formed part as one.
    static size_t CodeUnitCount(std::string_view utf8);
};

}  // namespace game
