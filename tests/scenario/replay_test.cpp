#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "app/autoplayer.h"
#include "app/command_line.h"
#include "app/game_app.h"
#include "app/replay_file.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/platform/file_io.h"
#include "engine/platform/platform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_element.h"
#include "engine/ui/ui_system.h"
#include "game/menus/menu_manager.h"
#include "game/persistence/game_data.h"
#include "game/persistence/generic_save.h"
#include "game/player/player_controller.h"
#include "game/replay/daily_climb.h"
#include "game/replay/ghost.h"
#include "game/replay/replay_desk.h"
#include "game/replay/replay_tuning.h"
#include "game/replay/run_recording.h"
#include "tests/scenario/drawn_text.h"
#include "tests/scenario/scenario_fixture.h"
#include "tests/support/malloc_counter.h"
#include "tests/support/press_in_frame.h"

namespace {

namespace fs = std::filesystem;
using scenario::DataDir;

// The game as the app runs it, driven only through what a recording keeps: the input, the
// driver's presses and the app's pause. No state is set by hand, so a replay can follow.
class Player {
  public:
    explicit Player(const fs::path& data, const std::string& replay = {}, uint64_t seed = 7)
        : Player(Options(data, replay, seed)) {}
    // The recording is read once, as the app reads it, and handed to the game.
    explicit Player(const app::Options& options)
        : app_(options, options.replay.empty() ? std::nullopt
                                               : app::ReadRecordingFile(options.replay).recording) {
    }

    static app::Options Options(const fs::path& data, const std::string& replay, uint64_t seed) {
        app::Options o = scenario::Game::MakeOptions(seed, data);
        o.replay = replay;
        return o;
    }

    app::GameApp& app() { return app_; }
    engine::Scene& scene() { return app_.scene(); }
    engine::Input& input() { return scene().System<engine::Input>(); }
    game::ReplayDesk& desk() { return scene().System<game::ReplayDesk>(); }
    game::PlayerController& player() { return *scene().FindObjectOfType<game::PlayerController>(); }
    void Frame() { app_.Frame(app_.frameTime()); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    // A panel or any object by its name, shown with its parents.
    bool Showing(std::string_view name) {
        for (engine::Component* c : scene().components())
            if (c->gameObject().name() == name) return c->gameObject().activeInHierarchy();
        return false;
    }
    bool FramesUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit && !done(); ++i) Frame();
        return done();
    }
    bool Shown(std::string_view control) {
        engine::Button* b = scene().System<engine::UiSystem>().FindControl(control);
        return b && b->gameObject().activeInHierarchy() && b->interactable;
    }
    // Shown, and on a screen that takes input now.
    bool Pressable(std::string_view control) {
        engine::Button* b = scene().System<engine::UiSystem>().FindControl(control);
        return Shown(control) && scene().System<engine::UiSystem>().TakesInput(b->gameObject());
    }
    // Runs the frame the press arrives in.
    bool Press(std::string_view control) { return test_support::PressInNextFrame(app_, control); }

  private:
    app::GameApp app_;
};

// A player who has played before: no tutorial panels stand before the first jump.
void WriteSeasonedSave(const fs::path& data, int money = 0) {
    game::GameData record;
    record.money = money;
    record.worn[game::Cape::nimbus] = record.bought[game::Cape::nimbus] = true;
    record.idioma = "English";
    record.musicVolume = record.sfxVolume = 1;
    auto bytes = game::MakeSaveFileText(record, game::kDefaultSaveKey, nullptr);
    ASSERT_TRUE(bytes);
    ASSERT_TRUE(engine::CreateFolders(data / "Saves"));
    ASSERT_TRUE(engine::WriteFileAtomically(data / "Saves" / "LumivaleSave .json", *bytes));
}

