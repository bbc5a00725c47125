#include "game/persistence/game_data.h"

#include "engine/core/log.h"
#include "game/capes/cape_table.h"
#include "game/localisation/languages.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <type_traits>
#include <variant>

namespace game {
namespace {

using Json = nlohmann::ordered_json;

// One cape's flag in a per-cape row of flags.
struct CapeFlag {
    PerCape<bool> GameData::*flags;
    size_t slot;
};

using Member = std::variant<int GameData::*, int64_t GameData::*, float GameData::*,
                            bool GameData::*, std::string GameData::*, CapeFlag>;

template <class M>
auto& Access(GameData& data, M GameData::*member) {
    return data.*member;
}
template <class M>
const auto& Access(const GameData& data, M GameData::*member) {
    return data.*member;
}
bool& Access(GameData& data, CapeFlag flag) {
    return (data.*flag.flags)[flag.slot];
}
bool Access(const GameData& data, CapeFlag flag) {
    return (data.*flag.flags)[flag.slot];
}

struct Key {
    std::string_view name;
    Member member;
};

constexpr size_t kKeyCount = 12 + 2 * kCapeCount;

// The file format: these names in this order (each cape's worn flag, then each one's
// bought flag, in cape order, under the names of the cape table).
constexpr std::array<Key, kKeyCount> MakeKeys() {
    std::array<Key, kKeyCount> keys{{
        {"money", &GameData::money},
        {"maxScore", &GameData::maxScore},
        {"lastScore", &GameData::lastScore},
        {"timeAd", &GameData::timeAd},
        {"dayAd", &GameData::dayAd},
        {"googleActive", &GameData::googleActive},
        {"hideGoogleScreen", &GameData::hideGoogleScreen},
        {"musicVolume", &GameData::musicVolume},
        {"sfxVolume", &GameData::sfxVolume},
        {"idioma", &GameData::idioma},
    }};
    size_t at = 10;
    for (const CapeRow& cape : kCapes)
        keys[at++] = {cape.name, CapeFlag{&GameData::worn, CapeSlot(cape.cape)}};
    for (const CapeRow& cape : kCapes)
        keys[at++] = {cape.boughtSave, CapeFlag{&GameData::bought, CapeSlot(cape.cape)}};
    keys[at++] = {"tutorial", &GameData::tutorial};
    keys[at++] = {"kennenTutorial", &GameData::kennenTutorial};
    return keys;
}

constexpr std::array<Key, kKeyCount> kKeys = MakeKeys();

// A flat record never nests; refusing deep nesting up front keeps a damaged file from
// making the parser build a huge tree.
constexpr int kMaxNesting = 64;

// The float's shortest decimal form, as a double: 0.7f is written "0.7", not
// "0.699999988079071", and reads back as the same float.
double ShortestDouble(float value) {
    if (!std::isfinite(value)) return value;
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double result = value;
    std::from_chars(buffer, written.ptr, result);
    // Rounding the decimal to a double and then to a float could in principle land one
    // float off; the exact double of the float is always safe.
    return static_cast<float>(result) == value ? result : static_cast<double>(value);
}

// -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?, the only numbers JSON has. Nothing else
// is touched, so a text that was no JSON stays no JSON.
bool IsJsonNumber(std::string_view n) {
    size_t i = 0;
    auto digits = [&] {
        const size_t from = i;
        while (i < n.size() && n[i] >= '0' && n[i] <= '9') ++i;
        return i > from;
    };
    if (i < n.size() && n[i] == '-') ++i;
    if (i < n.size() && n[i] == '0')
        ++i;
    else if (!digits())
        return false;
    if (i < n.size() && n[i] == '.' && (++i, !digits())) return false;
    if (i < n.size() && (n[i] == 'e' || n[i] == 'E')) {
        ++i;
        if (i < n.size() && (n[i] == '+' || n[i] == '-')) ++i;
        if (!digits()) return false;
    }
    return i == n.size();
}

// The decimal exponent of a JSON number's leading digit: 2 for "123.4", -3 for "0.00123e0",
// nullopt when every digit is 0. Enough to tell a number too large for a double from one too
// close to zero, which the reader takes as 0 without complaint.
std::optional<long> LeadingExponent(std::string_view number) {
    long digitsBeforePoint = 0, zerosAfterPoint = 0;
    bool seenPoint = false, seenNonZero = false;
    size_t i = number.starts_with('-') ? 1 : 0;
    for (; i < number.size() && number[i] != 'e' && number[i] != 'E'; ++i) {
        const char c = number[i];
        if (c == '.') {
            seenPoint = true;
        } else if (!seenNonZero && c == '0') {
            if (seenPoint) ++zerosAfterPoint;
        } else if (!seenNonZero) {
            seenNonZero = true;
            if (!seenPoint) digitsBeforePoint = 1;
        } else if (!seenPoint) {
            ++digitsBeforePoint;
        }
    }
    if (!seenNonZero) return std::nullopt;
    long exponent = 0;
    if (i < number.size()) {
        std::string_view digits = number.substr(i + 1);
        const bool negative = digits.starts_with('-');
        if (digits.starts_with('-') || digits.starts_with('+')) digits.remove_prefix(1);
        // Exponents past a few hundred all mean the same thing here; keep the sum in range.
        for (char c : digits) exponent = std::min(exponent * 10 + (c - '0'), 1'000'000L);
        if (negative) exponent = -exponent;
    }
    return exponent + (digitsBeforePoint > 0 ? digitsBeforePoint - 1 : -zerosAfterPoint - 1);
}

// The JSON reader refuses the whole text over one number beyond what a double holds
// ("musicVolume":1e400). Such a number is written as the largest double of its sign
// instead, which the field then mends like any other value out of its range. Text inside
// strings is left alone. Returns nullopt when there was nothing to change.
std::optional<std::string> TameHugeNumbers(std::string_view text,
                                           std::vector<std::string>& warnings) {
    constexpr std::string_view kLargest = "1.7976931348623157e308";
    std::optional<std::string> tamed;
    size_t copied = 0;
    bool inString = false, escaped = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
            continue;
        }
        if (c != '-' && (c < '0' || c > '9')) continue;
        const size_t start = i;
        size_t end = i + 1;
        while (end < text.size() &&
               std::string_view("0123456789+-.eE").find(text[end]) != std::string_view::npos)
            ++end;
        const std::string_view number = text.substr(start, end - start);
        i = end - 1;
        if (!IsJsonNumber(number)) continue;
        double value = 0;
        const auto parsed = std::from_chars(number.data(), number.data() + number.size(), value);
        const std::optional<long> exponent = LeadingExponent(number);
        if (parsed.ec == std::errc::result_out_of_range && exponent && *exponent > 0) {
            if (!tamed) tamed.emplace();
            tamed->append(text.substr(copied, start - copied));
            if (number.starts_with('-')) tamed->push_back('-');
            tamed->append(kLargest);
            copied = end;
            warnings.push_back("save number " + std::string(number.substr(0, 40)) +
                               " is beyond any range; read as the largest number");
        }
    }
    if (tamed) tamed->append(text.substr(copied));
    return tamed;
}

