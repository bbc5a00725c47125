#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/replay/daily_climb.h"
#include "game/replay/run_recording.h"
#include "tests/support/recording_bytes.h"

namespace {

using game::DecodeRecording;
using game::EncodeRecording;
using game::GameVersion;
using game::InputEventReader;
using game::InputEventWriter;
using game::RecordedCall;
using game::RunRecording;

// What a frame of play feeds the game, and what the driver did before it.
struct PlayedFrame {
    engine::InputFrame input;
    float frameTime = 1.0f / 60;
    std::vector<std::pair<RecordedCall::Kind, std::string>> calls;
};

std::vector<PlayedFrame> SomePlay() {
    std::vector<PlayedFrame> frames(400);
    for (size_t f = 0; f < frames.size(); ++f) {
        engine::InputFrame& in = frames[f].input;
        // Tilts held for a while, hard and in between, as the autoplayer and a phone give.
        in.axis = (f / 37) % 3 == 0 ? -1.0f : (f / 37) % 3 == 1 ? 0.0f : 0.4375f;
        in.accelerationX = f > 300 ? 0.25f : in.axis;
        in.tapped = in.submitted = f % 45 == 3;
        in.back = f == 100;
        in.navigation = f == 120 ? -1 : 0;
        in.page = f == 121 ? 2 : 0;
        // A mouse press, a drag and a release, with the pointer wandering in between.
        in.pointerPosition = {static_cast<float>(f) * 1.5f, 700.25f};
        in.pressed = f == 200;
        in.held = f >= 200 && f < 230;
        in.released = f == 230;
        if (f >= 250 && f < 260) {
            in.touchCount = 2;
            in.primaryFinger = 0;
            in.touches[0] = {0, {10, 20 + static_cast<float>(f)}, engine::Touch::kMoved};
            in.touches[1] = {
                7, {300, 400}, f == 250 ? engine::Touch::kBegan : engine::Touch::kStationary};
        }
        if (f > 350) frames[f].frameTime = 0.017f;
    }
    frames[0].calls = {{RecordedCall::kPress, "Play"}};
    frames[130].calls = {{RecordedCall::kAppPause, ""}, {RecordedCall::kAppResume, ""}};
    frames[131].calls = {{RecordedCall::kPress, "TapToJump"}, {RecordedCall::kPress, "Resume"}};
    return frames;
}

RunRecording Record(const std::vector<PlayedFrame>& frames) {
    RunRecording r;
    r.gameVersion = std::string(GameVersion());
    r.seed = 0xFEEDFACECAFEBEEFull;
    r.device = true;
    r.screenWidth = 1080;
    r.screenHeight = 1920;
    r.time = 412.5;
    r.unscaledTime = 413.25;
    r.physicsBacklog = 0.0133;
    r.save = std::string("\x01\xC3\xA9scrambled", 12);
    r.frames = static_cast<int64_t>(frames.size());
    r.runStart = 40;
    r.runNumber = 3;
    r.score = 904;
    r.stars = 6;
    r.money = 16;
    r.cape = 4;
    r.revived = true;
    r.ghostStride = 20;
    r.ghost = {{0, -150}, {-35, 80}, {412, 1220}, {-500, 100000}};
    InputEventWriter writer;
    writer.Begin(&r.events);
    for (size_t f = 0; f < frames.size(); ++f) {
        for (const auto& [kind, control] : frames[f].calls) writer.NoteCall(kind, control);
        writer.Frame(static_cast<int64_t>(f), frames[f].input, frames[f].frameTime);
    }
    r.eventCount = writer.eventCount();
    return r;
}

// Every frame reads back as it was played: what the game and the interface read, the frame
// time, and the calls in their order.
TEST(RunRecording, ReadsBackEveryFrameAsItWasPlayed) {
    const std::vector<PlayedFrame> played = SomePlay();
    const RunRecording recorded = Record(played);
    game::RecordingReading reading = DecodeRecording(EncodeRecording(recorded), GameVersion());
    ASSERT_TRUE(reading.recording) << reading.error;
    const RunRecording& r = *reading.recording;
    EXPECT_EQ(r.seed, recorded.seed);
    EXPECT_TRUE(r.device);
    EXPECT_EQ(r.save, recorded.save);
    EXPECT_EQ(r.physicsBacklog, recorded.physicsBacklog);
    EXPECT_EQ(r.unscaledTime, recorded.unscaledTime);
    EXPECT_EQ(r.runFrames(), 359);
    EXPECT_EQ(r.cape, 4);
    ASSERT_EQ(r.ghost.size(), recorded.ghost.size());
    EXPECT_EQ(r.ghost[3].y, 100000);
    EXPECT_EQ(r.ghost[1].x, -35);

    InputEventReader reader(r.events);
    engine::InputFrame in;
    float frameTime = 0;
    for (size_t f = 0; f < played.size(); ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        std::vector<std::pair<RecordedCall::Kind, std::string>> calls;
        ASSERT_TRUE(reader.Frame(
            static_cast<int64_t>(f), in, frameTime,
            [&](const RecordedCall& c) { calls.emplace_back(c.kind, std::string(c.control)); }));
        const engine::InputFrame& want = played[f].input;
        EXPECT_EQ(in.tapped, want.tapped);
        EXPECT_EQ(in.submitted, want.submitted);
        EXPECT_EQ(in.back, want.back);
        EXPECT_EQ(in.navigation, want.navigation);
        EXPECT_EQ(in.page, want.page);
        EXPECT_EQ(in.pressed, want.pressed);
        EXPECT_EQ(in.held, want.held);
        EXPECT_EQ(in.released, want.released);
        EXPECT_EQ(in.axis, want.axis);
        EXPECT_EQ(in.accelerationX, want.accelerationX);
        // Read by the interface only while the pointer is down.
        if (want.pressed || want.held || want.released) {
            EXPECT_EQ(in.pointerPosition.x, want.pointerPosition.x);
            EXPECT_EQ(in.pointerPosition.y, want.pointerPosition.y);
        }
        ASSERT_EQ(in.touchCount, want.touchCount);
        for (int t = 0; t < want.touchCount; ++t) {
            EXPECT_EQ(in.touches[t].fingerId, want.touches[t].fingerId);
            EXPECT_EQ(in.touches[t].position.y, want.touches[t].position.y);
            EXPECT_EQ(in.touches[t].phase, want.touches[t].phase);
        }
        EXPECT_EQ(frameTime, played[f].frameTime);
        EXPECT_EQ(calls, played[f].calls);
    }
    EXPECT_TRUE(reader.done());
    // A held tilt, a pointer moving while up and unchanged frames cost nothing: far fewer
    // events than frames.
    EXPECT_LT(r.eventCount, 160);
}

// A recording this game cannot play exactly is refused whole, with the reason.
TEST(RunRecording, RefusesWhatItCannotPlayExactly) {
    const std::string good = EncodeRecording(Record(SomePlay()));
    RunRecording older = Record(SomePlay());
    older.gameVersion = "0.9.0";
    auto flip = [](std::string bytes, size_t at) {
        bytes[at] = static_cast<char>(bytes[at] ^ 0x20);
        return bytes;
    };
    std::string otherFormat = good;
    otherFormat[7] = 2;
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"an older version", EncodeRecording(older), "recorded by Lumivale 0.9.0"},
        {"cut in half", good.substr(0, good.size() / 2), "checksum does not match"},
        {"its last byte cut", good.substr(0, good.size() - 1), "checksum does not match"},
        {"a byte changed in its input", flip(good, good.size() - 30), "checksum does not match"},
        {"a byte changed in its seed", flip(good, 16), "checksum does not match"},
        {"only its name", good.substr(0, 8), "cut short"},
        {"empty", "", "not a Lumivale run recording"},
        {"a save file", "{\"money\":3}", "not a Lumivale run recording"},
        {"another format", otherFormat, "another recording format"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::RecordingReading reading = DecodeRecording(c.bytes, GameVersion());
        EXPECT_FALSE(reading.recording);
        EXPECT_NE(reading.error.find(c.reason), std::string::npos) << reading.error;
    }
}