// A short scripted run: tilts, taps, a pause by the Back key and one by the app, then
// waiting for the Shadow and declining the revival. Its last frame is the one in which the
// recording ends.
void PlayScriptedRun(Player& p) {
    p.Frame();
    ASSERT_TRUE(p.Press("Play"));
    ASSERT_TRUE(p.FramesUntil([&] { return p.Shown("TapToJump"); }, 600));
    ASSERT_TRUE(p.Press("TapToJump"));
    // Small steps and hops on the first platforms, so the run lasts until the Shadow.
    for (int f = 0; f < 240; ++f) {
        // The Shadow may be quicker than the script: its taps are not for the death screen.
        if (p.Shown("NoThanks")) break;
        if (f % 40 == 0) p.input().SetTilt(f % 80 == 0 ? 0.3f : -0.35f);
        if (f % 40 == 8) p.input().SetTilt(0);
        // A finger's tap away from the controls: a jump, and the pointer in the recording.
        if (f % 30 == 20) p.input().PointerPress({540, 1300});
        if (f % 30 == 22) p.input().PointerRelease({541, 1302});
        if (f == 60) p.input().Back();
        if (f == 90 || f == 170) {
            // The press runs this step's frame, with the rest of its input.
            ASSERT_TRUE(p.Press("Resume")) << "frame " << f;
            continue;
        }
        if (f == 140) p.app().AppPaused(true);
        if (f == 160) p.app().AppPaused(false);
        p.Frame();
    }
    p.input().SetTilt(0);
    ASSERT_TRUE(p.FramesUntil([&] { return p.Pressable("NoThanks"); }, 3000));
    ASSERT_TRUE(p.Press("NoThanks"));
    ASSERT_TRUE(p.FramesUntil([&] { return p.desk().lastRun().has_value(); }, 10));
}

// What a replay must give back: all of the game's state, without the counters of the
// session around it (its frame count, the desk itself) and where the replay's save lives.
nlohmann::json GameState(Player& p) {
    nlohmann::json state = p.app().Dump();
    for (const char* own : {"frame", "replay", "GenericSave"}) state.erase(own);
    // The replay's own band, which says how it went, and the control that leaves it.
    state["labels"].erase("ReplayVerdict");
    state["screens"].erase("ReplayScreen");
    state["Traductions"].erase("repeticion");
    state["controls"].erase("ReplaySkip");
    for (const char* part : {"ReplayBand", "ReplaySkip"}) state["widgets"]["images"].erase(part);
    for (const char* part : {"ReplayVerdict", "ReplaySkipCaption"})
        state["widgets"]["labels"].erase(part);
    state["screenChildren"].erase("ReplayScreen");
    return state;
}

TEST(Replay, AScriptedRunReplaysToTheSameFinalState) {
    DataDir dir;
    WriteSeasonedSave(dir.path(), 12);
    nlohmann::json recorded;
    game::RunRecording run;
    {
        Player p(dir.path());
        ASSERT_NO_FATAL_FAILURE(PlayScriptedRun(p));
        recorded = GameState(p);
        run = *p.desk().lastRun();
    }
    ASSERT_TRUE(fs::exists(dir.path() / "Replays" / "last.run"));
    ASSERT_TRUE(fs::exists(dir.path() / "Replays" / "best.run"));
    EXPECT_GT(run.eventCount, 10);
    EXPECT_EQ(recorded["PlayerController"]["points"], run.score);
    const std::string saveBefore =
        *engine::ReadWholeFile(dir.path() / "Saves" / "LumivaleSave .json");

    Player replay(dir.path(), (dir.path() / "Replays" / "last.run").string(), 99);
    ASSERT_TRUE(replay.FramesUntil([&] { return replay.desk().watchFinished(); }, 20000));
    EXPECT_TRUE(replay.desk().watchMatched()) << replay.desk().verdict();
    EXPECT_EQ(replay.desk().watchLine().score, run.score);
    // Any difference as a patch: the paths that went their own way.
    EXPECT_EQ(nlohmann::json::diff(recorded, GameState(replay)), nlohmann::json::array());
    // Watching touched nothing of the player's.
    EXPECT_EQ(*engine::ReadWholeFile(dir.path() / "Saves" / "LumivaleSave .json"), saveBefore);
}