int MaxNesting(std::string_view text) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            deepest = std::max(deepest, ++depth);
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return deepest;
}

std::string Kind(const Json& value) {
    if (value.is_number_float()) return "a fractional number";
    if (value.is_number()) return "an integer";
    return std::string("a ") + value.type_name();
}

template <class Int>
bool ReadInteger(const Json& value, Int* out, bool* clamped) {
    constexpr Int kLow = std::numeric_limits<Int>::min();
    constexpr Int kHigh = std::numeric_limits<Int>::max();
    if (value.is_number_unsigned()) {
        const auto v = value.get<uint64_t>();
        *clamped = v > static_cast<uint64_t>(kHigh);
        *out = *clamped ? kHigh : static_cast<Int>(v);
        return true;
    }
    if (value.is_number_integer()) {
        const auto v = value.get<int64_t>();
        const int64_t kept = std::clamp<int64_t>(v, kLow, kHigh);
        *clamped = kept != v;
        *out = static_cast<Int>(kept);
        return true;
    }
    if (value.is_number_float()) {
        // "12.0" or "1e3" is a whole number; anything with a fraction is not an integer.
        const auto v = value.get<double>();
        if (!std::isfinite(v) || v != std::trunc(v)) return false;
        // -kLow is 2^(bits-1) exactly, the first value past kHigh.
        *clamped = v < static_cast<double>(kLow) || v >= -static_cast<double>(kLow);
        if (*clamped)
            *out = v < 0 ? kLow : kHigh;
        else
            *out = static_cast<Int>(v);
        return true;
    }
    return false;
}

