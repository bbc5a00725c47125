/*
 * Drives the game's save through real files in a temporary folder and checks what comes back, what
 * stays on disk and what is logged. A SaveWorld builds a small scene, SetLive puts a record into
 * its components, SaveData writes the file, and a second SaveWorld on the same folder loads it, so
 * values can reach the second scene through the disk alone. LiveOf then gathers that scene's state
 * for comparison with the record. The fixture owns the folder and the captured log lines, and
 * undoes the process-wide failure switches that some tests set. World starts a new session, while
 * Reload hands on the SaveSession of an earlier scene.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/scene.h"
#include "engine/platform/file_io.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "game/localisation/traductions.h"
#include "game/menus/menu_manager.h"
#include "game/persistence/generic_save.h"
#include "game/persistence/save_session.h"
#include "game/persistence/secure_helper.h"
#include "game/player/player_controller.h"
#include "game/scene/scenes.h"
#include "game/world/shadow.h"
#include "game/world/sprite_selector.h"

namespace fs = std::filesystem;

namespace {

using game::GameData;

// The scene as the save sees it: the character with its two sound sources, the music on
// the camera, the Shadow's sound, the menu with its sliders and the sign-in prompt, and a
// text table with one label.
struct SaveWorld {
    // With `reloadOf`, the scene after a reload of that one: new objects, and the session
    // that the scene keeps across its reloads.
    explicit SaveWorld(const fs::path& dataFolder, std::string language = "en",
                       const SaveWorld* reloadOf = nullptr) {
        // The session goes in before any object is created, so the components added below already
        // find the earlier scene's state. The earlier scene must still be alive here, because its
        // system is read directly.
        if (reloadOf)
            scene.System<game::SaveSession>() = reloadOf->scene.System<game::SaveSession>();
        // The data folder has to be set before the save component is added further down: setting
        // up the save already works on that folder, as the test about leftover temporary files
        // relies on. The language override keeps results independent of the machine running the
        // tests.
        scene.System<engine::Platform>().Configure(
            {.dataDirOverride = dataFolder.string(), .languageOverride = std::move(language)});
        engine::GameObject& character = scene.Create("Player");
        playerSound = &character.AddComponent<engine::AudioSource>();
        player = &character.AddComponent<game::PlayerController>();
        // A child object with a source of its own, apart from the one on the character, so that a
        // test can tell whether the effects volume reaches both.
        voice = &scene.Create("Voice", &character).AddComponent<engine::AudioSource>();
        player->myAudio = voice;

        engine::GameObject& camera = scene.Create("Main Camera");
        camera.AddComponent<engine::Camera>();
        music = &camera.AddComponent<engine::AudioSource>();

        engine::GameObject& darkness = scene.Create("Shadow");
        shadowSound = &darkness.AddComponent<engine::AudioSource>();
        darkness.AddComponent<game::Shadow>();

        trad = &scene.Create("Texts").AddComponent<game::Traductions>();
        trad->musica = &scene.Create("MusicCaption").AddComponent<engine::Label>();
        // A marker that belongs to no language table. A test that still finds it after a load
        // knows that no table was applied.
        trad->musica->text = "scene text";

        engine::GameObject& menuObject = scene.Create("Menu");
        menu = &menuObject.AddComponent<game::MenuManager>();
        menu->musicSlider = &scene.Create("MusicSlider").AddComponent<engine::Slider>();
        menu->sfxSlider = &scene.Create("SfxSlider").AddComponent<engine::Slider>();
        menu->google = &scene.Create("GooglePrompt");
        save = &menuObject.AddComponent<game::GenericSave>();
        // As the scene builder does: the character reaches the screens and the save, and
        // the save keeps the menu's settings.
        player->screens = menu;
        player->store = save;
        save->parts.push_back(menu);
    }

    // Owns every object and component that the pointers below refer to, so those pointers are
    // valid exactly as long as this SaveWorld's scene and must not be kept beyond it.
    engine::Scene scene{game::AddSystems};
    game::PlayerController* player = nullptr;
    game::MenuManager* menu = nullptr;
    game::GenericSave* save = nullptr;
    game::Traductions* trad = nullptr;
    engine::AudioSource* playerSound = nullptr;
    engine::AudioSource* voice = nullptr;
    engine::AudioSource* music = nullptr;
    engine::AudioSource* shadowSound = nullptr;
};

// The live state in the record's shape, read by the test itself.
GameData LiveOf(const SaveWorld& w) {
    // Reads the components rather than the save's own record, so a load that fills gameData but
    // forgets to apply it shows up as a difference. A field added to GameData needs a line here
    // and in SetLive, otherwise comparisons see its default whatever the scene holds.
    const game::PlayerController& p = *w.player;
    GameData d;
    d.money = p.money;
    d.maxScore = p.maxScore;
    d.lastScore = p.lastScore;
    // The ad hour and day have no component in this scene, so the save's record is the one place
    // they can be read from.
    d.timeAd = w.save->gameData.timeAd;
    d.dayAd = w.save->gameData.dayAd;
    d.googleActive = w.menu->googleActive;
    d.hideGoogleScreen = w.menu->hideGoogleScreen;
    d.musicVolume = w.menu->musicSlider->value;
    d.sfxVolume = w.menu->sfxSlider->value;
    d.idioma = p.idioma;
    d.worn[game::Cape::nimbus] = p.capeWorn[game::Cape::nimbus];
    d.worn[game::Cape::journey] = p.capeWorn[game::Cape::journey];
    d.worn[game::Cape::kirby] = p.capeWorn[game::Cape::kirby];
    d.worn[game::Cape::link] = p.capeWorn[game::Cape::link];
    d.worn[game::Cape::kennen] = p.capeWorn[game::Cape::kennen];
    d.worn[game::Cape::hollow] = p.capeWorn[game::Cape::hollow];
    d.bought[game::Cape::nimbus] = p.capeBought[game::Cape::nimbus];
    d.bought[game::Cape::journey] = p.capeBought[game::Cape::journey];
    d.bought[game::Cape::kirby] = p.capeBought[game::Cape::kirby];
    d.bought[game::Cape::link] = p.capeBought[game::Cape::link];
    d.bought[game::Cape::kennen] = p.capeBought[game::Cape::kennen];
    d.bought[game::Cape::hollow] = p.capeBought[game::Cape::hollow];
    d.tutorial = p.tutorial;
    d.kennenTutorial = p.kennenTutorial;
    return d;
}

// The reverse of LiveOf: after SetLive(w, d), LiveOf(w) equals d. It sets the sliders but leaves
// the audio sources alone, so a volume found on a source after a load was put there by the load.
void SetLive(SaveWorld& w, const GameData& d) {
    game::PlayerController& p = *w.player;
    p.money = d.money;
    p.maxScore = d.maxScore;
    p.lastScore = d.lastScore;
    w.save->gameData.timeAd = d.timeAd;
    w.save->gameData.dayAd = d.dayAd;
    w.menu->googleActive = d.googleActive;
    w.menu->hideGoogleScreen = d.hideGoogleScreen;
    w.menu->musicSlider->value = d.musicVolume;
    w.menu->sfxSlider->value = d.sfxVolume;
    p.idioma = d.idioma;
    p.capeWorn[game::Cape::nimbus] = d.worn[game::Cape::nimbus];
    p.capeWorn[game::Cape::journey] = d.worn[game::Cape::journey];
    p.capeWorn[game::Cape::kirby] = d.worn[game::Cape::kirby];
    p.capeWorn[game::Cape::link] = d.worn[game::Cape::link];
    p.capeWorn[game::Cape::kennen] = d.worn[game::Cape::kennen];
    p.capeWorn[game::Cape::hollow] = d.worn[game::Cape::hollow];
    p.capeBought[game::Cape::nimbus] = d.bought[game::Cape::nimbus];
    p.capeBought[game::Cape::journey] = d.bought[game::Cape::journey];
    p.capeBought[game::Cape::kirby] = d.bought[game::Cape::kirby];
    p.capeBought[game::Cape::link] = d.bought[game::Cape::link];
    p.capeBought[game::Cape::kennen] = d.bought[game::Cape::kennen];
    p.capeBought[game::Cape::hollow] = d.bought[game::Cape::hollow];
    p.tutorial = d.tutorial;
    p.kennenTutorial = d.kennenTutorial;
}

// Bits 0 to 5 are the worn capes and bits 6 to 11 the bought ones, both in the order nimbus,
// journey, kirby, link, kennen, hollow. For example 0b100001'000010 sets bit 1, journey worn, and
// bits 6 and 11, nimbus and hollow bought. Every flag is assigned, so a clear bit also resets an
// earlier value.
void SetCapes(GameData& d, unsigned mask) {
    bool* flags[] = {&d.worn[game::Cape::nimbus],   &d.worn[game::Cape::journey],
                     &d.worn[game::Cape::kirby],    &d.worn[game::Cape::link],
                     &d.worn[game::Cape::kennen],   &d.worn[game::Cape::hollow],
                     &d.bought[game::Cape::nimbus], &d.bought[game::Cape::journey],
                     &d.bought[game::Cape::kirby],  &d.bought[game::Cape::link],
                     &d.bought[game::Cape::kennen], &d.bought[game::Cape::hollow]};
    for (int i = 0; i < 12; ++i) *flags[i] = (mask >> i) & 1;
}

// An independent reading of a save file: UTF-8 to UTF-16 units, XOR, back to text. The
// save is ASCII once unscrambled, so anything else is a failure here.
std::string DecodeIndependently(const std::string& bytes, int key) {
    // Worked example with key 0x1234: '{' is 0x7B, scrambled to 0x124F and stored as E1 89 8F. The
    // lead byte gives length 3 and the bits 1; adding 09 gives 0x49, adding 0F gives 0x124F, and
    // XOR with the key returns 0x7B.
    std::string text;
    for (size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<uint8_t>(bytes[i]);
        // The lead byte alone decides the length. The input is expected to be whole, well-formed
        // UTF-8, since continuation bytes are not checked.
        const int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        EXPECT_LT(length, 4) << "no supplementary characters in a save";
        // The shift leaves just the payload bits of the lead byte: 0x1F for two bytes, 0x0F for
        // three.
        char32_t unit = length == 1 ? b : b & (0x7F >> length);
        for (int k = 1; k < length; ++k)
            unit = (unit << 6) | (static_cast<uint8_t>(bytes[i + k]) & 0x3F);
        // Cut to 16 bits because the scrambling works on UTF-16 units. A wrong key would in
        // general leave values of 0x80 or more, which the next check reports together with the
        // byte position.
        const char32_t plain = (unit ^ static_cast<char32_t>(key)) & 0xFFFF;
        EXPECT_LT(plain, 0x80u) << "at byte " << i;
        text += static_cast<char>(plain);
        i += static_cast<size_t>(length);
    }
    return text;
}

// Stands in for the state dump: it records the name of each reflected field, and the value as well
// for those offered as read-only. The editable overloads leave the fields untouched, so running it
// over a component changes nothing.
class FieldCollector : public engine::FieldVisitor {
  public:
    std::vector<std::string> names;
    std::map<std::string, std::string, std::less<>> texts;
    std::map<std::string, double, std::less<>> numbers;
    void Field(std::string_view name, bool&) override { names.emplace_back(name); }
    void Field(std::string_view name, int&) override { names.emplace_back(name); }
    void Field(std::string_view name, int64_t&) override { names.emplace_back(name); }
    void Field(std::string_view name, float&) override { names.emplace_back(name); }
    void Field(std::string_view name, std::string&) override { names.emplace_back(name); }
    void ReadOnly(std::string_view name, double value) override {
        names.emplace_back(name);
        numbers[std::string(name)] = value;
    }
    // The text is copied into the map, since the view need not outlive the call.
    void ReadOnly(std::string_view name, std::string_view value) override {
        names.emplace_back(name);
        texts[std::string(name)] = value;
    }
};

class PersistenceSave : public ::testing::Test {
  protected:
    // Each test gets a folder of its own: the process id separates test programs running at once,
    // and the counter separates tests within one program. Nothing left by one test can therefore
    // be loaded by another.
    void SetUp() override {
        static std::atomic<int> serial{0};
        folder = fs::temp_directory_path() /
                 ("lumivale-save-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
        fs::create_directories(folder);
        // The sink captures this fixture, so it must be replaced before the fixture goes away;
        // TearDown does that first.
        previousSink = engine::SetLogSink([this](engine::LogLevel level, std::string_view line) {
            logs.push_back({level, std::string(line)});
        });
    }
    void TearDown() override {
        engine::SetLogSink(previousSink);
        // The failure switches are global to the process. Left on, they would make later tests
        // fail for no visible reason, so they are reset here even when a test stopped early at an
        // ASSERT.
        engine::SetWriteFailureForTesting(-1);
        engine::SetAccessFailureForTesting({}, 0);
        // With an error code remove_all reports trouble instead of throwing, so a failed cleanup
        // does not turn into a failed test.
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    // A scene as after a fresh program start: same folder, new session. Anything it knows about
    // earlier progress has to come from disk.
    std::unique_ptr<SaveWorld> World(std::string language = "en") {
        return std::make_unique<SaveWorld>(folder, std::move(language));
    }
    std::unique_ptr<SaveWorld> Reload(const SaveWorld& previous) {
        return std::make_unique<SaveWorld>(folder, "en", &previous);
    }
    fs::path SaveFile() const { return folder / "Saves" / "LumivaleSave .json"; }
    fs::path Backup() const { return folder / "Saves" / "LumivaleSave .json.bak"; }
    // The name given to the n-th broken save, counted from 1. The number goes up so that an
    // earlier broken file is not overwritten.
    fs::path Aside(int n) const {
        return folder / "Saves" / ("LumivaleSave .json.broken-" + std::to_string(n));
    }
    // Writes straight through a stream, not through the engine, and replaces what was there. The
    // temporary stream closes at the end of the statement, so the bytes are in the file when Put
    // returns. The parent folder is created as needed, which lets tests plant files before any
    // save has been made.
    void Put(const fs::path& path, const std::string& bytes) const {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Gives a marker text instead of failing when the file cannot be read, so the comparison in
    // the test fails with a message that says why.
    static std::string Get(const fs::path& path) {
        return engine::ReadWholeFile(path).value_or("<unreadable>");
    }
    static std::string Scrambled(const std::string& json, int key = game::kDefaultSaveKey) {
        return game::SecureHelper::EncryptDecrypt(json, key);
    }
    // Counts lines that match in both level and text. Lines add up over the whole test, so tests
    // that loop over cases clear logs at the start of each pass.
    int Logged(const std::string& part, engine::LogLevel level) const {
        int count = 0;
        for (const auto& [l, line] : logs)
            if (l == level && line.find(part) != std::string::npos) ++count;
        return count;
    }
    // The folder has to exist, as the directory iterator throws otherwise. Comparing the complete
    // set also exposes temporary files or backups that should not be there.
    std::set<std::string> SaveFolderEntries() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder / "Saves"))
            names.insert(entry.path().filename().string());
        return names;
    }

    fs::path folder;
    std::vector<std::pair<engine::LogLevel, std::string>> logs;
    engine::LogSink previousSink;
};

// Covers the values that most cases vary. The ad hour and day, the sign-in flags and the tutorial
// flags keep the record's defaults unless a test sets them afterwards.
GameData Record(int money, int64_t maxScore, float lastScore, float music, float sfx,
                const char* language, unsigned capes) {
    GameData d;
    d.money = money;
    d.maxScore = maxScore;
    d.lastScore = lastScore;
    d.musicVolume = music;
    d.sfxVolume = sfx;
    d.idioma = language;
    SetCapes(d, capes);
    return d;
}

TEST_F(PersistenceSave, EveryFieldComesBackInTheNextScene) {
    // Values chosen to expose narrowing or rounding: 3000000000 does not fit a signed 32-bit int,
    // 2^40 + 7 would lose its 7 in a float, and INT64_MAX would become 2^63 in a double. Fractions
    // such as 0.1f and 0.123f have no exact decimal form of that length, so they return equal only
    // if enough digits are written.
    std::vector<GameData> cases = {
        Record(1234, 3000000000LL, 1234.5f, 0.35f, 0.8f, "English", 0b000001'000001),
        Record(0, (int64_t{1} << 40) + 7, 0.1f, 0, 1, "Spanish", 0b111111'010000),
        Record(INT_MAX, INT64_MAX, 99999.99f, 0.123f, 0.999f, "Deutsch", 0b101010'100000),
        Record(7, 0, 0, 1, 0, "English", 0b010101'000100),
    };
    cases[0].googleActive = true;
    cases[0].tutorial = true;
    cases[0].timeAd = 13;
    cases[0].dayAd = 24;
    cases[1].hideGoogleScreen = true;
    cases[1].kennenTutorial = true;
    cases[1].timeAd = -1;
    cases[2].googleActive = cases[2].hideGoogleScreen = true;
    cases[2].timeAd = 0;
    cases[2].dayAd = 31;
    // One caption per case, in the same order as the cases, following each case's language.
    const char* captions[] = {"Music", "Música", "Musik", "Music"};

    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const GameData& want = cases[i];
        auto before = World();
        SetLive(*before, want);
        before->save->SaveData();
        ASSERT_TRUE(fs::exists(SaveFile()));
        const std::string written = Get(SaveFile());

        // A second scene built from scratch, with the first one still alive. The comparisons are
        // exact, floats included, because saving and loading must not drift.
        auto after = World();
        after->save->LoadData();
        EXPECT_EQ(LiveOf(*after), want);
        EXPECT_EQ(after->save->gameData, want);
        EXPECT_EQ(after->music->volume, want.musicVolume);
        EXPECT_EQ(after->playerSound->volume, want.sfxVolume);
        EXPECT_EQ(after->voice->volume, want.sfxVolume);
        EXPECT_EQ(after->shadowSound->volume, want.sfxVolume);
        EXPECT_EQ(after->menu->google->activeSelf(), !want.hideGoogleScreen);
        EXPECT_EQ(after->trad->musica->text, captions[i]);
        // After a load the component holds the file's bytes as they were read.
        EXPECT_EQ(after->save->dataEncrypted, written);

        // Saved again untouched, without an advertising component in the scene: the same
        // bytes, so the ad hour and day are not lost.
        after->save->SaveData();
        EXPECT_EQ(Get(SaveFile()), written);
    }
}

TEST_F(PersistenceSave, AWrittenFileDecodesIndependentlyToTheLiveState) {
    auto w = World();
    GameData want =
        Record(5150, 4294967296LL + 3, 321.25f, 0.5f, 0.25f, "Spanish", 0b100001'000010);
    // One past-32-bit score is part of this record: 2^32 + 3 cut to 32 bits would read back as 3.
    // The fractions 321.25, 0.5 and 0.25 are exact in binary, so their checks do not depend on how
    // numbers are printed.
    want.googleActive = true;
    want.dayAd = 9;
    want.timeAd = 22;
    SetLive(*w, want);
    w->save->SaveData();

    const std::string bytes = Get(SaveFile());
    EXPECT_EQ(bytes.find('{'), std::string::npos) << "the file is scrambled";
    const std::string text = DecodeIndependently(bytes, w->save->key);
    EXPECT_EQ(text.find_first_of(" \n\r\t"), std::string::npos) << text;
    EXPECT_EQ(text, w->save->dataContain);

    // The ordered variant keeps the keys as they stand in the text; the plain json type would sort
    // them and hide a change of order. Bought capes appear under the cape's name with Buy added.
    const auto json = nlohmann::ordered_json::parse(text);
    std::vector<std::string> keys;
    for (const auto& item : json.items()) keys.push_back(item.key());
    EXPECT_EQ(keys,
              (std::vector<std::string>{
                  "money",        "maxScore",         "lastScore",   "timeAd",        "dayAd",
                  "googleActive", "hideGoogleScreen", "musicVolume", "sfxVolume",     "idioma",
                  "nimbus",       "journey",          "kirby",       "link",          "kennen",
                  "hollow",       "nimbusBuy",        "journeyBuy",  "kirbyBuy",      "linkBuy",
                  "kennenBuy",    "hollowBuy",        "tutorial",    "kennenTutorial"}));
    EXPECT_EQ(json["money"].get<int>(), 5150);
    EXPECT_EQ(json["maxScore"].get<int64_t>(), 4294967296LL + 3);
    EXPECT_EQ(json["lastScore"].get<float>(), 321.25f);
    EXPECT_EQ(json["timeAd"].get<float>(), 22);
    EXPECT_EQ(json["dayAd"].get<int>(), 9);
    EXPECT_EQ(json["googleActive"].get<bool>(), true);
    EXPECT_EQ(json["musicVolume"].get<float>(), 0.5f);
    EXPECT_EQ(json["sfxVolume"].get<float>(), 0.25f);
    EXPECT_EQ(json["idioma"].get<std::string>(), "Spanish");
    EXPECT_EQ(json["journey"].get<bool>(), true);
    EXPECT_EQ(json["nimbus"].get<bool>(), false);
    EXPECT_EQ(json["hollowBuy"].get<bool>(), true);
    EXPECT_EQ(json["tutorial"].get<bool>(), false);
}

TEST_F(PersistenceSave, FirstStartLogsOnceAndChangesNothing) {
    auto w = World();
    // A value that differs from a new character's 0, so a load that wrongly applied an empty
    // record would be noticed.
    w->player->money = 77;
    const GameData before = LiveOf(*w);
    w->save->LoadData();
    EXPECT_EQ(LiveOf(*w), before);
    // Exactly one line in total, at whatever level: a missing save on the first start is normal
    // and must not bring warnings along with it.
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].second, "No hay partidas guardadas");
    EXPECT_FALSE(fs::exists(folder / "Saves")) << "loading creates no folder";
    EXPECT_EQ(w->trad->musica->text, "scene text");
}

TEST_F(PersistenceSave, TheFileNameHasASpaceBeforeTheExtension) {
    auto w = World();
    w->player->money = 31;
    w->save->SaveData();
    EXPECT_EQ(SaveFolderEntries(), std::set<std::string>{"LumivaleSave .json"});

    // The same content under the name without the space is not the save file.
    const std::string content = Get(SaveFile());
    // The real save must go, otherwise the next scene would simply load it and the other name
    // would never be put to the test.
    fs::remove(SaveFile());
    Put(folder / "Saves" / "LumivaleSave.json", content);
    auto next = World();
    next->save->LoadData();
    EXPECT_EQ(next->player->money, 0);
    EXPECT_EQ(Logged("No hay partidas guardadas", engine::LogLevel::kInfo), 1);
}

TEST_F(PersistenceSave, MissingKeysTakeTheRecordDefaults) {
    Put(SaveFile(), Scrambled(R"({"money":42,"kirby":true,"kirbyBuy":true})"));
    auto w = World();
    // A live value that the load has to replace. If missing keys were skipped instead of taking
    // the record's defaults, Spanish would remain.
    w->player->idioma = "Spanish";
    w->save->LoadData();
    GameData want;
    want.money = 42;
    want.worn[game::Cape::kirby] = want.bought[game::Cape::kirby] = true;
    want.idioma = "English";  // none in the file: the device's, which is English here
    EXPECT_EQ(LiveOf(*w), want);
    EXPECT_EQ(w->trad->musica->text, "Music");
}

TEST_F(PersistenceSave, WithoutALanguageTheDeviceChoosesAndTheRestStillLoads) {
    // The device language is a two-letter code while the save stores the table's name. A device
    // language without a table, here fr, gets English.
    const struct {
        const char* device;
        const char* language;
        const char* caption;
    } cases[] = {{"es", "Spanish", "Música"},
                 {"de", "Deutsch", "Musik"},
                 {"fr", "English", "Music"},
                 {"en", "English", "Music"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        Put(SaveFile(), Scrambled(R"({"money":9,"idioma":"","hollow":true})"));
        auto w = World(c.device);
        w->save->LoadData();
        EXPECT_EQ(w->player->idioma, c.language);
        EXPECT_EQ(w->trad->musica->text, c.caption);
        EXPECT_EQ(w->player->money, 9);
        EXPECT_TRUE(w->player->capeWorn[game::Cape::hollow]);
        // The choice made from the device goes to the player alone; the record keeps the empty
        // text as it was read.
        EXPECT_EQ(w->save->gameData.idioma, "");
    }
}

TEST_F(PersistenceSave, OutOfRangeValuesAreClampedAndTheRestLoads) {
    // 1e400 is past any number the reader can hold: mended like the rest, not fatal.
    Put(SaveFile(), Scrambled(R"({"money":-5,"maxScore":-9,"lastScore":1e39,"musicVolume":1e400,)"
                              R"("sfxVolume":-1,"idioma":"Deutsch","kennen":true,"dayAd":4})"));
    auto w = World();
    w->save->LoadData();
    EXPECT_EQ(w->player->money, 0);
    EXPECT_EQ(w->player->maxScore, 0);
    EXPECT_EQ(w->player->lastScore, 0);
    EXPECT_EQ(w->menu->musicSlider->value, 1);
    EXPECT_EQ(w->music->volume, 1);
    EXPECT_EQ(w->menu->sfxSlider->value, 0);
    EXPECT_EQ(w->player->idioma, "Deutsch");
    EXPECT_EQ(w->trad->musica->text, "Musik");
    EXPECT_TRUE(w->player->capeWorn[game::Cape::kennen]);
    EXPECT_EQ(w->save->gameData.dayAd, 4);
    EXPECT_EQ(Logged("out of range", engine::LogLevel::kWarning), 5);
    EXPECT_EQ(Logged("is broken", engine::LogLevel::kError), 0);
    EXPECT_TRUE(fs::exists(SaveFile())) << "a mended file is no broken file";
}

TEST_F(PersistenceSave, ALanguageOtherThanTheThreeIsKeptAndAppliesNoTable) {
    // An unknown name, a known one in the wrong case, and one with a character outside ASCII. The
    // comparison with table names is therefore exact, letter case included.
    for (const char* stored : {"French", "english", "Klingon \u00e9"}) {
        SCOPED_TRACE(stored);
        logs.clear();
        Put(SaveFile(),
            Scrambled(std::string(R"({"money":9,"idioma":")") + stored + R"(","hollow":true})"));
        // The device is set to a language that has a table, so an unwanted fallback to the device
        // would change the caption and be caught.
        auto w = World("es");
        w->save->LoadData();
        // Later checks compare against what the load kept, not against the literal above, so the
        // demand is that the text stays the same through another save and load.
        const std::string kept = w->save->gameData.idioma;
        EXPECT_NE(kept, "");
        EXPECT_EQ(w->player->idioma, kept);
        EXPECT_EQ(w->trad->musica->text, "scene text") << "no table, not even the device's";
        EXPECT_EQ(w->player->money, 9);
        EXPECT_TRUE(w->player->capeWorn[game::Cape::hollow]);
        EXPECT_EQ(Logged("no known language", engine::LogLevel::kWarning), 1);

        // Saved over, the file still holds what the player had.
        w->save->SaveData();
        auto next = World("de");
        next->save->LoadData();
        EXPECT_EQ(next->save->gameData.idioma, kept);
        EXPECT_EQ(next->trad->musica->text, "scene text");
    }
}

TEST_F(PersistenceSave, BrokenFilesArePutAsideAndTheGameStartsAfresh) {
    GameData good = Record(500, 600, 7, 0.5f, 0.5f, "Spanish", 0b000001'000001);
    const std::string json = game::GameDataToJson(good);
    const std::string scrambled = Scrambled(json);
    const struct {
        // Both cuts fit their labels when each scrambled character takes two bytes: forcing the
        // length odd with | 1 splits a character, while dropping two bytes removes just the
        // closing brace. The first fails as UTF-8, the second as JSON. The empty file belongs here
        // too, because an existing file without content is a broken save and no first start.
        const char* label;
        std::string bytes;
    } cases[] = {
        {"garbage", "\xFF\xFEnot a save at all"},
        {"written with another key", Scrambled(json, 0x1234)},
        {"not scrambled", json},
        {"cut in the middle of a character", scrambled.substr(0, (scrambled.size() / 2) | 1)},
        {"cut after a character", scrambled.substr(0, scrambled.size() - 2)},
        {"empty", ""},
        {"not an object", Scrambled("[1,2,3]")},
        // Valid once unscrambled, but far too large to be a save.
        {"oversized", Scrambled(json + std::string(game::kMaxSaveFileBytes, ' '))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        logs.clear();
        std::error_code ec;
        // Starts each case with an empty folder, so the broken file gets number 1 again and no
        // backup from the previous pass can be loaded in its place.
        fs::remove_all(folder / "Saves", ec);
        Put(SaveFile(), c.bytes);

        auto w = World();
        w->player->money = 77;
        // Taken after money is set to 77, so the comparison after the load shows that a broken
        // file leaves even non-default live values alone.
        const GameData fresh = LiveOf(*w);
        w->save->LoadData();
        EXPECT_EQ(LiveOf(*w), fresh);
        EXPECT_EQ(w->save->gameData, GameData{});
        EXPECT_EQ(w->trad->musica->text, "scene text");
        EXPECT_EQ(Logged("is broken", engine::LogLevel::kError), 1);
        EXPECT_EQ(Logged("No hay partidas guardadas", engine::LogLevel::kInfo), 0);
        EXPECT_FALSE(fs::exists(SaveFile()));
        ASSERT_TRUE(fs::exists(Aside(1)));
        EXPECT_EQ(Get(Aside(1)), c.bytes);

        // The next save writes a fresh file and leaves the broken one alone.
        w->save->SaveData();
        auto next = World();
        next->save->LoadData();
        EXPECT_EQ(next->player->money, 77);
        EXPECT_EQ(Get(Aside(1)), c.bytes);
    }

    // A second broken file takes the next free name.
    Put(SaveFile(), "again broken");
    // The loop's last pass left broken-1 behind and made a single save, which has no backup, so
    // this file moves to number 2. The scene lives until the end of the statement, which is long
    // enough for the load.
    World()->save->LoadData();
    EXPECT_EQ(Get(Aside(2)), "again broken");
}

TEST_F(PersistenceSave, SomethingOtherThanAFileAtThePathIsPutAsideToo) {
    // Creates a folder under the save's own name. It has to be moved away as a whole, since no
    // save could be written to that path while it stands there.
    fs::create_directories(SaveFile());
    auto w = World();
    w->save->LoadData();
    EXPECT_EQ(Logged("not a regular file", engine::LogLevel::kError), 1);
    EXPECT_TRUE(fs::is_directory(Aside(1)));
    w->player->money = 3;
    w->save->SaveData();
    auto next = World();
    next->save->LoadData();
    EXPECT_EQ(next->player->money, 3);
}

TEST_F(PersistenceSave, AnInterruptedSaveKeepsThePreviousOne) {
    auto w = World();
    w->player->money = 100;
    w->save->SaveData();
    const std::string first = Get(SaveFile());

    // The disk fills up after a few bytes of the new content have gone to the temporary
    // file: the rename never happens.
    w->player->money = 999;
    engine::SetWriteFailureForTesting(6, SaveFile());
    w->save->SaveData();
    EXPECT_EQ(Logged("could not be saved", engine::LogLevel::kError), 1);
    EXPECT_EQ(Get(SaveFile()), first);
    // The backup was made before the new content was written, so it remains, while the temporary
    // file has been removed again. Both named files hold complete saves at this point.
    EXPECT_EQ(SaveFolderEntries(),
              (std::set<std::string>{"LumivaleSave .json", "LumivaleSave .json.bak"}));
    EXPECT_EQ(w->save->saveCount, 1);
    EXPECT_EQ(w->player->money, 999) << "the game goes on with its state";

    // A leftover temporary file from a crash is not mistaken for the save.
    Put(folder / "Saves" / ".LumivaleSave .json.tmp-1-0", Scrambled(R"({"money":1)"));
    auto next = World();
    next->save->LoadData();
    EXPECT_EQ(next->player->money, 100);
}

TEST_F(PersistenceSave, AKilledSavesTemporaryFilesGoWhenTheSaveIsSetUp) {
    // This process's own id stands for a writer that was killed: no save of ours is under way.
    const std::string mine = std::to_string(::getpid());
    const std::set<std::string> leftovers = {
        ".LumivaleSave .json.tmp-" + mine + "-0",
        ".LumivaleSave .json.tmp-" + mine + "-41",
        ".LumivaleSave .json.bak.tmp-" + mine + "-2",
    };
    // Names that come close but must survive: one without a number after tmp-, a broken save put
    // aside earlier, and one that lacks the space and so belongs to a different file. Deleting by
    // a looser pattern would destroy them.
    const std::set<std::string> foreign = {
        "notes.txt",
        ".LumivaleSave .json.tmp-mine",
        "LumivaleSave .json.broken-1",
        ".LumivaleSave.json.tmp-" + mine + "-0",
    };
    for (const auto& name : leftovers) Put(folder / "Saves" / name, "half a save");
    for (const auto& name : foreign) Put(folder / "Saves" / name, "not ours");

    auto w = World();
    // Checked before any load, because the cleanup belongs to setting up the save and not to
    // LoadData.
    EXPECT_EQ(SaveFolderEntries(), foreign);
    w->save->LoadData();
    EXPECT_EQ(w->player->money, 0);
    EXPECT_EQ(Get(folder / "Saves" / "LumivaleSave .json.broken-1"), "not ours");
}

TEST_F(PersistenceSave, ASaveThatCannotBeOpenedIsKeptAndNotSavedOver) {
    auto first = World();
    first->player->money = 500;
    first->save->SaveData();
    const std::string good = Get(SaveFile());

    // The save itself is intact; merely the access is refused. It must be neither renamed as
    // broken nor replaced, because the player's 500 is still inside.
    engine::SetAccessFailureForTesting(SaveFile(), EACCES);
    auto w = World();
    const int saves = w->save->saveCount;
    w->player->money = 77;
    w->save->LoadData();
    EXPECT_EQ(w->player->money, 77) << "nothing is loaded";
    EXPECT_EQ(w->save->gameData, GameData{});
    EXPECT_EQ(Logged("Permission denied", engine::LogLevel::kError), 1);
    EXPECT_EQ(Logged("is broken", engine::LogLevel::kError), 0);
    EXPECT_EQ(SaveFolderEntries(), std::set<std::string>{"LumivaleSave .json"});

    // After a load that could not read the existing file, saving is refused. Writing the live 77
    // here would wipe out progress that the game has not seen.
    w->save->SaveData();
    EXPECT_EQ(Logged("not saved", engine::LogLevel::kError), 1);
    EXPECT_EQ(w->save->saveCount, saves);
    // Get reads through the engine's file functions too, so the refusal is lifted before the bytes
    // are compared.
    engine::SetAccessFailureForTesting(SaveFile(), 0);
    EXPECT_EQ(Get(SaveFile()), good);

    // Once the file can be read again, the progress is all there.
    auto later = World();
    later->save->LoadData();
    EXPECT_EQ(later->player->money, 500);
}

TEST_F(PersistenceSave, AReadOnlyDataFolderStillLoadsTheSaveAndNeverWrites) {
    auto first = World();
    first->player->money = 640;
    first->player->maxScore = 9001;
    first->save->SaveData();
    const std::string good = Get(SaveFile());
    logs.clear();

    // Refusals are registered per path, so the data folder and the save folder each need one.
    for (const fs::path& refused : {folder, folder / "Saves"})
        engine::SetAccessFailureForTesting(refused, EROFS);
    // Three scene loads, each saving twice, as a player leaving runs would. The progress
    // of the session survives the reloads even though it never reaches the disk.
    std::unique_ptr<SaveWorld> previous = std::move(first);
    for (int load = 0; load < 3; ++load) {
        SCOPED_TRACE(load);
        // Reload, not World: the session is what carries progress from scene to scene while
        // nothing can be written. The previous scene is released only after the new one has been
        // built from it.
        auto w = Reload(*previous);
        w->save->LoadData();
        // Load 0 finds the 640 from the file. Load 1 finds the 700 set in pass 0 and load 2 the
        // 701 set in pass 1, although the file still says 640.
        EXPECT_EQ(w->player->money, load == 0 ? 640 : 700 + load - 1);
        EXPECT_EQ(w->player->maxScore, 9001);
        w->player->money = 700 + load;
        w->save->SaveData();
        w->save->SaveData();
        EXPECT_EQ(w->player->money, 700 + load) << "the game plays on";
        EXPECT_EQ(w->save->saveCount, 1) << "only the save before the folder turned read-only";
        previous = std::move(w);
    }
    // Said once, with the reason. (Each scene here has its own platform, so the preferences
    // say their own line per scene; the game keeps one platform for the whole session.)
    int fromTheSave = 0;
    // Adds 1 for each line that starts with the component's name. Six refused saves over three
    // scenes must yield a single line, which is possible because the session remembers that it was
    // said.
    for (const auto& [level, line] : logs) fromTheSave += line.starts_with("GenericSave");
    EXPECT_EQ(fromTheSave, 1);
    EXPECT_EQ(Logged("Read-only file system; the save is still loaded, but progress cannot be "
                     "saved",
                     engine::LogLevel::kWarning),
              1);
    EXPECT_EQ(Get(SaveFile()), good);
    // No backup and no temporary file either: a refused save must not leave traces of any kind.
    EXPECT_EQ(SaveFolderEntries(), std::set<std::string>{"LumivaleSave .json"});
}

TEST_F(PersistenceSave, AReadOnlyDataFolderWithoutASaveStartsAfresh) {
    // The save folder does not exist yet, so refusing the data folder above it is enough to
    // prevent its creation.
    engine::SetAccessFailureForTesting(folder, EROFS);
    auto w = World();
    w->save->LoadData();
    EXPECT_EQ(Logged("No hay partidas guardadas", engine::LogLevel::kInfo), 1);
    w->player->money = 5;
    w->save->SaveData();
    EXPECT_FALSE(fs::exists(folder / "Saves"));
    EXPECT_EQ(Logged(folder.string() + ": Read-only file system", engine::LogLevel::kWarning), 2)
        << "the save's line and the preferences'";
    EXPECT_EQ(Logged("progress cannot be saved", engine::LogLevel::kWarning), 1);
}

TEST_F(PersistenceSave, EachSaveKeepsThePreviousOneForWhenTheFileBreaks) {
    auto w = World();
    w->player->money = 100;
    w->save->SaveData();
    EXPECT_FALSE(fs::exists(Backup())) << "nothing to keep before the first save";
    const std::string first = Get(SaveFile());
    w->player->money = 200;
    // The second save first keeps the current file as the backup and then writes the new one, so
    // the backup is always one save behind: here it holds 100 while the save holds 200.
    w->save->SaveData();
    EXPECT_EQ(Get(Backup()), first);
    EXPECT_EQ(w->save->BackupPath(), Backup());

    Put(SaveFile(), "the save breaks");
    logs.clear();
    auto next = World();
    next->save->LoadData();
    // Falling back costs the progress of one save: 100 returns, not 200.
    EXPECT_EQ(next->player->money, 100);
    EXPECT_EQ(next->save->gameData.money, 100);
    EXPECT_EQ(Logged("is broken", engine::LogLevel::kError), 1);
    EXPECT_EQ(Logged(Backup().string() + " is loaded instead", engine::LogLevel::kWarning), 1);
    EXPECT_EQ(Get(Aside(1)), "the save breaks");

    // Left without a save, the next start still finds the backup.
    auto again = World();
    again->save->LoadData();
    EXPECT_EQ(again->player->money, 100);
    EXPECT_EQ(Logged("is missing", engine::LogLevel::kWarning), 1);
    EXPECT_EQ(Logged("No hay partidas guardadas", engine::LogLevel::kInfo), 0);

    again->player->money = 150;
    // There is no save file to keep at this moment, so the backup stays as it was. If the empty
    // place were copied over it, the last good copy would be lost before the new save was written.
    again->save->SaveData();
    EXPECT_EQ(Get(Backup()), first);
    auto last = World();
    last->save->LoadData();
    EXPECT_EQ(last->player->money, 150);
    EXPECT_EQ(Get(Aside(1)), "the save breaks");
}

TEST_F(PersistenceSave, WithoutAGoodBackupABrokenSaveStartsAfresh) {
    GameData kept;
    kept.money = 100;
    // A complete, valid save text. In the case with the refused backup the file has this content,
    // so nothing but the refusal can be the reason why it is not loaded.
    const std::string good = *game::MakeSaveFileText(kept, game::kDefaultSaveKey, nullptr);
    const struct {
        const char* label;
        const char* backup;  // nullptr: none
        bool unreadable;
        const char* logged;
    } cases[] = {
        {"no backup", nullptr, false, "the save file"},
        {"a broken backup", "junk", false, "the backup"},
        {"a backup that cannot be read", "", true, "Permission denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        logs.clear();
        std::error_code ec;
        fs::remove_all(folder / "Saves", ec);
        // An older broken save already holds number 1, so the new one has to move on to number 2.
        Put(Aside(1), "an older broken save");
        Put(SaveFile(), "the save breaks");
        if (c.backup) Put(Backup(), c.unreadable ? good : c.backup);
        if (c.unreadable) engine::SetAccessFailureForTesting(Backup(), EACCES);

        auto w = World();
        w->player->money = 77;
        w->save->LoadData();
        EXPECT_EQ(w->player->money, 77);
        EXPECT_EQ(w->save->gameData, GameData{});
        EXPECT_EQ(Logged(c.logged, engine::LogLevel::kError), 1);
        EXPECT_EQ(Logged("starts afresh", engine::LogLevel::kWarning), 1);
        EXPECT_EQ(Get(Aside(1)), "an older broken save") << "never overwritten";
        EXPECT_EQ(Get(Aside(2)), "the save breaks");

        // Saves twice on purpose: the first has no save file to keep, whereas the second would
        // normally replace the backup, which is where an unreadable one could be lost.
        w->save->SaveData();
        w->save->SaveData();
        // Lifted before the next scene loads and before the backup's bytes are read for
        // comparison.
        engine::SetAccessFailureForTesting({}, 0);
        auto next = World();
        next->save->LoadData();
        EXPECT_EQ(next->player->money, 77);
        if (c.unreadable) {
            EXPECT_EQ(Get(Backup()), good) << "a backup that cannot be read is not replaced";
        } else if (c.backup) {
            EXPECT_EQ(Get(folder / "Saves" / "LumivaleSave .json.bak.broken-1"), c.backup);
        }
    }
}

TEST_F(PersistenceSave, TheSaveCounterCountsWritesThatReachedTheDiskAcrossReloads) {
    auto w = World();
    EXPECT_EQ(w->save->saveCount, 0);
    w->save->SaveData();
    w->save->SaveData();
    EXPECT_EQ(w->save->saveCount, 2);
    // Fails before the first byte. The switch is not reset before the next save below, which is
    // expected to succeed, so the test counts on the failure applying to one write.
    engine::SetWriteFailureForTesting(0, SaveFile());
    w->save->SaveData();
    EXPECT_EQ(w->save->saveCount, 2) << "a failed write is no save";

    // The scene reloads after a save; the count is the session's.
    auto next = Reload(*w);
    EXPECT_EQ(next->save->saveCount, 2);
    next->save->LoadData();
    next->save->SaveData();
    EXPECT_EQ(next->save->saveCount, 3);

    // Another game in the same process has a session of its own.
    EXPECT_EQ(World()->save->saveCount, 0);
}

TEST_F(PersistenceSave, SavingMakesTheFolderAndReportsWhenItCannot) {
    auto w = World();
    w->player->money = 12;
    fs::create_directories(folder / "Saves");
    w->save->SaveData();
    EXPECT_TRUE(fs::exists(SaveFile())) << "an existing folder is no error";

    fs::remove_all(folder / "Saves");
    // A plain file now occupies the folder's name, so the folder cannot be created and the save
    // has to report an error instead of failing silently.
    Put(folder / "Saves", "a file where the folder should be");
    w->save->SaveData();
    EXPECT_EQ(Logged("not saved", engine::LogLevel::kError), 1);
}

TEST_F(PersistenceSave, AKeyThatCannotScrambleTheTextLeavesTheFileAlone) {
    auto w = World();
    w->save->SaveData();
    const std::string first = Get(SaveFile());
    // XOR with 0xD800 turns every ASCII character into a lone surrogate, for example '{' 0x7B into
    // 0xD87B, and UTF-8 has no form for those. The save must give up before it touches the file.
    w->save->key = 0xD800;
    w->player->money = 50;
    w->save->SaveData();
    EXPECT_EQ(Logged("cannot scramble", engine::LogLevel::kError), 1);
    EXPECT_EQ(Get(SaveFile()), first);
}

TEST_F(PersistenceSave, TheSkyFollowsTheEquippedCape) {
    auto w = World();
    engine::GameObject& backdrop = w->scene.Create("Backdrop");
    auto& sky = backdrop.AddComponent<engine::SpriteRenderer>();
    auto start = engine::MakeSprite("start", "<svg viewBox='0 0 100 100'/>");
    game::GenericSave& save = *w->save;
    // A second set of references to the same sprites, so the expected sky is known without reading
    // it back from the component under test.
    game::PerCape<game::SpriteRef> skies;
    for (size_t i = 0; i < skies.size(); ++i) {
        skies[i] = engine::MakeSprite("sky" + std::to_string(i), "<svg viewBox='0 0 100 100'/>");
        save.skies[i] = skies[i];
    }
    save.bg = &sky;
    auto& swapper = w->scene.Create("Generator").AddComponent<game::SpriteSelector>();
    save.sprites = &swapper;

    game::PerCape<bool>& equipped = w->player->capeWorn;
    // Starts at -1 for the case with no cape equipped; each later pass sets exactly one flag and
    // clears the others.
    for (int cape = -1; cape < game::kCapeCount; ++cape) {
        SCOPED_TRACE(cape);
        for (int i = 0; i < game::kCapeCount; ++i) equipped[static_cast<size_t>(i)] = i == cape;
        sky.sprite = start;
        // Reset to a value that no cape has, so a swap left over from the previous pass cannot
        // pass for a new one.
        swapper.lastSwap = -1;
        save.CheckSky();
        EXPECT_EQ(sky.sprite, cape < 0 ? start : skies[static_cast<size_t>(cape)]);
        // The world is dressed in every case; with no cape set it takes hollow's look.
        EXPECT_EQ(swapper.lastSwap, cape < 0 ? static_cast<int>(game::Cape::hollow) : cape);
    }

    // Several set: the first in cape order wins. No backdrop: nothing to do, no crash.
    equipped[game::Cape::kirby] = equipped[game::Cape::kennen] = true;
    save.CheckSky();
    EXPECT_EQ(sky.sprite, skies[game::Cape::kirby]);
    save.bg = {};
    save.CheckSky();
}

TEST_F(PersistenceSave, TheDumpShowsTheTextsButNotTheKey) {
    auto w = World();
    w->player->money = 8;
    w->save->SaveData();
    FieldCollector dump;
    w->save->Reflect(dump);
    // Searches for the word inside each name, so a field under a longer name that contains key
    // would be caught as well.
    for (const std::string& name : dump.names) EXPECT_EQ(name.find("key"), std::string::npos);
    EXPECT_EQ(dump.texts["dataContain"], w->save->dataContain);
    EXPECT_NE(dump.texts["dataContain"].find("\"money\":8"), std::string::npos);
    // The scrambled text is shown as a number, its length in characters. It equals the plain
    // text's size because the scrambling maps each ASCII character to one unit; the count of bytes
    // in the file can be larger.
    EXPECT_EQ(dump.numbers["dataEncrypted"], static_cast<double>(w->save->dataContain.size()));
    EXPECT_EQ(dump.numbers["saveCount"], 1);
}

}  // namespace
