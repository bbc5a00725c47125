// Feeds arbitrary bytes to the save loader as the content of a save file, and checks what
// a good load promises: mended values, and a record that saves and loads back unchanged.
// The same bytes are also taken as a plain JSON text that is scrambled first, so the JSON
// reader sees inputs the scrambling would otherwise hide from the fuzzer.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/persistence/game_data.h"
#include "game/persistence/generic_save.h"
#include "game/persistence/secure_helper.h"

namespace {

constexpr int kKey = game::kDefaultSaveKey;

void Check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "save loader invariant broken: %s\n", what);
    std::abort();
}

void CheckLoaded(const game::GameData& data) {
    Check(data.money >= 0, "money is not negative");
    Check(data.maxScore >= 0, "maxScore is not negative");
    Check(data.lastScore == data.lastScore && data.lastScore - data.lastScore == 0,
          "lastScore is finite");
    Check(data.musicVolume >= 0 && data.musicVolume <= 1, "musicVolume is within 0..1");
    Check(data.sfxVolume >= 0 && data.sfxVolume <= 1, "sfxVolume is within 0..1");

    std::string plain, error;
    auto again = game::MakeSaveFileText(data, kKey, &plain, &error);
    Check(again.has_value(), "a loaded record can be saved");
    game::SaveFileReading back = game::ReadSaveFileText(*again, kKey);
    Check(back.data.has_value(), "a saved record loads");
    Check(*back.data == data, "a saved record loads back unchanged");
    Check(back.plain == plain, "the saved text unscrambles to the JSON written");
}

void LoadAsFile(std::string_view bytes) {
    game::SaveFileReading reading = game::ReadSaveFileText(bytes, kKey);
    Check(reading.data.has_value() != !reading.error.empty(), "either a record or a reason");
    if (reading.data) CheckLoaded(*reading.data);
}

void LoadAsPlainText(std::string_view plain) {
    auto scrambled = game::SecureHelper::TryEncryptDecrypt(plain, kKey);
    if (!scrambled) return;
    game::SaveFileReading reading = game::ReadSaveFileText(*scrambled, kKey);
    if (plain.size() <= game::kMaxSaveFileBytes && !scrambled->starts_with("\xEF\xBB\xBF"))
        Check(reading.plain == plain, "strict scrambling is undone by the loader");
    if (reading.data) CheckLoaded(*reading.data);
}

void Scramble(std::string_view bytes) {
    const std::string once = game::SecureHelper::EncryptDecrypt(bytes, kKey);
    const std::string twice = game::SecureHelper::EncryptDecrypt(once, kKey);
    Check(game::SecureHelper::CodeUnitCount(once) == game::SecureHelper::CodeUnitCount(bytes),
          "scrambling keeps the number of code units");
    Check(game::SecureHelper::EncryptDecrypt(twice, kKey) == once,
          "the replaced text scrambles losslessly");
    if (game::SecureHelper::TryEncryptDecrypt(bytes, kKey)) Check(twice == bytes, "involution");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    LoadAsFile(bytes);
    LoadAsPlainText(bytes);
    Scramble(bytes);
    return 0;
}
