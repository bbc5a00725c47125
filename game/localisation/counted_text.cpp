/*
 * Puts a count into a translated text, taking the singular for exactly one.
 */
#include "game/localisation/counted_text.h"

namespace game {

std::string WithNumber(std::string_view text, int64_t count) {
    static constexpr std::string_view kPlace = "{n}";
    std::string out(text);
    // The first {n} alone is replaced; a text without it comes back unchanged.
    if (size_t at = out.find(kPlace); at != std::string::npos)
        out.replace(at, kPlace.size(), std::to_string(count));
    return out;
}

std::string CountedText(std::string_view singular, std::string_view plural, int64_t count) {
    return WithNumber(count == 1 ? singular : plural, count);
}

}  // namespace game
