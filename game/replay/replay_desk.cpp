#include "game/replay/replay_desk.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/clock.h"
#include "engine/platform/file_io.h"
#include "engine/platform/platform.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_element.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/world_text.h"
#include "game/common/character_state.h"
#include "game/common/saturating.h"
#include "game/common/scene_index.h"
#include "game/localisation/traductions.h"
#include "game/menus/menu_manager.h"
#include "game/persistence/generic_save.h"
#include "game/replay/daily_climb.h"
#include "game/replay/ghost.h"
#include "game/replay/recording_file.h"
#include "game/replay/replay_strip.h"
#include "game/replay/replay_tuning.h"
#include "game/shop/shop_sprites.h"

namespace game {
namespace {

// A replay reads its save from here, and whatever it saves stays here: the player's own
// save is never touched by a run that is only being watched.
constexpr const char* kWatchFolder = "watch";
constexpr const char* kPlayAgainKey = "PlayAgain";
constexpr int kMaxDriftCentimetres = 1;

bool Shown(const ObjectRef& object) {
    return object && object->activeInHierarchy();
}

template <class T>
bool Shown(const engine::Ref<T>& widget) {
    return Shown(widget.object());
}

int32_t Centimetres(float metres) {
    return static_cast<int32_t>(std::lround(static_cast<double>(metres) * 100.0));
}

}  // namespace

void ReplayDesk::Configure(Config config) {
    config_ = std::move(config);
}

std::filesystem::path ReplayDesk::ReplayFolder() const {
    const std::string& data = scene_.System<engine::Platform>().dataFolder();
    if (data.empty()) return {};
    return std::filesystem::path(data) / "Replays";
}

bool ReplayDesk::ghostEnabled() const {
    return scene_.System<engine::Platform>().preferences().GetInt(kGhostPreference, 1) != 0;
}

void ReplayDesk::SetGhostEnabled(bool on) {
    scene_.System<engine::Platform>().preferences().SetInt(kGhostPreference, on ? 1 : 0);
}

uint64_t ReplayDesk::dailySeed() const {
    return DailySeed(scene_.System<engine::Clock>().Now());
}

std::string ReplayDesk::dailyDate() const {
    return DailyDate(scene_.System<engine::Clock>().Now());
}

int ReplayDesk::dailyBest() const {
    return dailyBestRun_ && dailyBestRun_->seed == dailySeed() ? dailyBestRun_->score : 0;
}

// --- kept runs ---------------------------------------------------------------------------

std::optional<RunRecording> ReplayDesk::ReadKept(const char* name) {
    const std::filesystem::path folder = ReplayFolder();
    if (folder.empty()) return std::nullopt;
    const std::filesystem::path path = folder / name;
    RecordingFileReading file = ReadRecordingFile(path);
    if (file.recording || file.failure == engine::ReadFailure::kMissing) return file.recording;
    if (!file.damaged()) {
        // The system would not give it back; the run in it may be good, so it stays.
        held_.emplace_back(name);
        engine::LogWarning("replay: " + file.error + "; it is left as it is and not written over");
        return std::nullopt;
    }
    // Kept aside, not replaced: it is the player's, even when this game cannot play it.
    std::string aside, error;
    if (!scene_.System<engine::Platform>().mayWrite()) {
        held_.emplace_back(name);
        engine::LogWarning("replay: " + file.error + "; it is not used");
    } else if (engine::MoveAside(path, &aside, &error)) {
        engine::LogWarning("replay: " + file.error + "; it is not used and is kept as " + aside);
    } else {
        held_.emplace_back(name);
        engine::LogWarning("replay: " + file.error + "; it is not used, and it stays (" + error +
                           ")");
    }
    return std::nullopt;
}

bool ReplayDesk::Held(const char* name) const {
    return std::find(held_.begin(), held_.end(), name) != held_.end();
}

void ReplayDesk::LoadKeptRuns() {
    if (keptLoaded_) return;
    keptLoaded_ = true;
    const std::filesystem::path folder = ReplayFolder();
    // A write killed midway leaves its temporary file; nothing else ever removes it.
    if (!folder.empty() && scene_.System<engine::Platform>().mayWrite())
        for (const char* name : {kLastFile, kBestFile, kDailyFile}) {
            std::string error;
            engine::RemoveStaleTemporaries(folder / name, &error);
            if (!error.empty())
                engine::LogWarning("replay: a temporary file of an interrupted write stays: " +
                                   error);
        }
    best_ = ReadKept(kBestFile);
    dailyBestRun_ = ReadKept(kDailyFile);
}

bool ReplayDesk::RoomFor(const std::filesystem::path& folder, size_t bytes) {
    if (engine::LeavesRoomForTheSave(folder, bytes)) return true;
    if (!toldNoRoom_)
        engine::LogWarning("replay: runs are not kept in " + folder.string() +
                           " while it has so little room left: the room is the save's");
    toldNoRoom_ = true;
    return false;
}

bool ReplayDesk::Keep(const char* name, const RunRecording& run) {
    const std::filesystem::path folder = ReplayFolder();
    engine::Platform& platform = scene_.System<engine::Platform>();
    if (folder.empty() || !platform.mayWrite() || Held(name)) return false;
    const std::string bytes = EncodeRecording(run);
    std::string error;
    int code = 0;
    if (!engine::CreateFolders(folder, &error)) {
        if (writeError_.empty()) engine::LogWarning("replay: the run is not kept: " + error);
        writeError_ = error;
        return false;
    }
    if (!RoomFor(folder, bytes.size())) return false;
    if (!engine::WriteFileAtomically(folder / name, bytes, &error, &code)) {
        const std::string line =
            "replay: the run is not kept in " + (folder / name).string() + ": " + error;
        if (engine::IsDiskFull(code))
            platform.writeFailures().Report(line, code);
        else if (writeError_.empty())
            engine::LogWarning(line);
        writeError_ = error;
        return false;
    }
    return true;
}

void ReplayDesk::KeepFinishedRuns() {
    if (keepLast_ && lastRun_) Keep(kLastFile, *lastRun_);
    if (keepBest_ && best_) Keep(kBestFile, *best_);
    if (keepDaily_ && dailyBestRun_) Keep(kDailyFile, *dailyBestRun_);
    keepLast_ = keepBest_ = keepDaily_ = false;
}

// --- loads -------------------------------------------------------------------------------

void ReplayDesk::LayOutWatchSave() {
    // Only the recorded save is there: no backup or older save may stand in for a missing one.
    const std::filesystem::path root = ReplayFolder();
    const std::filesystem::path folder = root / kWatchFolder;
    std::string error;
    std::error_code removed;
    if (!scene_.System<engine::Platform>().mayWrite()) {
        engine::LogWarning(
            "replay: the recorded save cannot be laid out in a data folder this "
            "game may not write; the replay may go its own way");
        return;
    }
    if (!root.empty()) std::filesystem::remove_all(folder, removed);
    GenericSave defaults;
    const std::filesystem::path file = folder / (defaults.fileName + " " + defaults.fileExtension);
    if (root.empty() || removed || !engine::CreateFolders(folder, &error) ||
        (!watching_.save.empty() && !engine::WriteFileAtomically(file, watching_.save, &error)))
        engine::LogWarning("replay: the recorded save cannot be laid out (" +
                           (removed ? removed.message() : error) +
                           "); the replay may go its own way");
}

void ReplayDesk::BeforeLoad() {
    LoadKeptRuns();
    // The run before this load ended in a save; only now may its replays take room.
    KeepFinishedRuns();
    engine::Random& random = scene_.random();
    frame_ = -1;
    runStart_ = -1;
    firstJumpPressed_ = false;
    recording_ = false;
    reader_.reset();
    watchFinished_ = watchMatched_ = false;
    divergedAt_ = -1;
    verdict_.clear();
    ghost_.reset();

    uint64_t seed = 0;
    if (pendingWatch_) {
        mode_ = Mode::kWatching;
        watching_ = std::move(*pendingWatch_);
        pendingWatch_.reset();
        seed = watching_.seed;
        engine::PreferenceStore& prefs = scene_.System<engine::Platform>().preferences();
        if (watching_.playAgain)
            prefs.SetInt(kPlayAgainKey, 1);
        else
            prefs.DeleteKey(kPlayAgainKey);
        LayOutWatchSave();
        reader_.emplace(watching_.events);
        replayInput_ = engine::InputFrame{};
        replayFrameTime_ = 0;
        dailyPending_ = false;
    } else if (dailyPending_) {
        dailyPending_ = false;
        mode_ = Mode::kDaily;
        seed = dailySeed();
    } else {
        mode_ = Mode::kFree;
        // The first run plays the seed asked for; each later one draws its own, so every
        // run has a seed of its own to be replayed from.
        seed = firstLoad_ ? config_.firstSeed
                          : (static_cast<uint64_t>(random.NextUint()) << 32) | random.NextUint();
    }
    firstLoad_ = false;
    if (leaving_) returnTo_ = watchedFrom_;
    leaving_ = false;
    showingReturn_ = false;
    random.Seed(seed);
    engine::Time& time = scene_.time();
    if (mode_ == Mode::kWatching) {
        time.time = watching_.time;
        time.unscaledTime = watching_.unscaledTime;
        scene_.SetPhysicsBacklog(watching_.physicsBacklog);
    }

    if (mode_ == Mode::kWatching) return;
    recording_ = true;
    current_ = RunRecording{};
    current_.gameVersion = GameVersion();
    current_.seed = seed;
    current_.daily = mode_ == Mode::kDaily;
    current_.device = !scene_.System<engine::Platform>().isEditor();
    current_.playAgain = mode_ == Mode::kDaily ||
                         scene_.System<engine::Platform>().preferences().GetInt(kPlayAgainKey) == 1;
    const auto& screen = scene_.System<engine::RenderSystem>().screen();
    current_.screenWidth = screen.width;
    current_.screenHeight = screen.height;
    current_.time = time.time;
    current_.unscaledTime = time.unscaledTime;
    current_.physicsBacklog = scene_.physicsBacklog();
    current_.ghostStride = tuning::kGhostStride;
    current_.events.reserve(tuning::kRecordingReserveBytes);
    current_.ghost.reserve(tuning::kGhostReserveSamples);
    writer_.Begin(&current_.events);
    if (mode_ == Mode::kDaily) {
        if (dailyBestRun_ && dailyBestRun_->seed == seed) ghost_ = dailyBestRun_;
    } else if (best_) {
        ghost_ = best_;
    }
}

void ReplayDesk::AfterBuild() {
    if (mode_ == Mode::kWatching) {
        if (auto* save = scene_.FindObjectOfType<GenericSave>())
            save->folderName = std::string("Replays/") + kWatchFolder;
        ShowWatchStrip();
    } else if (returnTo_) {
        ShowReturnScreen();
        returnTo_.reset();
    }
    // The run begins with the press that makes the first jump, whoever presses it; the
    // autoplayer counts a run's frames from there too.
    if (auto* menu = scene_.FindObjectOfType<MenuManager>())
        if (menu->tapToJump) menu->tapToJump->AddListener([this] { firstJumpPressed_ = true; });
    engine::GameObject& ghost = scene_.Create("Ghost");
    auto& look = ghost.AddComponent<engine::SpriteRenderer>();
    look.color = {1, 1, 1, tuning::kGhostAlpha};
    look.enabled = false;
    ghost.AddComponent<Ghost>();
    engine::GameObject& label = scene_.Create("GhostHeight", &ghost);
    auto& text = label.AddComponent<engine::WorldText>();
    text.fontSize = tuning::kGhostLabelSize;
    text.color = {1, 1, 1, 0.6f};
    text.boxSize = {240, 60};
    label.transform().SetLocalPosition({tuning::kGhostLabelOffsetX, tuning::kGhostLabelOffsetY, 0});
    label.SetActive(false);
}

// --- frames ------------------------------------------------------------------------------

void ReplayDesk::NoteCall(RecordedCall::Kind kind, std::string_view control) {
    if (recording_) writer_.NoteCall(kind, control);
}

void ReplayDesk::BeginFrame(float& frameTime) {
    ++frame_;
    auto& ui = scene_.System<engine::UiSystem>();
    if (mode_ == Mode::kWatching) {
        // The player's own keys and pointer, before the recording's take their place.
        if (LeaveAskedLive()) LeaveWatch();
        if (watchFinished_ || !reader_) return;
        // The calls first, as they came before the frame when it was played; the presses
        // reach their controls inside the frame, as they did then.
        frameTime = replayFrameTime_;
        bool ok = reader_->Frame(frame_, replayInput_, frameTime, [&](const RecordedCall& call) {
            if (call.kind == RecordedCall::kPress) {
                if (engine::Button* b = ui.FindControl(call.control)) ui.QueuePress(*b);
            } else {
                scene_.AppPaused(call.kind == RecordedCall::kAppPause);
            }
        });
        replayFrameTime_ = frameTime;
        if (!ok) {
            // Checked when the file was read; this would be a fault of the game's own.
            engine::LogError("replay: the recording's input broke at frame " +
                             std::to_string(frame_));
            FinishWatch(false);
            return;
        }
        // The last frame was played with its input too: it goes back before the check.
        scene_.System<engine::Input>().Restore(replayInput_);
        CheckWatch();
        return;
    }
    if (!recording_) return;
    // The presses made for this frame, whoever made them (the driver, the autoplayer): a
    // replay needs neither.
    for (const engine::Ref<engine::Button>& press : ui.queuedPresses())
        if (press) writer_.NoteCall(RecordedCall::kPress, press->gameObject().name());
    // This frame's input and the calls before it, then what they led to: a press that ends
    // the run (no revival, thank you) is the last thing the recording holds.
    writer_.Frame(frame_, scene_.System<engine::Input>().Snapshot(), frameTime);
    if (current_.events.size() > config_.maxRunBytes) {
        DropRecording();
        return;
    }
    CheckRunProgress();
}

void ReplayDesk::DropRecording() {
    engine::LogInfo("replay: this run's input passed " + std::to_string(config_.maxRunBytes) +
                    " bytes; it plays on but is not kept for replays");
    recording_ = false;
    writer_.Stop();
    current_ = RunRecording{};
}

bool ReplayDesk::PlayerAt(GhostSample& at) const {
    auto* pc = FindCharacter(scene_);
    if (!pc) return false;
    engine::Vec3 p = pc->transform().position();
    at = {Centimetres(p.x), Centimetres(p.y)};
    return true;
}

void ReplayDesk::CheckRunProgress() {
    // The save the run loaded, as its file held it (none: empty): the character's first
    // frame has read it by now.
    if (frame_ == 1)
        if (auto* save = scene_.FindObjectOfType<GenericSave>())
            current_.save = save->dataEncrypted;
    auto* menu = scene_.FindObjectOfType<MenuManager>();
    if (!menu) return;
    if (runStart_ < 0 && firstJumpPressed_) runStart_ = frame_;
    if (runStart_ >= 0 && (frame_ - runStart_) % current_.ghostStride == 0) {
        GhostSample at;
        if (PlayerAt(at)) {
            // A run left standing would grow its ghost for as long as it stands: at the room
            // made for an hour's points it thins to half, and goes on at the wider stride.
            if (current_.ghost.size() >= static_cast<size_t>(tuning::kGhostReserveSamples))
                ThinGhost(current_);
            current_.ghost.push_back(at);
        }
    }
    if (runStart_ >= 0 && Shown(menu->finalDeathMenu)) FinishRecording();
}

RunLine ReplayDesk::LineNow() const {
    RunLine line;
    line.number = runsFinished_ + 1;
    line.frames = runStart_ < 0 ? 0 : frame_ - runStart_;
    if (auto* pc = FindCharacter(scene_)) {
        line.score = pc->points;
        line.stars = pc->inGameStars;
        line.money = SaturatingAdd(pc->money, pc->inGameStars);
        line.revived = pc->revived;
        line.cape = std::max(0, FirstEquippedCape(*pc));
    }
    return line;
}

void ReplayDesk::FinishRecording() {
    recording_ = false;
    const RunLine line = LineNow();
    ++runsFinished_;
    current_.frames = frame_ + 1;
    current_.runStart = runStart_;
    current_.runNumber = line.number;
    current_.score = line.score;
    current_.stars = line.stars;
    current_.money = line.money;
    current_.cape = line.cape;
    current_.revived = line.revived;
    current_.eventCount = writer_.eventCount();
    writer_.Stop();
    lastRunBytes_ = EncodeRecording(current_).size();
    keepLast_ = true;
    if (current_.daily) {
        if (!dailyBestRun_ || dailyBestRun_->seed != current_.seed ||
            current_.score > dailyBestRun_->score) {
            dailyBestRun_ = current_;
            keepDaily_ = true;
        }
    } else if (!best_ || current_.score > best_->score) {
        best_ = current_;
        keepBest_ = true;
    }
    // Asked for by name, outside the data folder: written at once.
    if (!config_.recordFile.empty() && current_.score > sessionBest_) {
        sessionBest_ = current_.score;
        std::string error;
        if (engine::WriteFileAtomically(config_.recordFile, EncodeRecording(current_), &error)) {
            recordError_.clear();
        } else {
            recordError_ = "cannot write " + config_.recordFile + ": " + error;
            engine::LogError("replay: " + recordError_);
        }
    }
    lastRun_ = std::move(current_);
    current_ = RunRecording{};
}

// --- watching ----------------------------------------------------------------------------

bool ReplayDesk::WatchLastRun() {
    if (mode_ == Mode::kWatching) {
        pendingWatch_ = watching_;
        return true;
    }
    if (!lastRun_) return false;
    NoteWatchedFrom();
    pendingWatch_ = *lastRun_;
    return true;
}

bool ReplayDesk::WatchBestRun() {
    if (!best_) return false;
    if (mode_ != Mode::kWatching) NoteWatchedFrom();
    pendingWatch_ = *best_;
    return true;
}

void ReplayDesk::Watch(RunRecording recording) {
    pendingWatch_ = std::move(recording);
}

void ReplayDesk::NoteWatchedFrom() {
    // Watched again from the screen a replay was left for: that is still the screen to come
    // back to, and this scene's player has no run of its own.
    if (showingReturn_) return;
    watchedFrom_.reset();
    if (auto* pc = FindCharacter(scene_)) watchedFrom_ = FinalScreen{pc->points, pc->inGameStars};
}

void ReplayDesk::LeaveWatch() {
    if (mode_ != Mode::kWatching || leaving_) return;
    leaving_ = true;
    pendingWatch_.reset();
    // The recording's own wish to start at once must not start a run of the player's.
    scene_.System<engine::Platform>().preferences().DeleteKey(kPlayAgainKey);
    scene_.RequestReload(kGameSceneIndex);
}

bool ReplayDesk::InOpening() const {
    return mode_ == Mode::kWatching && !watchFinished_ && !leaving_ && reader_ &&
           frame_ < watching_.runStart;
}

bool ReplayDesk::LeaveAskedLive() const {
    const auto& input = scene_.System<engine::Input>();
    if (input.backPressed()) return true;
    if (!skip_ || !Shown(skip_) || !input.pointerDown()) return false;
    // Before the finish the interface only sees the recording's pointer: the player's own
    // press on the control is looked for here.
    if (watchFinished_) return false;
    const engine::GameObject* hit =
        scene_.System<engine::UiSystem>().RaycastAt(input.pointerPosition());
    for (; hit; hit = hit->transform().parent())
        if (hit == &skip_->gameObject()) return true;
    return false;
}

void ReplayDesk::ShowWatchStrip() {
    auto* strip = scene_.FindObjectOfType<ReplayStrip>();
    if (!strip) return;
    if (strip->screen) strip->screen->SetActive(true);
    verdictLabel_ = strip->banner;
    skip_ = strip->skip;
    if (skip_) skip_->AddListener([this] { LeaveWatch(); });
}

void ReplayDesk::ShowReturnScreen() {
    auto* menu = scene_.FindObjectOfType<MenuManager>();
    auto* pc = FindCharacter(scene_);
    if (!menu || !pc || !menu->finalDeathMenu) return;
    // The stars were banked when Watch was pressed: the screen shows them, the run's count
    // starts from nothing, so leaving it again banks nothing twice.
    if (pc->deathPointsText) pc->deathPointsText->text = std::to_string(returnTo_->score) + "m";
    if (pc->deathStarsText) pc->deathStarsText->text = std::to_string(returnTo_->stars);
    if (menu->x2Button) menu->x2Button->interactable = false;
    if (!menu->startMenu.empty() && menu->startMenu.front())
        if (engine::GameObject* start = menu->startMenu.front()->transform().parent())
            start->SetActive(false);
    menu->finalDeathMenu->SetActive(true);
    showingReturn_ = true;
}

void ReplayDesk::CheckWatch() {
    if (watchFinished_) return;
    auto* menu = scene_.FindObjectOfType<MenuManager>();
    if (!menu) return;
    if (runStart_ < 0 && firstJumpPressed_) runStart_ = frame_;
    if (runStart_ >= 0 && divergedAt_ < 0 && (frame_ - runStart_) % watching_.ghostStride == 0) {
        const auto k = static_cast<size_t>((frame_ - runStart_) / watching_.ghostStride);
        GhostSample at;
        if (k < watching_.ghost.size() && PlayerAt(at) &&
            (std::abs(at.x - watching_.ghost[k].x) > kMaxDriftCentimetres ||
             std::abs(at.y - watching_.ghost[k].y) > kMaxDriftCentimetres))
            divergedAt_ = frame_;
    }
    const int64_t last = watching_.frames - 1;
    if (frame_ >= last || Shown(menu->finalDeathMenu)) FinishWatch(frame_ == last);
}

void ReplayDesk::FinishWatch(bool reachedEnd) {
    watchFinished_ = true;
    reader_.reset();
    scene_.System<engine::Input>().ReleaseAxisKeys();
    watchLine_ = LineNow();
    watchLine_.number = watching_.runNumber;
    auto* menu = scene_.FindObjectOfType<MenuManager>();
    const bool ended = menu && Shown(menu->finalDeathMenu);
    watchMatched_ = reachedEnd && ended && divergedAt_ < 0 && runStart_ == watching_.runStart &&
                    watchLine_.score == watching_.score && watchLine_.stars == watching_.stars &&
                    watchLine_.money == watching_.money;
    verdictFrame_ = divergedAt_ >= 0 ? divergedAt_ : frame_;
    if (watchMatched_) {
        verdict_ = "Replay matches: " + std::to_string(watchLine_.score) + "m, " +
                   std::to_string(watchLine_.stars) + (watchLine_.stars == 1 ? " star" : " stars");
        engine::LogInfo("replay: " + verdict_);
    } else {
        const int64_t at = divergedAt_ >= 0 ? divergedAt_ : frame_;
        verdict_ = "Replay went its own way at frame " + std::to_string(at);
        engine::LogWarning("replay: the replay went its own way at frame " + std::to_string(at) +
                           ": recorded score " + std::to_string(watching_.score) + " in " +
                           std::to_string(watching_.frames) + " frames, replayed " +
                           std::to_string(watchLine_.score) + " in " + std::to_string(frame_));
    }
    ShowVerdict();
}

void ReplayDesk::ShowVerdict() {
    if (!verdictLabel_) return;
    // The log keeps the English verdict; the screen says it in the player's language.
    const auto* trad = scene_.FindObjectOfType<Traductions>();
    if (!trad) {
        verdictLabel_->text = verdict_;
    } else if (watchMatched_) {
        verdictLabel_->text =
            trad->repeticionCoincide + std::to_string(watchLine_.score) + "m, " +
            std::to_string(watchLine_.stars) + " " +
            (watchLine_.stars == 1 ? trad->estrellaSingular : trad->estrellaPlural);
    } else {
        verdictLabel_->text = trad->repeticionDistinta + std::to_string(verdictFrame_);
    }
}

// --- the ghost ---------------------------------------------------------------------------

bool ReplayDesk::GhostAt(engine::Vec2& at) const {
    if (!ghost_ || mode_ == Mode::kWatching || runStart_ < 0 || ghost_->ghost.empty()) return false;
    // Drawn after this frame's steps: the best run's character after the same frame.
    const int64_t runFrame = frame_ + 1 - runStart_;
    const int64_t stride = ghost_->ghostStride;
    const auto k = static_cast<size_t>(runFrame / stride);
    const std::vector<GhostSample>& samples = ghost_->ghost;
    if (k >= samples.size()) return false;
    const GhostSample& a = samples[k];
    const GhostSample& b = k + 1 < samples.size() ? samples[k + 1] : a;
    const float t = static_cast<float>(runFrame % stride) / static_cast<float>(stride);
    at.x = (static_cast<float>(a.x) + static_cast<float>(b.x - a.x) * t) / 100.0f;
    at.y = (static_cast<float>(a.y) + static_cast<float>(b.y - a.y) * t) / 100.0f;
    return true;
}

}  // namespace game
