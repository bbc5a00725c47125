#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/reflect.h"
#include "game/common/cape.h"

namespace game {

// Every bit of progress and every setting the game keeps between launches. The field order
// is the order of the keys in the save file. A fresh record has every number at 0, every
// flag false and no language: that is also what a key missing from a file leaves behind.
struct GameData {
    int money = 0;
    int64_t maxScore = 0;
    float lastScore = 0;
    // Hour of the day of the last free-stars reward; the advertising side reads -1 as
    // "never", yet a fresh record holds 0 like every other number.
    float timeAd = 0;
    int dayAd = 0;
    bool googleActive = false;
    bool hideGoogleScreen = false;
    float musicVolume = 0;
    float sfxVolume = 0;
    std::string idioma;
    // Each cape's flags, in cape order, saved under the cape table's names.
    PerCape<bool> worn{};
    PerCape<bool> bought{};
    bool tutorial = false;
    bool kennenTutorial = false;

    bool operator==(const GameData&) const = default;
};

// One JSON object on one line without white space: the 24 keys in field order, integers
// as integers, floats in their shortest decimal form, the flags as true/false.
std::string GameDataToJson(const GameData& data);

struct GameDataReading {
    std::optional<GameData> data;       // empty when the text is no record at all
    std::string error;                  // why, when `data` is empty
    std::vector<std::string> warnings;  // keys that were ignored or values that were mended
};

// Reads a record back. Keys are matched by name: a missing one keeps the fresh record's
// value, an unknown one is ignored, and one whose value has the wrong kind is ignored with
// a warning. Only a text that is not one JSON object fails; a number too large for any
// field (1e400) counts as the largest number of its sign. Values out of range are mended
// as SanitiseGameData says.
GameDataReading GameDataFromJson(std::string_view json);

// Mends the values the game cannot use, with a warning for each: a negative money or best
// score becomes 0; a last score or ad hour that is not finite becomes 0; volumes are
// clamped to 0..1, and a NaN volume becomes 1 (full volume; a muted player saves 0, so
// NaN is damage, not a choice). A language code no row of kLanguages has is kept, with a
// warning: it applies no text table, and the device does not choose either.
void SanitiseGameData(GameData& data, std::vector<std::string>* warnings);

// The bridge between the record and the components' field tables: a component's saved
// fields (its table's save keys, walked by VisitSaved) are copied into the record or out of
// it, key by key. A save key the record does not have, or whose kind differs, is a fault of
// the table; it is logged and left alone.
enum class Exchange { kIntoRecord, kFromRecord };
class GameDataExchange final : public engine::FieldVisitor {
  public:
    GameDataExchange(GameData& data, Exchange direction) : data_(data), direction_(direction) {}
    void Field(std::string_view key, bool& value) override;
    void Field(std::string_view key, int& value) override;
    void Field(std::string_view key, int64_t& value) override;
    void Field(std::string_view key, float& value) override;
    void Field(std::string_view key, std::string& value) override;
    void ReadOnly(std::string_view key, double) override { Mismatch(key); }
    void ReadOnly(std::string_view key, std::string_view) override { Mismatch(key); }

    // Keys that were not in the record or had another kind, for the tests that walk tables.
    std::vector<std::string> faults;

  private:
    template <class T>
    void Swap(std::string_view key, T& value);
    void Mismatch(std::string_view key);
    GameData& data_;
    Exchange direction_;
};

// The file's keys in order, for the tests that check every saved field round-trips.
std::vector<std::string_view> GameDataKeys();

}  // namespace game