// The watch button banks the run's stars like the way back to the start screen, then plays
// the run again to the frame, and says so.
TEST(Replay, TheWatchButtonPlaysTheRunJustEndedAndBanksItsStars) {
    DataDir dir;
    WriteSeasonedSave(dir.path(), 3);
    Player p(dir.path());
    ASSERT_NO_FATAL_FAILURE(PlayScriptedRun(p));
    const game::RunRecording run = *p.desk().lastRun();
    const int banked = p.player().money + p.player().inGameStars;
    ASSERT_TRUE(p.FramesUntil([&] { return p.Pressable("Watch"); }, 60));
    ASSERT_TRUE(p.Press("Watch"));
    p.Frame();
    EXPECT_EQ(p.desk().mode(), game::ReplayDesk::Mode::kWatching);
    ASSERT_TRUE(p.FramesUntil([&] { return p.desk().watchFinished(); }, 20000));
    EXPECT_TRUE(p.desk().watchMatched()) << p.desk().verdict();
    EXPECT_EQ(p.desk().watchLine().frames, run.runFrames());
    EXPECT_EQ(p.desk().verdict(), "Replay matches: " + std::to_string(run.score) + "m, " +
                                      std::to_string(run.stars) + " stars");
    game::SaveFileReading saved = game::ReadSaveFileText(
        *engine::ReadWholeFile(dir.path() / "Saves" / "LumivaleSave .json"), game::kDefaultSaveKey);
    ASSERT_TRUE(saved.data);
    EXPECT_EQ(saved.data->money, banked);
}

// The final death screen also plays the best run kept in the data folder, to its end and
// to its score.
TEST(Replay, TheWatchBestButtonPlaysTheKeptBestRun) {
    DataDir dir;
    WriteSeasonedSave(dir.path(), 3);
    Player p(dir.path());
    ASSERT_NO_FATAL_FAILURE(PlayScriptedRun(p));
    // The run is kept once the way out of its final screen has saved.
    EXPECT_FALSE(fs::exists(dir.path() / "Replays" / "best.run"));
    ASSERT_TRUE(p.FramesUntil([&] { return p.Pressable("WatchBest"); }, 60));
    ASSERT_TRUE(p.Press("WatchBest"));
    p.Frame();
    game::RecordingReading best = game::DecodeRecording(
        engine::ReadWholeFile(dir.path() / "Replays" / "best.run").value_or(""),
        game::GameVersion());
    ASSERT_TRUE(best.recording) << best.error;
    EXPECT_EQ(p.desk().mode(), game::ReplayDesk::Mode::kWatching);
    ASSERT_TRUE(p.FramesUntil([&] { return p.desk().watchFinished(); }, 20000));
    EXPECT_TRUE(p.desk().watchMatched()) << p.desk().verdict();
    EXPECT_EQ(p.desk().watchLine().score, best.recording->score);
}

// A finger's click at the centre of a control, inside the next frame.
void ClickInFrame(Player& p, std::string_view control) {
    engine::Button* button = p.scene().System<engine::UiSystem>().FindControl(control);
    ASSERT_TRUE(button) << control;
    const engine::PixelRect rect = button->GetComponent<engine::UiElement>()->ScreenRect();
    const engine::Vec2 centre{rect.x + rect.w / 2, rect.y + rect.h / 2};
    p.input().PointerPress(centre);
    p.input().PointerRelease(centre);
    p.Frame();
}

