#include "game/persistence/generic_save.h"

#include <array>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/file_io.h"
#include "engine/platform/platform.h"
#include "engine/render/sprite_renderer.h"
#include "game/common/character_state.h"
#include "game/common/effects_volume.h"
#include "game/localisation/languages.h"
#include "game/localisation/traductions.h"
#include "game/persistence/save_session.h"
#include "game/persistence/secure_helper.h"
#include "game/world/sprite_selector.h"

namespace game {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

void SetVolume(engine::AudioSource* source, float volume) {
    if (source) source->volume = volume;
}

SaveRecord& SessionOf(engine::Scene& scene, const std::filesystem::path& path) {
    return scene.System<SaveSession>().Of(path);
}

bool Exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

}  // namespace

SaveFileReading ReadSaveFileText(std::string_view bytes, int key) {
    SaveFileReading reading;
    if (bytes.size() > kMaxSaveFileBytes) {
        reading.error = "it is larger than " + std::to_string(kMaxSaveFileBytes) + " bytes";
        return reading;
    }
    if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
    reading.scrambled = bytes;

    std::string why;
    std::optional<std::string> plain = SecureHelper::TryEncryptDecrypt(bytes, key, &why);
    if (!plain) {
        reading.error = "it cannot be unscrambled: " + why;
        return reading;
    }
    reading.plain = std::move(*plain);

    GameDataReading record = GameDataFromJson(reading.plain);
    reading.warnings = std::move(record.warnings);
    if (!record.data) {
        reading.error = "its text is no save record: " + record.error;
        return reading;
    }
    reading.data = std::move(record.data);
    return reading;
}

std::optional<std::string> MakeSaveFileText(const GameData& data, int key, std::string* plain,
                                            std::string* error) {
    std::string json = GameDataToJson(data);
    std::optional<std::string> scrambled = SecureHelper::TryEncryptDecrypt(json, key, error);
    if (plain) *plain = std::move(json);
    return scrambled;
}

void GenericSave::Awake() {
    FindPartners();
    const std::filesystem::path path = SavePath();
    if (path.empty()) return;
    saveCount = SessionOf(scene(), path).saves;
    // A save killed midway leaves its temporary file; nothing else ever removes it.
    if (!CanSave()) return;
    for (const std::filesystem::path& target : {path, BackupPath()}) {
        std::string error;
        engine::RemoveStaleTemporaries(target, &error);
        if (!error.empty())
            engine::LogWarning("GenericSave: a temporary file of an interrupted save stays: " +
                               error);
    }
}

// The partners are looked up when the component is created, as the scene makes them all
// first; a partner that joins later is picked up by the next save or load. The saved parts
// are handed over by the scene builder.
void GenericSave::FindPartners() {
    engine::Scene& s = scene();
    if (!player) player = FindCharacter(s);
    if (!trad) trad = s.FindObjectOfType<Traductions>();
    if (!sprites) sprites = s.FindObjectOfType<SpriteSelector>();
}

std::filesystem::path GenericSave::SavePath() const {
    const std::string& data = scene().System<engine::Platform>().dataFolder();
    if (data.empty()) return {};
    return std::filesystem::path(data) / folderName / (fileName + " " + fileExtension);
}

std::filesystem::path GenericSave::BackupPath() const {
    std::filesystem::path path = SavePath();
    if (!path.empty()) path += ".bak";
    return path;
}

bool GenericSave::CanSave() {
    if (canSave) return *canSave;
    const std::filesystem::path path = SavePath();
    if (path.empty()) return false;
    // The save folder is made at the first save, in the data folder.
    std::filesystem::path folder = path.parent_path();
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) folder = folder.parent_path();
    std::string why;
    // A second game on the same data folder plays on from the save it loaded, but only the
    // first one writes: otherwise the last to save would silently undo the other's progress.
    // The platform has said so when it was refused the folder's lock.
    SaveRecord& session = SessionOf(scene(), path);
    if (!scene().System<engine::Platform>().mayWrite()) {
        session.toldReadOnly = true;
        canSave = false;
        return false;
    }
    canSave = engine::CanWriteIn(folder, &why);
    if (!*canSave && !session.toldReadOnly) {
        session.toldReadOnly = true;
        engine::LogWarning("GenericSave: " + why +
                           "; the save is still loaded, but progress cannot be saved this "
                           "session");
    }
    return *canSave;
}

