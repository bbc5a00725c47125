#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input.h"

namespace game {

// The version of the game that plays a recording: a replay by another version would take
// other turns, so it is refused instead of being played wrong.
std::string_view GameVersion();

// Where the character stood, in centimetres: enough for a ghost, a tenth of a pixel.
struct GhostSample {
    int32_t x = 0;
    int32_t y = 0;
};

// One run from its scene load to its final death screen: what it started from and every
// input the game read on the way. The README describes the bytes.
struct RunRecording {
    std::string gameVersion;
    uint64_t seed = 0;
    bool device = false;
    bool daily = false;
    // The run began at once from the load (the preference "PlayAgain").
    bool playAgain = false;
    int screenWidth = 0;
    int screenHeight = 0;
    // The scene's clocks when the run's load began: waits and physics steps fall on the
    // same frames only from the same start.
    double time = 0;
    double unscaledTime = 0;
    double physicsBacklog = 0;
    // The save record the run loaded, as plain JSON; empty when there was none.
    std::string save;

    // Frames played; the final death screen was up at the last one (through that frame's
    // own press, or before it).
    int64_t frames = 0;
    // The frame the first jump was seen in (-1: the run never began).
    int64_t runStart = -1;
    // The autoplayer's line for it: which run of its session it was, and how it ended.
    int runNumber = 1;
    int score = 0;
    int stars = 0;
    int money = 0;
    int cape = 0;
    bool revived = false;

    // The character every kGhostStride frames from the first jump.
    int ghostStride = 0;
    std::vector<GhostSample> ghost;

    int64_t eventCount = 0;
    std::string events;

    // As the autoplayer counts them: from the first jump's frame to the last one.
    int64_t runFrames() const { return runStart < 0 ? 0 : frames - 1 - runStart; }
};

// A recording is a few kilobytes and a day of play stays far below this; a larger file is
// no recording of this game and is never read in full.
inline constexpr size_t kMaxRecordingFileBytes = 32 * 1024 * 1024;

// Halves a ghost that has grown long (a run left standing for hours): every other point goes
// and the stride doubles, so each point left still falls on the frame it was taken at.
void ThinGhost(RunRecording& recording);

std::string EncodeRecording(const RunRecording& recording);

struct RecordingReading {
    std::optional<RunRecording> recording;
    std::string error;  // why the bytes are refused, when there is no recording
};
// Refuses anything but a whole, unchanged recording made by `version`.
RecordingReading DecodeRecording(std::string_view bytes, std::string_view version);

uint32_t Crc32(std::string_view bytes);

// One call the driver or the window made between two frames, kept in order.
struct RecordedCall {
    enum Kind : uint8_t { kPress = 0, kAppPause = 1, kAppResume = 2 };
    Kind kind = kPress;
    std::string_view control;  // for a press
};

// Turns frame-by-frame input into the event stream: a frame where nothing changed costs
// nothing, a tap three bytes.
class InputEventWriter {
  public:
    // Starts a new stream in `out`, which keeps its room.
    void Begin(std::string* out);
    void Stop() { out_ = nullptr; }
    // Calls noted since the last frame, by the driver, the autoplayer or the window.
    void NoteCall(RecordedCall::Kind kind, std::string_view control = {});
    void Frame(int64_t frame, const engine::InputFrame& input, float frameTime);
    int64_t eventCount() const { return eventCount_; }

  private:
    std::string* out_ = nullptr;
    engine::InputFrame last_;
    float lastFrameTime_ = 0;
    int64_t lastFrame_ = 0;
    int64_t eventCount_ = 0;
    // The pending calls, each a kind byte then, for a press, the name and a zero byte.
    std::string calls_;
    int callCount_ = 0;
};

// Reads the stream back one frame at a time, without making anything.
class InputEventReader {
  public:
    explicit InputEventReader(std::string_view events) : events_(events) {}

    // Moves `input` and `frameTime` on to `frame` and gives each call of that frame to
    // `call`. False when the stream is broken (the rest is not played).
    template <class OnCall>
    bool Frame(int64_t frame, engine::InputFrame& input, float& frameTime, OnCall&& call) {
        ClearEdges(input);
        for (;;) {
            if (broken_) return false;
            if (!pending_) {
                if (at_ >= events_.size()) return true;
                if (!ReadHeader()) return Break();
                pending_ = true;
            }
            if (nextFrame_ > frame) return true;
            if (nextFrame_ < frame) return Break();
            pending_ = false;
            if (!ReadBody(input, frameTime)) return Break();
            for (int i = 0; i < callCount_; ++i) {
                RecordedCall c;
                if (!ReadCall(c)) return Break();
                call(c);
            }
            callCount_ = 0;
        }
    }
    // Every event was read.
    bool done() const { return !pending_ && at_ >= events_.size(); }
    // The next frame with an event, once Frame has looked ahead to it.
    int64_t upcoming() const { return pending_ ? nextFrame_ : lastFrame_ + 1; }
    bool broken() const { return broken_; }

  private:
    static void ClearEdges(engine::InputFrame& input);
    bool Break() {
        broken_ = true;
        return false;
    }
    bool ReadHeader();
    bool ReadBody(engine::InputFrame& input, float& frameTime);
    bool ReadCall(RecordedCall& call);

    std::string_view events_;
    size_t at_ = 0;
    int64_t nextFrame_ = 0;
    int64_t lastFrame_ = -1;
    uint64_t mask_ = 0;
    int shortAxis_ = -1;
    bool accelerationFollows_ = true;
    int callCount_ = 0;
    bool pending_ = false;
    bool broken_ = false;
};

}  // namespace game