// Escape (the Back key), a click on Skip and the driver's press of it each leave a replay at
// once, for the final death screen Watch was pressed on: the run's score and stars, no
// doubling left (the stars were banked), and the player's save as Watch left it.
TEST(Replay, EscapeOrSkipLeavesAtOnceForTheFinalScreenWatchWasPressedOn) {
    enum class Way { kBackKey, kClickOnSkip, kDriverPress };
    for (Way way : {Way::kBackKey, Way::kClickOnSkip, Way::kDriverPress}) {
        SCOPED_TRACE(static_cast<int>(way));
        DataDir dir;
        WriteSeasonedSave(dir.path(), 3);
        Player p(dir.path());
        ASSERT_NO_FATAL_FAILURE(PlayScriptedRun(p));
        const game::RunRecording run = *p.desk().lastRun();
        const int stars = p.player().inGameStars;
        const int money = p.player().money + stars;
        ASSERT_TRUE(p.FramesUntil([&] { return p.Pressable("Watch"); }, 120));
        ASSERT_TRUE(p.Press("Watch"));
        p.Frame();
        ASSERT_EQ(p.desk().mode(), game::ReplayDesk::Mode::kWatching);
        const fs::path savePath = dir.path() / "Saves" / "LumivaleSave .json";
        const std::string saveAtWatch = *engine::ReadWholeFile(savePath);
        // Into the run, well before its end.
        ASSERT_TRUE(p.FramesUntil([&] { return p.desk().frame() > run.runStart + 30; }, 2000));
        ASSERT_TRUE(p.Shown("ReplaySkip"));
        switch (way) {
            case Way::kBackKey:
                p.input().Back();
                p.Frame();
                break;
            case Way::kClickOnSkip:
                ClickInFrame(p, "ReplaySkip");
                break;
            case Way::kDriverPress:
                ASSERT_TRUE(p.Press("ReplaySkip"));
                p.Frame();
                break;
        }
        p.Frame();
        EXPECT_EQ(p.desk().mode(), game::ReplayDesk::Mode::kFree);
        EXPECT_TRUE(p.Showing("FinalDeathMenu"));
        EXPECT_FALSE(p.Shown("Play")) << "not the start screen";
        EXPECT_FALSE(p.Shown("ReplaySkip"));
        auto label = [&](const char* name) {
            for (engine::Component* c : p.scene().ComponentsOfType(typeid(engine::Label)))
                if (c->gameObject().name() == name) return static_cast<engine::Label*>(c)->text;
            return std::string("(none)");
        };
        EXPECT_EQ(label("FinalPoints"), std::to_string(run.score) + "m");
        EXPECT_EQ(label("FinalStars"), std::to_string(stars));
        EXPECT_FALSE(p.Pressable("X2Ad")) << "the stars were banked when Watch was pressed";
        // Back in sight, the screen waits its half second again like any death screen.
        EXPECT_TRUE(
            p.FramesUntil([&] { return p.Pressable("PlayAgain") && p.Pressable("Watch"); }, 120));
        EXPECT_EQ(*engine::ReadWholeFile(savePath), saveAtWatch);
        EXPECT_FALSE(p.scene().System<engine::Platform>().preferences().HasKey("PlayAgain"));
        // Watched again from there and left again: the same screen comes back.
        ASSERT_TRUE(p.Press("Watch"));
        p.Frame();
        ASSERT_TRUE(p.FramesUntil([&] { return p.desk().frame() > run.runStart + 30; }, 2000));
        p.input().Back();
        p.Frames(2);
        EXPECT_EQ(label("FinalPoints"), std::to_string(run.score) + "m");
        EXPECT_EQ(label("FinalStars"), std::to_string(stars));
        // Leaving that screen banks nothing twice.
        EXPECT_EQ(p.player().money, money);
        ASSERT_TRUE(p.FramesUntil([&] { return p.Pressable("GoToStart"); }, 120));
        ASSERT_TRUE(p.Press("GoToStart"));
        p.Frames(2);
        EXPECT_EQ(p.player().money, money);
        EXPECT_TRUE(p.Shown("Play"));
    }
}

// A replay is drawn from its run's first jump: the desk says the opening is under way up to
// that frame, and the run still replays to the same end.
// A game left on a menu for hours in a window, where each frame takes a slightly different
// time, records a little every frame: past its bound the run is no longer recorded, and it
// plays on without being kept for replays.
TEST(Replay, AnIdleGameStopsRecordingAtItsBoundAndPlaysOn) {
    DataDir dir;
    WriteSeasonedSave(dir.path());
    Player p(dir.path());
    constexpr size_t kBound = 4096;
    p.desk().Configure({.firstSeed = 7, .recordFile = {}, .maxRunBytes = kBound});
    const float frame = p.app().frameTime();
    size_t mostRecorded = 0;
    for (int f = 0; f < 20000 && p.desk().recording(); ++f) {
        p.app().Frame(frame * (f % 3 == 0 ? 1.1f : 0.95f));
        mostRecorded = std::max(mostRecorded, p.desk().recordedBytes());
    }
    ASSERT_FALSE(p.desk().recording()) << "the idle start screen never reached the bound";
    EXPECT_LE(mostRecorded, kBound + 64) << "the recording went on past its bound";
    EXPECT_EQ(p.desk().recordedBytes(), 0u) << "the dropped input is still held";
    // The run itself is untouched: it starts, the Shadow ends it, and nothing is kept.
    ASSERT_TRUE(p.Press("Play"));
    ASSERT_TRUE(p.FramesUntil([&] { return p.Shown("TapToJump"); }, 600));
    ASSERT_TRUE(p.Press("TapToJump"));
    ASSERT_TRUE(p.FramesUntil([&] { return p.Pressable("NoThanks"); }, 3000));
    ASSERT_TRUE(p.Press("NoThanks"));
    p.Frames(10);
    EXPECT_FALSE(p.desk().lastRun().has_value()) << "a run recorded in part was kept";
}

