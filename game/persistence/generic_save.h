#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/field_table.h"
#include "game/capes/cape_table.h"
#include "game/common/cape.h"
#include "game/common/field_types.h"
#include "game/common/partner.h"
#include "game/persistence/game_data.h"
#include "game/persistence/saved_part.h"
#include "game/persistence/secure_helper.h"
#include "game/player/progress_store.h"

namespace game {

class CharacterState;
class SpriteSelector;
class Traductions;

// A save file is a few hundred bytes; anything past this is damage, not progress.
inline constexpr size_t kMaxSaveFileBytes = 1024 * 1024;

// The scrambling key. Only its low 16 bits act, and they are below 0x0400: XOR then leaves
// bits 10 to 15 of every code unit alone, and those bits alone say whether a unit is a
// surrogate (0xD800-0xDFFF has bits 11 to 15 at 11011) and which half of a pair it is
// (bit 10). So no character outside the surrogates, ASCII or any other, is scrambled into
// them, a pair stays a pair in its order, and every text encodes back losslessly. (A key
// with bit 10 set would swap the halves of every pair and lose the characters beyond the
// Basic Multilingual Plane.) The key is also above 0x7F, so every ASCII character of the
// JSON leaves ASCII and the file does not read as plain text.
inline constexpr int kDefaultSaveKey = 0x03A7;

// What a save file's bytes hold: the record, or why there is none. No scene is needed, so
// the loader, the tests and the fuzzer share this one path.
struct SaveFileReading {
    std::optional<GameData> data;
    std::string scrambled;  // the text without a byte-order mark
    std::string plain;      // the unscrambled text, once unscrambling worked
    std::string error;      // why the bytes are no save, when `data` is empty
    std::vector<std::string> warnings;
};
SaveFileReading ReadSaveFileText(std::string_view bytes, int key);

// The bytes of a save file for a record, or nullopt with the reason when the key cannot
// scramble the text losslessly. `plain` receives the JSON text.
std::optional<std::string> MakeSaveFileText(const GameData& data, int key, std::string* plain,
                                            std::string* error = nullptr);

// Keeps the progress and the settings in one scrambled file. It sits on the menu object,
// beside the MenuManager: SaveData writes the live state at the menu's save points,
// LoadData (called by the character before its first frame) brings the file back. What it
// keeps besides the character's progress it reads from the parts the scene builder hands it.
class GenericSave : public engine::ComponentWithFields<GenericSave>, public ProgressStore {
  public:
    std::string folderName = "Saves";
    std::string fileName = "LumivaleSave";
    std::string fileExtension = ".json";
    std::string dataContain;
    std::string dataEncrypted;

    Partner<CharacterState> player = nullptr;
    // The rest of what the file keeps (the menus' settings, the advertisement's hour), in
    // the order they are handed over. A row no part holds in this scene keeps the value
    // last loaded, so it is written back unchanged.
    std::vector<Partner<SavedPart>> parts;
    Partner<SpriteSelector> sprites = nullptr;
    Partner<Traductions> trad = nullptr;

    // The sky of each cape, in cape order, and the backdrop that shows it.
    PerCape<SpriteRef> skies;
    engine::Ref<engine::SpriteRenderer> bg;

    GameData gameData;
    // How many saves reached the disk in this session, across scene reloads; the driver's
    // dump shows it, so a test sees a save that happened twice or not at all.
    int saveCount = 0;

    // A scene setting like the file name, fixed for the whole game: files written with
    // another key read back as garbage and are put aside. Not listed in the dump.
    int key = kDefaultSaveKey;

    void SaveData();
    void LoadData() override;
    bool SignInWish() const override { return gameData.googleActive; }
    void CheckSky();

    // The save file: <data folder>/<folderName>/<fileName> <fileExtension>; empty when the
    // platform has no data folder.
    std::filesystem::path SavePath() const;
    // The previous good save, kept beside it ("LumivaleSave .json.bak") for the day the
    // save file itself breaks.
    std::filesystem::path BackupPath() const;

    static constexpr auto Fields();
    void Awake() override;
    bool Dumped() const override { return true; }

  private:
    // A file as the loader found it. Unreadable is not broken: the system refused it (no
    // permission, a failing disk), and the progress in it may be perfectly good.
    enum class FileState { kGood, kMissing, kUnreadable, kBroken };
    struct FileReading {
        FileState state = FileState::kMissing;
        std::string bytes;
        SaveFileReading content;
        std::string reason;  // why it is unreadable or broken
    };

    void FindPartners();
    GameData LiveState() const;
    void ApplyLoaded();
    void ChooseLanguageFromDevice();
    void SetVolumes();
    // Decided once per scene load; a folder that cannot be written is said once a session.
    bool CanSave();
    FileReading ReadFile(const std::filesystem::path& path) const;
    void Use(FileReading& file);
    // Falls back from a save file that is broken or missing to the backup, else afresh.
    void LoadBackup();
    // A file that exists but holds no save: kept aside so no later save replaces it. False
    // when it stays where it is.
    bool PutAside(const std::filesystem::path& path, const std::string& what,
                  const std::string& reason);

    std::optional<bool> canSave;
    // Set when a broken save file could not be moved aside: saving over it would destroy it.
    bool brokenFileInPlace = false;
    // Why the save file, which is there, could not be read; it is not saved over either.
    std::string unreadableSave;
    // The backup is there but could not be read, or is broken and stuck: left alone.
    bool backupInPlace = false;
    // The bytes of the save file on disk, known good: loaded or written by this component.
    // They become the backup when the next save replaces the file.
    std::string lastGoodBytes;
};

constexpr auto GenericSave::Fields() {
    using C = GenericSave;
    using engine::AssetSlot, engine::Figure, engine::Reference, engine::Shown;
    return std::tuple_cat(
        std::tuple{
            Shown("folderName", &C::folderName),
            Shown("fileName", &C::fileName),
            Shown("fileExtension", &C::fileExtension),
            Shown("dataContain", &C::dataContain),
            Figure("dataEncrypted",
                   [](const C& c) { return SecureHelper::CodeUnitCount(c.dataEncrypted); }),
        },
        RowsByCape(
            [](Cape c) { return AssetSlot(CapeOf(c).saveSkyField, &C::skies, CapeSlot(c)); }),
        std::tuple{
            Reference("bg", &C::bg),
            Shown("saveCount", &C::saveCount),
        });
}

}  // namespace game