bool ReadFloat(const Json& value, float* out) {
    if (!value.is_number()) return false;
    // As IEEE rounding does: a double beyond the float range becomes an infinity, which the
    // sanitising step then mends; 3.4028235e38, the shortest form of the largest float,
    // still reads back as that float. The cut is spelled out because a conversion of a
    // double out of the float range is undefined in C++.
    const double v = value.get<double>();
    constexpr double kFloatEdge = 3.4028235677973366e38;  // FLT_MAX plus half its last step
    if (v >= kFloatEdge)
        *out = std::numeric_limits<float>::infinity();
    else if (v <= -kFloatEdge)
        *out = -std::numeric_limits<float>::infinity();
    else
        *out = static_cast<float>(v);
    return true;
}

void ReadKey(const Key& key, const Json& value, GameData& data,
             std::vector<std::string>& warnings) {
    const std::string name(key.name);
    auto wrongKind = [&](const char* expected) {
        warnings.push_back("save key \"" + name + "\": expected " + expected + ", found " +
                           Kind(value) + "; it keeps its default");
    };
    std::visit(
        [&](auto member) {
            using Field = std::remove_reference_t<decltype(Access(data, member))>;
            Field& field = Access(data, member);
            if constexpr (std::is_same_v<Field, bool>) {
                if (value.is_boolean())
                    field = value.get<bool>();
                else
                    wrongKind("true or false");
            } else if constexpr (std::is_same_v<Field, std::string>) {
                if (value.is_string())
                    field = value.get<std::string>();
                else
                    wrongKind("a string");
            } else if constexpr (std::is_same_v<Field, float>) {
                if (!ReadFloat(value, &field)) wrongKind("a number");
            } else {
                bool clamped = false;
                if (!ReadInteger(value, &field, &clamped))
                    wrongKind("an integer");
                else if (clamped)
                    warnings.push_back("save key \"" + name + "\": " + value.dump() +
                                       " does not fit; using " + std::to_string(field));
            }
        },
        key.member);
}

std::string FloatText(float value) {
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, written.ptr);
}

}  // namespace

std::string GameDataToJson(const GameData& data) {
    Json object = Json::object();
    for (const Key& key : kKeys) {
        std::visit(
            [&](auto member) {
                const auto& field = Access(data, member);
                const std::string name(key.name);
                if constexpr (std::is_same_v<std::decay_t<decltype(field)>, float>)
                    object[name] = ShortestDouble(field);
                else
                    object[name] = field;
            },
            key.member);
    }
    return object.dump();
}

