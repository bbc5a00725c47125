#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/scene_system.h"
#include "engine/input/input.h"
#include "game/replay/replay_tuning.h"
#include "game/replay/run_recording.h"

namespace engine {
class Button;
class Label;
class Scene;
}  // namespace engine

namespace game {

// How a finished run reads on the autoplayer's line.
struct RunLine {
    int number = 1;
    int score = 0;
    int stars = 0;
    int money = 0;
    int64_t frames = 0;
    bool revived = false;
    int cape = 0;
};

// Records every run, plays recordings back, keeps the best run for its ghost and starts the
// day's climb. It lives beside the scene, so it sees one run end and the next one load.
//
// The game scene's registration calls BeforeLoad and AfterBuild around each of its builds
// (game::RegisterScenes). The scene calls BeginFrame first in every frame, before the clock moves
// and the interface sees the frame's input: that is where a run's input and the presses made for
// the frame are taken down, and where a replay puts them back. The ghost keeps its points in memory
// from the best recording, so a frame of play reads a point and allocates nothing; simulating the
// best run again beside the live one would cost a second world every frame.
class ReplayDesk : public engine::SceneSystem {
  public:
    enum class Mode { kFree, kDaily, kWatching };

    struct Config {
        uint64_t firstSeed = 1;
        // Where the best run of this session goes as well (--record); empty for nowhere.
        std::string recordFile;
        // A run whose input outgrows this is no longer recorded (a game left paused or
        // idling on a menu for hours); the run plays on, it is just not kept for replays.
        size_t maxRunBytes = tuning::kRecordingMaxBytes;
    };

    explicit ReplayDesk(engine::Scene& scene) : scene_(scene) {}

    void Configure(Config config);

    // --- the hooks of the load and the frame -----------------------------------------
    void BeforeLoad();
    void AfterBuild();
    // Writes the runs kept from the run that ended. They wait for the save that follows the
    // final death screen (the next load begins after it) or for the app's end, so a replay
    // never takes room the save needs.
    void KeepFinishedRuns();
    void BeginFrame(float& frameTime) override;
    // Between two frames: the app going to the background or coming back. (Presses are
    // read from the interface's queue as the frame begins.)
    void NoteCall(RecordedCall::Kind kind, std::string_view control = {});

    // --- what the player asks for -----------------------------------------------------
    // Plays the run that just ended from the next load on (or the one being watched again).
    bool WatchLastRun();
    // The same for the best run kept in the data folder; false when there is none yet.
    bool WatchBestRun();
    // Plays this recording from the next load on.
    void Watch(RunRecording recording);
    // Stops watching at once: the next load shows again the final death screen Watch was
    // pressed on, or the start screen for a recording opened from the command line.
    void LeaveWatch();
    // A replay is drawn from its run's first jump on: the opening before it (the camera's
    // descent, the fade, the panels) is played without being drawn, so that it still
    // replays exactly.
    bool InOpening() const;
    // The next load is the day's climb.
    void RequestDailyClimb() { dailyPending_ = true; }
    bool ghostEnabled() const;
    void SetGhostEnabled(bool on);

    // --- what the dump and the tests read ---------------------------------------------
    Mode mode() const { return mode_; }
    int64_t frame() const { return frame_; }
    int64_t runStart() const { return runStart_; }
    const RunRecording& current() const { return current_; }
    bool recording() const { return recording_; }
    int64_t eventCount() const { return writer_.eventCount(); }
    size_t recordedBytes() const { return current_.events.size(); }
    size_t lastRunBytes() const { return lastRunBytes_; }
    const std::optional<RunRecording>& lastRun() const { return lastRun_; }
    // The run the ghost is of, if any.
    const RunRecording* ghostRun() const { return ghost_ ? &*ghost_ : nullptr; }
    // Where the ghost is while this frame is drawn; false when it is not out.
    bool GhostAt(engine::Vec2& at) const;
    uint64_t dailySeed() const;
    std::string dailyDate() const;
    // The day's best score, 0 before the first climb of the day.
    int dailyBest() const;

    bool watchFinished() const { return watchFinished_; }
    bool watchMatched() const { return watchMatched_; }
    const std::string& verdict() const { return verdict_; }
    const RunLine& watchLine() const { return watchLine_; }
    int64_t divergedAt() const { return divergedAt_; }
    const std::string& lastWriteError() const { return writeError_; }
    // Why the session's best run could not be written to --record's file; empty when it was.
    const std::string& recordError() const { return recordError_; }

    std::filesystem::path ReplayFolder() const;
    static constexpr const char* kLastFile = "last.run";
    static constexpr const char* kBestFile = "best.run";
    static constexpr const char* kDailyFile = "daily-best.run";
    static constexpr const char* kGhostPreference = "Ghost";

  private:
    void LoadKeptRuns();
    void LayOutWatchSave();
    std::optional<RunRecording> ReadKept(const char* name);
    bool Keep(const char* name, const RunRecording& run);
    bool RoomFor(const std::filesystem::path& folder, size_t bytes);
    bool Held(const char* name) const;
    void CheckRunProgress();
    void FinishRecording();
    void DropRecording();
    void CheckWatch();
    void FinishWatch(bool reachedEnd);
    RunLine LineNow() const;
    void NoteWatchedFrom();
    bool LeaveAskedLive() const;
    void ShowWatchStrip();
    void ShowReturnScreen();
    bool PlayerAt(GhostSample& at) const;
    void ShowVerdict();

    engine::Scene& scene_;
    Config config_;
    bool firstLoad_ = true;
    Mode mode_ = Mode::kFree;
    int64_t frame_ = -1;
    int64_t runStart_ = -1;
    bool firstJumpPressed_ = false;
    int runsFinished_ = 0;

    bool recording_ = false;
    RunRecording current_;
    InputEventWriter writer_;
    std::optional<RunRecording> lastRun_;
    int sessionBest_ = -1;
    size_t lastRunBytes_ = 0;

    bool keptLoaded_ = false;
    // What the last finished run left to write.
    bool keepLast_ = false, keepBest_ = false, keepDaily_ = false;
    // Kept files that are there but could not be read: never written over.
    std::vector<std::string> held_;
    bool toldNoRoom_ = false;
    std::string recordError_;
    std::optional<RunRecording> best_;
    std::optional<RunRecording> dailyBestRun_;
    std::optional<RunRecording> ghost_;

    bool dailyPending_ = false;
    std::optional<RunRecording> pendingWatch_;
    RunRecording watching_;
    std::optional<InputEventReader> reader_;
    engine::InputFrame replayInput_;
    float replayFrameTime_ = 0;
    bool watchFinished_ = false;
    bool watchMatched_ = false;
    int64_t divergedAt_ = -1;
    int64_t verdictFrame_ = 0;  // where a replay that went its own way did so
    std::string verdict_;
    RunLine watchLine_;
    engine::Ref<engine::Label> verdictLabel_;
    engine::Ref<engine::Button> skip_;
    bool leaving_ = false;
    // The final death screen that Watch was pressed on, as the player saw it: shown again
    // when a replay is left.
    struct FinalScreen {
        int score = 0;
        int stars = 0;
    };
    std::optional<FinalScreen> watchedFrom_;
    std::optional<FinalScreen> returnTo_;
    bool showingReturn_ = false;
    std::string writeError_;
};

}  // namespace game