using test_support::Varint;

std::string WithGhost(std::string_view ghost) {
    return test_support::RecordingWithGhost(ghost);
}

// A ghost the bytes cannot hold is refused before any room is taken for it (a count of 2^40
// reserved 8 TB and aborted every start), and one that steps out of the world before its
// sum overflows (found by the fuzzer: a step of the most negative 64-bit number).
TEST(RunRecording, RefusesAGhostItsBytesCannotHoldOrThatLeavesTheWorld) {
    const std::string mostNegativeStep = Varint(~uint64_t{0});  // zigzag of INT64_MIN
    struct Case {
        const char* name;
        std::string ghost;
        const char* reason;
    };
    const Case cases[] = {
        {"2^40 points and none there", Varint(uint64_t{1} << 40), "its ghost is cut"},
        {"a step of the most negative number", Varint(1) + mostNegativeStep + Varint(0),
         "its ghost leaves the world"},
        {"two steps past the top of the world",
         Varint(2) + Varint(uint64_t{1} << 32) + Varint(0) + Varint(uint64_t{1} << 32) + Varint(0),
         "its ghost leaves the world"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::RecordingReading reading = DecodeRecording(WithGhost(c.ghost), GameVersion());
        EXPECT_FALSE(reading.recording);
        EXPECT_NE(reading.error.find(c.reason), std::string::npos) << reading.error;
    }
    // The same frame of bytes with a ghost that is there reads.
    game::RecordingReading good = DecodeRecording(
        WithGhost(Varint(2) + Varint(4) + Varint(6) + Varint(1) + Varint(3)), GameVersion());
    ASSERT_TRUE(good.recording) << good.error;
    ASSERT_EQ(good.recording->ghost.size(), 2u);
    EXPECT_EQ(good.recording->ghost[1].x, 1);
    EXPECT_EQ(good.recording->ghost[1].y, 1);
}

// A stream whose checksum is right but whose events do not read (a writer's fault, or a
// forged file) is refused at reading, never found out halfway through the replay.
TEST(RunRecording, RefusesInputThatDoesNotReadBackBeforePlaying) {
    RunRecording broken = Record(SomePlay());
    broken.events += '\xC0';  // a long event with nothing after it
    game::RecordingReading reading = DecodeRecording(EncodeRecording(broken), GameVersion());
    EXPECT_FALSE(reading.recording);
    EXPECT_NE(reading.error.find("its input does not read back"), std::string::npos)
        << reading.error;

    // A quiet stretch of days between two events is read at once, not frame by frame.
    RunRecording quiet = Record({});
    quiet.frames = int64_t{1} << 39;
    quiet.runStart = -1;
    InputEventWriter writer;
    writer.Begin(&quiet.events);
    engine::InputFrame tap;
    tap.tapped = true;
    writer.Frame(0, tap, 0.02f);
    writer.Frame(quiet.frames - 1, tap, 0.02f);
    reading = DecodeRecording(EncodeRecording(quiet), GameVersion());
    EXPECT_TRUE(reading.recording) << reading.error;

    RunRecording tooLong = Record(SomePlay());
    tooLong.frames = 100;  // events up to frame 399
    reading = DecodeRecording(EncodeRecording(tooLong), GameVersion());
    EXPECT_FALSE(reading.recording);
    EXPECT_NE(reading.error.find("past its last frame"), std::string::npos) << reading.error;
}

// A long run's ghost thins to half and doubles its stride: every point left is the one taken
// at its frame, and the thinned ghost reads back as a recording like any other.
TEST(RunRecording, AThinnedGhostKeepsThePointsOfItsFrames) {
    for (size_t count : {size_t{1}, size_t{6}, size_t{7}}) {
        SCOPED_TRACE(count);
        RunRecording r = Record(SomePlay());
        r.ghostStride = 20;
        r.ghost.clear();
        // Each point says the frame it was taken at.
        for (size_t k = 0; k < count; ++k) r.ghost.push_back({static_cast<int32_t>(k * 20), -1});
        game::ThinGhost(r);
        EXPECT_EQ(r.ghostStride, 40);
        ASSERT_EQ(r.ghost.size(), (count + 1) / 2);
        for (size_t k = 0; k < r.ghost.size(); ++k)
            EXPECT_EQ(r.ghost[k].x, static_cast<int32_t>(k) * r.ghostStride);
        game::RecordingReading reading = DecodeRecording(EncodeRecording(r), GameVersion());
        ASSERT_TRUE(reading.recording) << reading.error;
        EXPECT_EQ(reading.recording->ghostStride, 40);
        EXPECT_EQ(reading.recording->ghost.size(), r.ghost.size());
    }
}

TEST(DailyClimb, OneSeedPerLocalDate) {
    const engine::LocalDateTime morning{2026, 3, 5, 7, 10};
    const engine::LocalDateTime night{2026, 3, 5, 23, 59};
    EXPECT_EQ(game::DailySeed(morning), game::DailySeed(night));
    EXPECT_EQ(game::DailyDate(night), "2026-03-05");
    const engine::LocalDateTime others[] = {
        {2026, 3, 6, 0, 0},  {2026, 3, 4, 7, 10},  {2027, 3, 5, 7, 10},
        {2026, 4, 5, 7, 10}, {2026, 12, 31, 7, 0}, {2027, 1, 1, 7, 0},
    };
    std::vector<uint64_t> seen{game::DailySeed(morning)};
    for (const auto& day : others) {
        SCOPED_TRACE(game::DailyDate(day));
        uint64_t seed = game::DailySeed(day);
        for (uint64_t before : seen) EXPECT_NE(seed, before);
        seen.push_back(seed);
    }
}

}  // namespace