TEST(Replay, TheOpeningIsPlayedThroughUntilTheFirstJump) {
    DataDir dir;
    WriteSeasonedSave(dir.path());
    game::RunRecording run;
    {
        Player p(dir.path());
        ASSERT_NO_FATAL_FAILURE(PlayScriptedRun(p));
        run = *p.desk().lastRun();
    }
    ASSERT_GT(run.runStart, 10);
    Player replay(dir.path(), (dir.path() / "Replays" / "last.run").string(), 99);
    int64_t firstDrawn = -1;
    for (int i = 0; i < 20000 && !replay.desk().watchFinished(); ++i) {
        replay.Frame();
        if (firstDrawn < 0 && !replay.desk().InOpening()) firstDrawn = replay.desk().frame();
    }
    EXPECT_EQ(firstDrawn, run.runStart);
    EXPECT_TRUE(replay.desk().watchMatched()) << replay.desk().verdict();
    EXPECT_FALSE(replay.desk().InOpening());
}

// The replay's band covers no text and no control, in the run and on the final death screen
// at its end, on a narrow, a middling and a tall screen.
TEST(Replay, TheBandCoversNoTextOrControl) {
    DataDir dir;
    WriteSeasonedSave(dir.path());
    {
        Player p(dir.path());
        ASSERT_NO_FATAL_FAILURE(PlayScriptedRun(p));
    }
    const std::pair<int, int> screens[] = {{360, 1000}, {540, 960}, {1080, 1920}};
    for (auto [width, height] : screens) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        app::Options options =
            Player::Options(dir.path(), (dir.path() / "Replays" / "last.run").string(), 99);
        options.screenWidth = width;
        options.screenHeight = height;
        Player replay(options);
        auto& ui = replay.scene().System<engine::UiSystem>();
        auto covered = [&] {
            std::vector<std::string> under;
            engine::GameObject* band = nullptr;
            for (engine::Component* c : replay.scene().ComponentsOfType(typeid(engine::UiElement)))
                if (c->gameObject().name() == "ReplayBand") band = &c->gameObject();
            if (!band) return std::vector<std::string>{"(no band)"};
            const engine::PixelRect strip = band->GetComponent<engine::UiElement>()->ScreenRect();
            auto inBand = [&](const engine::GameObject& o) {
                for (const engine::GameObject* at = &o; at; at = at->transform().parent())
                    if (at == band) return true;
                return false;
            };
            for (engine::Component* c : replay.scene().ComponentsOfType(typeid(engine::Label))) {
                auto& label = *static_cast<engine::Label*>(c);
                if (!label.gameObject().activeInHierarchy() || label.text.empty() ||
                    inBand(label.gameObject()))
                    continue;
                if (scenario::Overlap(scenario::TextRect(ui, label), strip))
                    under.push_back(label.gameObject().name());
            }
            for (engine::Component* c : replay.scene().ComponentsOfType(typeid(engine::Button))) {
                auto& control = *static_cast<engine::Button*>(c);
                const auto* image = control.GetComponent<engine::Image>();
                if (!control.gameObject().activeInHierarchy() || inBand(control.gameObject()) ||
                    (image && image->color.a == 0))
                    continue;
                if (scenario::Overlap(control.GetComponent<engine::UiElement>()->ScreenRect(),
                                      strip))
                    under.push_back(control.gameObject().name());
            }
            return under;
        };
        ASSERT_TRUE(replay.FramesUntil([&] { return !replay.desk().InOpening(); }, 2000));
        replay.Frames(30);
        EXPECT_EQ(covered(), std::vector<std::string>{}) << "in the run";
        ASSERT_TRUE(replay.FramesUntil([&] { return replay.desk().watchFinished(); }, 20000));
        replay.Frames(5);
        EXPECT_EQ(covered(), std::vector<std::string>{}) << "on the final death screen";
    }
}