GameData GenericSave::LiveState() const {
    // Whatever has no live owner in this scene keeps the value last loaded, so a missing
    // partner never wipes the player's progress from the file.
    GameData data = gameData;
    GameDataExchange into(data, Exchange::kIntoRecord);
    if (player) player->VisitSaved(into);
    for (SavedPart* part : parts) part->SaveInto(data);
    return data;
}

void GenericSave::SaveData() {
    FindPartners();
    const std::filesystem::path path = SavePath();
    if (path.empty()) {
        engine::LogError("GenericSave: there is no data folder; the game is not saved");
        return;
    }

    gameData = LiveState();
    std::string error;
    std::optional<std::string> scrambled = MakeSaveFileText(gameData, key, &dataContain, &error);
    if (!scrambled) {
        engine::LogError("GenericSave: the key " + std::to_string(key) +
                         " cannot scramble the save (" + error +
                         "); the file on disk is left as it was");
        return;
    }
    dataEncrypted = std::move(*scrambled);

    // Said once, when the folder was found read-only.
    if (!CanSave()) {
        SessionOf(scene(), path).unsaved = dataEncrypted;
        return;
    }
    if (!unreadableSave.empty()) {
        engine::LogError("GenericSave: the save file " + path.string() + " could not be read (" +
                         unreadableSave + "), so it is not overwritten; the game is not saved");
        return;
    }
    if (brokenFileInPlace) {
        engine::LogError("GenericSave: the broken save file " + path.string() +
                         " could not be put aside, so it is not overwritten; the game is not "
                         "saved");
        return;
    }
    if (!engine::FileExists(path)) {
        if (!engine::CreateFolders(path.parent_path(), &error)) {
            engine::LogError("GenericSave: the game is not saved: " + error);
            return;
        }
    }

    // The file about to be replaced is the last good save: it is kept beside it first.
    engine::WriteFailureLog& failures = scene().System<engine::Platform>().writeFailures();
    int code = 0;
    if (!lastGoodBytes.empty() && !backupInPlace &&
        !engine::WriteFileAtomically(BackupPath(), lastGoodBytes, &error, &code)) {
        // A full disk will refuse the save as well, which says so.
        if (!engine::IsDiskFull(code))
            engine::LogWarning("GenericSave: the previous save could not be kept as a backup (" +
                               error + "); saving goes on");
    }
    bool saved = engine::WriteFileAtomically(path, dataEncrypted, &error, &code);
    // Progress comes before the copy of the save before it: on a disk too full for both,
    // the backup goes and the save is tried once more. The save file on disk, the last good
    // one, stays in place whatever happens.
    if (!saved && engine::IsDiskFull(code) && !backupInPlace && !lastGoodBytes.empty() &&
        engine::FileExists(path) && engine::FileExists(BackupPath())) {
        constexpr size_t kFileSystemBlock = 4096;
        const std::optional<uint64_t> free = engine::FreeBytesIn(path.parent_path());
        if (free && *free < dataEncrypted.size() + kFileSystemBlock &&
            engine::RemoveFile(BackupPath()))
            saved = engine::WriteFileAtomically(path, dataEncrypted, &error, &code);
    }
    if (!saved) {
        failures.Report(
            "GenericSave: the game could not be saved (" + error + "); the previous save is kept",
            code);
        return;
    }
    lastGoodBytes = dataEncrypted;
    saveCount = ++SessionOf(scene(), path).saves;
}

bool GenericSave::PutAside(const std::filesystem::path& path, const std::string& what,
                           const std::string& reason) {
    const std::string broken =
        "GenericSave: the " + what + " " + path.string() + " is broken (" + reason + ")";
    if (!CanSave()) {
        engine::LogError(broken + "; it stays where it is, as nothing can be written here");
        return false;
    }
    std::string aside, error;
    if (engine::MoveAside(path, &aside, &error)) {
        engine::LogError(broken + "; it is kept as " + aside);
        return true;
    }
    engine::LogError(broken + " and cannot be put aside (" + error +
                     "); the game will not save over it");
    return false;
}

GenericSave::FileReading GenericSave::ReadFile(const std::filesystem::path& path) const {
    FileReading file;
    if (!Exists(path)) return file;
    file.state = FileState::kBroken;
    if (!engine::FileExists(path)) {
        file.reason = "it is not a regular file";
        return file;
    }
    engine::ReadFailure failure = engine::ReadFailure::kNone;
    std::optional<std::string> bytes =
        engine::ReadWholeFile(path, &file.reason, kMaxSaveFileBytes, &failure);
    if (!bytes) {
        if (failure == engine::ReadFailure::kMissing) file.state = FileState::kMissing;
        if (failure == engine::ReadFailure::kUnreadable) file.state = FileState::kUnreadable;
        return file;
    }
    file.content = ReadSaveFileText(*bytes, key);
    if (!file.content.data) {
        file.reason = file.content.error;
        return file;
    }
    file.bytes = std::move(*bytes);
    file.state = FileState::kGood;
    return file;
}

