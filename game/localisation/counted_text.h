#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

// A text with a number in it: `{n}` in the text stands for the number. English, Spanish and
// German take the singular for one and the plural for every other count, nought included.
std::string CountedText(std::string_view singular, std::string_view plural, int64_t count);

// Writes `count` where the text has `{n}`.
std::string WithNumber(std::string_view text, int64_t count);

}  // namespace game