// A replay that cannot follow its recording says where it went astray instead of passing:
// on the way (the character is not where the recording had it) or at the end.
TEST(Replay, AReplayThatGoesItsOwnWaySaysWhere) {
    DataDir dir;
    WriteSeasonedSave(dir.path());
    game::RunRecording run;
    {
        Player p(dir.path());
        ASSERT_NO_FATAL_FAILURE(PlayScriptedRun(p));
        run = *p.desk().lastRun();
    }
    const int stride = run.ghostStride;
    struct Case {
        const char* name;
        std::function<void(game::RunRecording&)> change;
        int64_t divergedAt;  // -1: only the end tells
    };
    const Case cases[] = {
        {"the character elsewhere on the way", [](game::RunRecording& r) { r.ghost[3].x += 40; },
         run.runStart + 3 * stride},
        {"another score at the end", [](game::RunRecording& r) { r.score += 1; }, -1},
        {"a longer run", [](game::RunRecording& r) { r.frames += 30; }, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::RunRecording forged = run;
        c.change(forged);
        const fs::path file = dir.path() / "forged.run";
        ASSERT_TRUE(engine::WriteFileAtomically(file, game::EncodeRecording(forged)));
        Player replay(dir.path(), file.string());
        ASSERT_TRUE(replay.FramesUntil([&] { return replay.desk().watchFinished(); }, 20000));
        EXPECT_FALSE(replay.desk().watchMatched());
        EXPECT_EQ(replay.desk().divergedAt(), c.divergedAt);
        EXPECT_EQ(replay.desk().verdict().rfind("Replay went its own way at frame ", 0), 0u)
            << replay.desk().verdict();
    }
}

// The ghost stands, frame for frame, where the best run's character stood.
TEST(Ghost, StandsWhereTheBestRunsCharacterWasAtTheSameFrame) {
    DataDir dir;
    WriteSeasonedSave(dir.path());
    std::map<int64_t, engine::Vec3> best;  // by frame of the run
    {
        Player p(dir.path());
        app::Autoplayer bot(p.scene(), 7, 1, p.app().frameTime());
        bot.Play(true);
        while (!bot.finished() && p.scene().time().frameCount < 60 * 60 * 20) {
            p.Frame();
            auto& d = p.desk();
            if (d.recording() && d.runStart() >= 0)
                best[d.frame() + 1 - d.runStart()] = p.player().transform().position();
        }
        ASSERT_TRUE(bot.finished());
    }
    // Another seed, another column: the ghost follows its own run, not this one.
    Player q(dir.path(), {}, 9);
    ASSERT_NE(q.desk().ghostRun(), nullptr);
    int checked = 0;
    q.Frame();
    ASSERT_TRUE(q.Press("Play"));
    ASSERT_TRUE(q.FramesUntil([&] { return q.Shown("TapToJump"); }, 600));
    ASSERT_TRUE(q.Press("TapToJump"));
    auto* ghost = q.scene().FindObjectOfType<game::Ghost>();
    ASSERT_NE(ghost, nullptr);
    int64_t mallocs = -1;
    for (int f = 0; f < 3000; ++f) {
        if (f == 40 && test_support::MallocCount::available()) {
            // Racing the ghost and taking the run down cost the frame no allocation.
            test_support::MallocCount count;
            for (int i = 0; i < 60; ++i) q.Frame();
            mallocs = count.count();
        }
        q.Frame();
        if (q.player().speed <= 0) break;  // caught: the race is over
        const int64_t runFrame = q.desk().frame() + 1 - q.desk().runStart();
        nlohmann::json g = q.app().Dump()["replay"]["ghost"];
        ASSERT_TRUE(g["shown"].get<bool>()) << "frame " << runFrame;
        if (runFrame % game::tuning::kGhostStride != 0) continue;
        SCOPED_TRACE("frame " + std::to_string(runFrame));
        ASSERT_TRUE(best.count(runFrame));
        EXPECT_NEAR(g["position"]["x"].get<float>(), best[runFrame].x, 0.006);
        EXPECT_NEAR(g["position"]["y"].get<float>(), best[runFrame].y, 0.006);
        EXPECT_EQ(g["height"], std::lround(best[runFrame].y));
        ++checked;
    }
    EXPECT_GT(checked, 5);
    if (mallocs >= 0) {
        EXPECT_EQ(mallocs, 0);
    }
    q.desk().SetGhostEnabled(false);
    q.Frame();
    EXPECT_FALSE(q.app().Dump()["replay"]["ghost"]["shown"].get<bool>());
}

// The options screen switches the ghost off and on; the preferences keep the choice for the
// next start.
TEST(Ghost, TheOptionsSwitchItAndThePreferencesKeepIt) {
    DataDir dir;
    WriteSeasonedSave(dir.path());
    {
        Player p(dir.path());
        p.Frame();
        ASSERT_TRUE(p.Press("Options"));
        ASSERT_TRUE(p.FramesUntil([&] { return p.Shown("ScoresTitle"); }, 200));
        ASSERT_TRUE(p.Press("ScoresTitle"));
        bool pressed = false;
        for (int f = 0; f < 200 && !pressed; ++f) {
            p.Frame();
            pressed = p.Press("GhostToggle");
        }
        ASSERT_TRUE(pressed);
        EXPECT_FALSE(p.desk().ghostEnabled());
        EXPECT_EQ(p.app().Dump()["labels"]["GhostToggleCaption"], "Ghost: off");
    }
    Player again(dir.path());
    again.Frame();
    EXPECT_FALSE(again.desk().ghostEnabled());
    EXPECT_EQ(again.app().Dump()["labels"]["GhostToggleCaption"], "Ghost: off");
}

// The day's climb plays the date's seed, keeps its own best apart from free play's, and
// another day is another climb.
TEST(DailyClimb, PlaysTheDatesSeedAndKeepsItsOwnBest) {
    DataDir dir;
    WriteSeasonedSave(dir.path());
    Player p(dir.path());
    p.Frame();
    const uint64_t today = game::DailySeed(*engine::ParseLocalDateTime(app::kHeadlessClock));
    EXPECT_EQ(p.desk().dailySeed(), today);
    ASSERT_TRUE(p.Press("DailyClimb"));
    p.Frame();
    EXPECT_EQ(p.desk().mode(), game::ReplayDesk::Mode::kDaily);
    EXPECT_EQ(p.desk().current().seed, today);
    EXPECT_TRUE(p.desk().current().daily);
    // Started at once from its load, like Play again.
    ASSERT_TRUE(p.FramesUntil([&] { return p.Shown("TapToJump"); }, 600));
    ASSERT_TRUE(p.Press("TapToJump"));
    ASSERT_TRUE(p.FramesUntil([&] { return p.Pressable("NoThanks"); }, 3000));
    ASSERT_TRUE(p.Press("NoThanks"));
    ASSERT_TRUE(p.FramesUntil([&] { return p.desk().lastRun().has_value(); }, 10));
    const int score = p.desk().lastRun()->score;
    EXPECT_EQ(p.desk().dailyBest(), score);
    // Kept once the way back to the start screen has saved.
    EXPECT_FALSE(fs::exists(dir.path() / "Replays" / "daily-best.run"));
    ASSERT_TRUE(p.FramesUntil([&] { return p.Pressable("GoToStart"); }, 120));
    ASSERT_TRUE(p.Press("GoToStart"));
    p.Frame();
    EXPECT_TRUE(fs::exists(dir.path() / "Replays" / "daily-best.run"));
    EXPECT_FALSE(fs::exists(dir.path() / "Replays" / "best.run"));

    // The next day's climb is another one, and its best starts afresh.
    p.scene().System<engine::Clock>().Set({2026, 1, 2, 9, 0});
    EXPECT_NE(p.desk().dailySeed(), today);
    EXPECT_EQ(p.desk().dailyBest(), 0);
}

}  // namespace