void GenericSave::Use(FileReading& file) {
    for (const std::string& warning : file.content.warnings)
        engine::LogWarning("GenericSave: " + warning);
    dataEncrypted = std::move(file.content.scrambled);
    dataContain = std::move(file.content.plain);
    gameData = std::move(*file.content.data);
    lastGoodBytes = std::move(file.bytes);
    ApplyLoaded();
}

void GenericSave::LoadData() {
    FindPartners();
    const std::filesystem::path path = SavePath();
    if (path.empty()) {
        engine::LogError("GenericSave: there is no data folder; no save is loaded");
        return;
    }
    const std::string& unsaved = SessionOf(scene(), path).unsaved;
    if (!CanSave() && !unsaved.empty()) {
        FileReading held;
        held.content = ReadSaveFileText(unsaved, key);
        if (held.content.data) {
            held.bytes = unsaved;
            Use(held);
            return;
        }
    }

    FileReading save = ReadFile(path);
    switch (save.state) {
        case FileState::kGood:
            Use(save);
            return;
        case FileState::kMissing:
            if (!Exists(BackupPath())) {
                engine::LogInfo("No hay partidas guardadas");
                return;
            }
            // Only a save file that broke (and went aside) leaves a backup without it.
            engine::LogWarning("GenericSave: the save file " + path.string() + " is missing");
            break;
        case FileState::kUnreadable:
            unreadableSave = save.reason;
            engine::LogError("GenericSave: the save file " + path.string() +
                             " is there but cannot be read (" + save.reason +
                             "); it is left as it is, nothing is loaded, and the game will not "
                             "save over it");
            return;
        case FileState::kBroken:
            brokenFileInPlace = !PutAside(path, "save file", save.reason);
            break;
    }
    LoadBackup();
}

void GenericSave::LoadBackup() {
    const std::filesystem::path backup = BackupPath();
    FileReading file = ReadFile(backup);
    switch (file.state) {
        case FileState::kGood:
            engine::LogWarning("GenericSave: the previous save " + backup.string() +
                               " is loaded instead");
            Use(file);
            return;
        case FileState::kMissing:
            break;
        case FileState::kUnreadable:
            backupInPlace = true;
            engine::LogError("GenericSave: the backup " + backup.string() +
                             " cannot be read either (" + file.reason + "); it is left as it is");
            break;
        case FileState::kBroken:
            backupInPlace = !PutAside(backup, "backup", file.reason);
            break;
    }
    engine::LogWarning("GenericSave: there is no good save to load; the game starts afresh");
}

void GenericSave::ChooseLanguageFromDevice() {
    const Language& language =
        LanguageForDevice(scene().System<engine::Platform>().deviceLanguage());
    if (player) player->progress().SetLanguage(std::string(language.code));
    if (trad) trad->Apply(language);
}

void GenericSave::ApplyLoaded() {
    GameData& data = gameData;
    GameDataExchange from(data, Exchange::kFromRecord);
    if (player) player->VisitSaved(from);
    if (data.idioma.empty()) ChooseLanguageFromDevice();
    for (SavedPart* part : parts) part->LoadFrom(data);
    SetVolumes();

    if (player) player->LoadCape();
    CheckSky();

    if (player && trad && !player->idioma.empty()) trad->ApplyCode(player->idioma);
}

void GenericSave::SetVolumes() {
    const GameData& data = gameData;
    // The character's, the effects' and the shadow's sources, and every other effect too.
    SetEffectsVolume(scene(), data.sfxVolume);
    SetVolume(MusicSource(scene()), data.musicVolume);
}

void GenericSave::CheckSky() {
    if (!player) FindPartners();
    if (!player) return;
    for (Cape cape : kCapeOrder) {
        if (!player->Wears(cape)) continue;
        const SpriteRef& sky = skies[cape];
        // A scene that gave no backdrop or no sky for this cape keeps the sky it shows.
        if (bg && sky) bg->sprite = sky;
        break;
    }
    // With no cape set the sky stays, but the world still takes hollow's look.
    if (sprites) sprites->DoSwipe();
}

}  // namespace game