GameDataReading GameDataFromJson(std::string_view json) {
    GameDataReading reading;
    if (MaxNesting(json) > kMaxNesting) {
        reading.error = "nested more than " + std::to_string(kMaxNesting) + " levels deep";
        return reading;
    }
    const std::optional<std::string> tamed = TameHugeNumbers(json, reading.warnings);
    if (tamed) json = *tamed;
    Json parsed;
    try {
        parsed = Json::parse(json.begin(), json.end());
    } catch (const Json::exception& e) {
        reading.error = std::string("not JSON: ") + e.what();
        return reading;
    }
    if (!parsed.is_object()) {
        reading.error = std::string("a JSON ") + parsed.type_name() + ", not an object";
        return reading;
    }
    GameData data;
    for (const Key& key : kKeys) {
        auto found = parsed.find(std::string(key.name));
        if (found != parsed.end()) ReadKey(key, *found, data, reading.warnings);
    }
    SanitiseGameData(data, &reading.warnings);
    reading.data = std::move(data);
    return reading;
}

void SanitiseGameData(GameData& data, std::vector<std::string>* warnings) {
    auto mend = [&](const char* name, const std::string& was, const std::string& now) {
        if (warnings)
            warnings->push_back(std::string("save value \"") + name + "\" " + was +
                                " is out of range; using " + now);
    };
    if (data.money < 0) {
        mend("money", std::to_string(data.money), "0");
        data.money = 0;
    }
    if (data.maxScore < 0) {
        mend("maxScore", std::to_string(data.maxScore), "0");
        data.maxScore = 0;
    }
    if (!std::isfinite(data.lastScore)) {
        mend("lastScore", FloatText(data.lastScore), "0");
        data.lastScore = 0;
    }
    if (!std::isfinite(data.timeAd)) {
        mend("timeAd", FloatText(data.timeAd), "0");
        data.timeAd = 0;
    }
    for (auto [name, volume] :
         {std::pair{"musicVolume", &data.musicVolume}, std::pair{"sfxVolume", &data.sfxVolume}}) {
        const float kept = std::isnan(*volume) ? 1.0f : std::clamp(*volume, 0.0f, 1.0f);
        if (kept == *volume) continue;
        mend(name, FloatText(*volume), FloatText(kept));
        *volume = kept;
    }
    // A language name the game does not know is kept as it stands: the save loader applies
    // no text table for it, and the next save writes it back unchanged.
    const std::string& language = data.idioma;
    if (warnings && !language.empty() && !LanguageByCode(language))
        warnings->push_back("save value \"idioma\" " +
                            Json(language).dump(-1, ' ', false, Json::error_handler_t::replace) +
                            " is no known language; it is kept and no text table is applied");
}

template <class T>
void GameDataExchange::Swap(std::string_view key, T& value) {
    for (const Key& k : kKeys) {
        if (key != k.name) continue;
        T* field = nullptr;
        if (auto* member = std::get_if<T GameData::*>(&k.member)) field = &(data_.*(*member));
        if constexpr (std::is_same_v<T, bool>)
            if (auto* flag = std::get_if<CapeFlag>(&k.member)) field = &Access(data_, *flag);
        if (!field) break;
        if (direction_ == Exchange::kIntoRecord)
            *field = value;
        else
            value = *field;
        return;
    }
    Mismatch(key);
}

void GameDataExchange::Field(std::string_view key, bool& value) {
    Swap(key, value);
}
void GameDataExchange::Field(std::string_view key, int& value) {
    Swap(key, value);
}
void GameDataExchange::Field(std::string_view key, int64_t& value) {
    Swap(key, value);
}
void GameDataExchange::Field(std::string_view key, float& value) {
    Swap(key, value);
}
void GameDataExchange::Field(std::string_view key, std::string& value) {
    Swap(key, value);
}

void GameDataExchange::Mismatch(std::string_view key) {
    engine::LogError("save record: no field of that kind under the key '" + std::string(key) + "'");
    faults.emplace_back(key);
}

std::vector<std::string_view> GameDataKeys() {
    std::vector<std::string_view> keys;
    for (const Key& k : kKeys) keys.emplace_back(k.name);
    return keys;
}

}  // namespace game
