/*
 * Packs a run's settings, ghost and input into one string of bytes and unpacks it again.
 * InputEventWriter compares each frame with the state it last wrote and appends an event only
 * where something differs; InputEventReader applies those events to a frame its caller keeps.
 * EncodeRecording puts the finished stream after the other fields and closes with a checksum;
 * DecodeRecording checks the outer marks first, then the fields, then runs the stream through a
 * reader once. The bytes carry no field names, so what the Put functions write and what Cursor
 * takes must agree in order and width.
 */
#include "game/replay/run_recording.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

namespace game {
namespace {

constexpr std::string_view kMagic = "LUMIRUN";
// Has to go up whenever the layout of the bytes changes: DecodeRecording refuses any other value,
// so old files are not read in the wrong field order.
constexpr uint8_t kFormat = 1;
constexpr size_t kChecksumBytes = 4;
// Anything longer is no run of this game: an hour of the autoplayer's play is about 25 kB.
constexpr uint64_t kMaxTextBytes = 16u * 1024 * 1024;
constexpr uint64_t kMaxFrames = 1ull << 40;
// A ghost point is two varints.
constexpr uint64_t kLeastGhostSampleBytes = 2;

constexpr uint64_t kDevice = 1, kDaily = 2, kPlayAgain = 4;

// What changed in an event's frame; the payloads follow in this order.
enum Change : uint64_t {
    // Stored in recordings as they stand, so renumbering these bits changes the format.
    kEdges = 1,
    kHeld = 2,
    kSteps = 4,
    kPointer = 8,
    kAxis = 16,
    kAcceleration = 32,
    kTouches = 64,
    kFrameTime = 128,
    kCalls = 256,
    // The sum of the bits above, 1 + 2 + 4 and so on up to 256. ReadHeader refuses a mask with any
    // other bit, since the length of that payload would be unknown; a new change has to be added
    // here too.
    kKnownChanges = 511,
};

enum Edge : uint8_t { kTapped = 1, kPressed = 2, kReleased = 4, kBack = 8, kSubmitted = 16 };

// Writes seven bits a byte, lowest first, with the top bit set on all but the last. 300 becomes
// 0xAC 0x02: 300 & 0x7F is 44, joined with 0x80, and 300 >> 7 is 2. Zero still takes one byte.
void PutVarint(std::string& out, uint64_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<char>((value & 0x7F) | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<char>(value));
}

// Moves the sign into the lowest bit, so small negative numbers stay short as varints: 0, -1, 1,
// -2 become 0, 1, 2, 3. Cast straight to unsigned, -1 would take ten bytes.
uint64_t ZigZag(int64_t value) {
    return (static_cast<uint64_t>(value) << 1) ^ static_cast<uint64_t>(value >> 63);
}

int64_t UnZigZag(uint64_t value) {
    return static_cast<int64_t>(value >> 1) ^ -static_cast<int64_t>(value & 1);
}

void PutSigned(std::string& out, int64_t value) {
    PutVarint(out, ZigZag(value));
}

void PutFloat(std::string& out, float value) {
    auto bits = std::bit_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
}

void PutDouble(std::string& out, double value) {
    auto bits = std::bit_cast<uint64_t>(value);
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
}

void PutText(std::string& out, std::string_view text) {
    PutVarint(out, text.size());
    out.append(text);
}

// Reads what the writer above put, and says so when the bytes run out or make no sense.
class Cursor {
  public:
    explicit Cursor(std::string_view bytes) : bytes_(bytes) {}

    // Fails when the bytes end inside a number or when the tenth byte still has its top bit set,
    // as 64 bits need no eleventh. After a failure `value` may hold part of a number.
    bool Varint(uint64_t& value) {
        value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (at_ >= bytes_.size()) return false;
            auto byte = static_cast<uint8_t>(bytes_[at_++]);
            value |= static_cast<uint64_t>(byte & 0x7F) << shift;
            if (!(byte & 0x80)) return true;
        }
        return false;
    }
    bool Signed(int64_t& value) {
        uint64_t raw = 0;
        if (!Varint(raw)) return false;
        value = UnZigZag(raw);
        return true;
    }
    template <class T>
    bool Bounded(T& value, int64_t low, int64_t high) {
        int64_t raw = 0;
        if (!Signed(raw) || raw < low || raw > high) return false;
        value = static_cast<T>(raw);
        return true;
    }
    bool Byte(uint8_t& value) {
        if (at_ >= bytes_.size()) return false;
        value = static_cast<uint8_t>(bytes_[at_++]);
        return true;
    }
    bool Float(float& value) {
        if (bytes_.size() - at_ < 4) return false;
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits |= static_cast<uint32_t>(static_cast<uint8_t>(bytes_[at_++])) << (8 * i);
        value = std::bit_cast<float>(bits);
        return value == value;  // no NaN is ever recorded
    }
    bool Double(double& value) {
        if (bytes_.size() - at_ < 8) return false;
        uint64_t bits = 0;
        for (int i = 0; i < 8; ++i)
            bits |= static_cast<uint64_t>(static_cast<uint8_t>(bytes_[at_++])) << (8 * i);
        value = std::bit_cast<double>(bits);
        return std::isfinite(value) && value >= 0;
    }
    bool Text(std::string_view& text) {
        uint64_t size = 0;
        // The size is compared with what is left instead of being added to `at_`, where a huge
        // value could wrap round and pass. The text handed out is a view into the cursor's bytes.
        if (!Varint(size) || size > kMaxTextBytes || size > bytes_.size() - at_) return false;
        text = bytes_.substr(at_, size);
        at_ += size;
        return true;
    }
    size_t at() const { return at_; }
    size_t left() const { return bytes_.size() - at_; }
    bool atEnd() const { return at_ == bytes_.size(); }

  private:
    std::string_view bytes_;
    size_t at_ = 0;
};

uint8_t EdgesOf(const engine::InputFrame& f) {
    return static_cast<uint8_t>((f.tapped ? kTapped : 0) | (f.pressed ? kPressed : 0) |
                                (f.released ? kReleased : 0) | (f.back ? kBack : 0) |
                                (f.submitted ? kSubmitted : 0));
}

bool SameTouches(const engine::InputFrame& a, const engine::InputFrame& b) {
    if (a.touchCount != b.touchCount || a.primaryFinger != b.primaryFinger) return false;
    for (int i = 0; i < a.touchCount; ++i) {
        const engine::Touch& s = a.touches[static_cast<size_t>(i)];
        const engine::Touch& t = b.touches[static_cast<size_t>(i)];
        if (s.fingerId != t.fingerId || s.phase != t.phase || s.position.x != t.position.x ||
            s.position.y != t.position.y)
            return false;
    }
    return true;
}

// The tilt is nearly always hard left, still or hard right: one byte then.
constexpr std::array<float, 3> kCommonAxes{-1, 0, 1};
// An event's first byte: below kLongEvent it is the whole event, a common tilt (top two
// bits) a few frames (low six bits) after the last event.
constexpr uint8_t kLongEvent = 0xC0;
// The six bits beside the two-bit tilt. Tilt codes stop at 2, so the largest short event is (2 <<
// 6) | 63 = 0xBF, one below kLongEvent.
constexpr uint64_t kShortGapMax = 63;

}  // namespace

std::string_view GameVersion() {
    return LUMIVALE_GAME_VERSION;
}

// CRC-32 with the reflected polynomial, as zip and PNG use it. The table is built once, at the
// first call; after that each byte picks an entry through the low eight bits of the running value.
// Empty input gives 0, as the two inversions cancel.
uint32_t Crc32(std::string_view bytes) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (char ch : bytes) crc = table[(crc ^ static_cast<uint8_t>(ch)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// --- the event stream ------------------------------------------------------------------

void InputEventWriter::Begin(std::string* out) {
    out_ = out;
    out_->clear();
    last_ = engine::InputFrame{};
    lastFrameTime_ = 0;
    // One before the first frame, so an event in frame 0 has a gap of 0 - (-1) - 1 = 0.
    // InputEventReader starts from the same -1, and the two must stay equal.
    lastFrame_ = -1;
    eventCount_ = 0;
    calls_.clear();
    callCount_ = 0;
}

// Packs the call at once, as `control` is only a view. The bytes wait in `calls_`, in the order of
// the calls, until the next Frame that writes puts them behind a count; a press alone carries a
// name, with its length in front.
void InputEventWriter::NoteCall(RecordedCall::Kind kind, std::string_view control) {
    calls_.push_back(static_cast<char>(kind));
    if (kind == RecordedCall::kPress) PutText(calls_, control);
    ++callCount_;
}

// Builds a mask of what differs from `last_`, then writes the payloads in the fixed order that
// ReadBody expects. Frame numbers must rise from call to call, since the gap is taken as unsigned.
// Does nothing before Begin or after Stop.
void InputEventWriter::Frame(int64_t frame, const engine::InputFrame& in, float frameTime) {
    if (!out_) return;
    uint64_t mask = 0;
    const uint8_t edges = EdgesOf(in);
    // Edges and steps are not compared with `last_`: they last one frame, so taps in two
    // successive frames need two events although the frames look alike.
    if (edges) mask |= kEdges;
    if (in.held != last_.held) mask |= kHeld;
    if (in.navigation || in.page) mask |= kSteps;
    // The interface reads the pointer only while it is down, and the game never does.
    bool pointerMatters = in.pressed || in.held || in.released;
    if (pointerMatters && (in.pointerPosition.x != last_.pointerPosition.x ||
                           in.pointerPosition.y != last_.pointerPosition.y))
        mask |= kPointer;
    if (in.axis != last_.axis) mask |= kAxis;
    // The sensor mostly follows the axis (a desktop, a scripted tilt): then it costs nothing.
    const bool follows = in.accelerationX == in.axis;
    // Two cases need a record: the sensor starts or stops following the axis, or it moves on its
    // own. A turn from -1 to 1 that the sensor follows writes the axis alone.
    if (follows != (last_.accelerationX == last_.axis) ||
        (!follows && in.accelerationX != last_.accelerationX))
        mask |= kAcceleration;
    if (!SameTouches(in, last_)) mask |= kTouches;
    if (frameTime != lastFrameTime_) mask |= kFrameTime;
    if (callCount_) mask |= kCalls;
    if (!mask) return;

    std::string& out = *out_;
    const auto gap = static_cast<uint64_t>(frame - lastFrame_ - 1);
    // Ends as 0, 1 or 2 for a common tilt and as 3 for any other, which tells the reader that the
    // exact float comes next.
    size_t axisCode = 0;
    while (axisCode < kCommonAxes.size() && kCommonAxes[axisCode] != in.axis) ++axisCode;
    // Most of a run: the tilt turning hard over a few frames after the last turn.
    if (mask == kAxis && axisCode < kCommonAxes.size() && gap <= kShortGapMax) {
        // A tilt of 1 after five quiet frames is (2 << 6) | 5 = 0x85. Clearing the mask then skips
        // the payloads below, as this byte is the whole event.
        out.push_back(static_cast<char>((axisCode << 6) | gap));
        mask = 0;
    } else {
        // A back edge alone after ten quiet frames takes four bytes: 0xC0, the gap 0x0A, the mask
        // 0x01 and the edges 0x08.
        out.push_back(static_cast<char>(kLongEvent));
        PutVarint(out, gap);
        PutVarint(out, mask);
    }
    if (mask & kEdges) out.push_back(static_cast<char>(edges));
    if (mask & kHeld) out.push_back(in.held ? 1 : 0);
    if (mask & kSteps) {
        PutSigned(out, in.navigation);
        PutSigned(out, in.page);
    }
    if (mask & kPointer) {
        PutFloat(out, in.pointerPosition.x);
        PutFloat(out, in.pointerPosition.y);
    }
    if (mask & kAxis) {
        out.push_back(static_cast<char>(axisCode));
        if (axisCode == kCommonAxes.size()) PutFloat(out, in.axis);
    }
    if (mask & kAcceleration) {
        out.push_back(follows ? 0 : 1);
        if (!follows) PutFloat(out, in.accelerationX);
    }
    if (mask & kTouches) {
        PutVarint(out, static_cast<uint64_t>(in.touchCount));
        PutSigned(out, in.primaryFinger);
        for (int i = 0; i < in.touchCount; ++i) {
            const engine::Touch& t = in.touches[static_cast<size_t>(i)];
            PutSigned(out, t.fingerId);
            PutFloat(out, t.position.x);
            PutFloat(out, t.position.y);
            out.push_back(static_cast<char>(t.phase));
        }
    }
    if (mask & kFrameTime) PutFloat(out, frameTime);
    // Stays the last payload: ReadBody stops after the count and leaves `at_` on the first call,
    // where ReadCall goes on.
    if (mask & kCalls) {
        PutVarint(out, static_cast<uint64_t>(callCount_));
        out.append(calls_);
        calls_.clear();
        callCount_ = 0;
    }
    const engine::Vec2 pointer = last_.pointerPosition;
    last_ = in;
    // A pointer that moved while up was not written, so it is not what a reader knows.
    if (!pointerMatters) last_.pointerPosition = pointer;
    lastFrameTime_ = frameTime;
    lastFrame_ = frame;
    ++eventCount_;
}

// Resets what lasts one frame. Held, axis, pointer and touches stay until an event changes them,
// so the caller has to carry one InputFrame through its calls of Frame.
void InputEventReader::ClearEdges(engine::InputFrame& f) {
    f.tapped = f.pressed = f.released = f.back = f.submitted = false;
    f.navigation = f.page = 0;
}

// Reads when the next event falls and what it holds; its payload stays unread until Frame reaches
// that frame. For 0x85 the gap is 0x85 & 63 = 5 and the tilt code 0x85 >> 6 = 2. A lead byte above
// 0xC0 or an empty mask is refused, as the writer makes neither. `at_` moves on success alone.
bool InputEventReader::ReadHeader() {
    Cursor c(events_.substr(at_));
    uint64_t gap = 0;
    uint8_t lead = 0;
    if (!c.Byte(lead)) return false;
    if (lead < kLongEvent) {
        gap = lead & kShortGapMax;
        mask_ = kAxis;
        shortAxis_ = lead >> 6;
    } else if (lead != kLongEvent || !c.Varint(gap) || gap > kMaxFrames || !c.Varint(mask_) ||
               !mask_ || (mask_ & ~static_cast<uint64_t>(kKnownChanges))) {
        return false;
    } else {
        shortAxis_ = -1;
    }
    nextFrame_ = lastFrame_ + 1 + static_cast<int64_t>(gap);
    lastFrame_ = nextFrame_;
    at_ += c.at();
    return true;
}

// Overwrites just the fields named in `mask_`, in the writer's order. Those read before a failure
// are already changed, so the frame is of no use after a false.
bool InputEventReader::ReadBody(engine::InputFrame& f, float& frameTime) {
    Cursor c(events_.substr(at_));
    uint8_t byte = 0;
    if (mask_ & kEdges) {
        if (!c.Byte(byte) || byte > 31) return false;
        f.tapped = byte & kTapped;
        f.pressed = byte & kPressed;
        f.released = byte & kReleased;
        f.back = byte & kBack;
        f.submitted = byte & kSubmitted;
    }
    if (mask_ & kHeld) {
        if (!c.Byte(byte) || byte > 1) return false;
        f.held = byte;
    }
    if (mask_ & kSteps)
        if (!c.Bounded(f.navigation, -1000, 1000) || !c.Bounded(f.page, -1000, 1000)) return false;
    if (mask_ & kPointer)
        if (!c.Float(f.pointerPosition.x) || !c.Float(f.pointerPosition.y)) return false;
    if (mask_ & kAxis) {
        if (shortAxis_ >= 0)
            byte = static_cast<uint8_t>(shortAxis_);
        else if (!c.Byte(byte) || byte > kCommonAxes.size())
            return false;
        if (byte < kCommonAxes.size())
            f.axis = kCommonAxes[byte];
        else if (!c.Float(f.axis))
            return false;
    }
    if (mask_ & kAcceleration) {
        if (!c.Byte(byte) || byte > 1) return false;
        accelerationFollows_ = byte == 0;
        if (!accelerationFollows_ && !c.Float(f.accelerationX)) return false;
    }
    // Runs for each event, not just those with an acceleration payload: a turn the sensor follows
    // is stored as an axis change alone, and without this line the sensor would keep its old
    // value.
    if (accelerationFollows_) f.accelerationX = f.axis;
    if (mask_ & kTouches) {
        uint64_t count = 0;
        if (!c.Varint(count) || count > engine::kMaxInputTouches) return false;
        f.touchCount = static_cast<int>(count);
        if (!c.Bounded(f.primaryFinger, -1, 1 << 30)) return false;
        for (int i = 0; i < f.touchCount; ++i) {
            engine::Touch& t = f.touches[static_cast<size_t>(i)];
            if (!c.Bounded(t.fingerId, -(1 << 30), 1 << 30) || !c.Float(t.position.x) ||
                !c.Float(t.position.y) || !c.Byte(byte) || byte > engine::Touch::kEnded)
                return false;
            t.phase = static_cast<engine::Touch::Phase>(byte);
        }
    }
    if (mask_ & kFrameTime)
        if (!c.Float(frameTime) || frameTime < 0) return false;
    callCount_ = 0;
    if (mask_ & kCalls) {
        uint64_t count = 0;
        if (!c.Varint(count) || count == 0 || count > 1000) return false;
        callCount_ = static_cast<int>(count);
    }
    at_ += c.at();
    return true;
}

// `control` becomes a view into the event bytes, so it has to be copied to outlive them. The kind
// is checked before the cast, which would otherwise make an enum value that has no name.
bool InputEventReader::ReadCall(RecordedCall& call) {
    Cursor c(events_.substr(at_));
    uint8_t kind = 0;
    if (!c.Byte(kind) || kind > RecordedCall::kAppResume) return false;
    call.kind = static_cast<RecordedCall::Kind>(kind);
    call.control = {};
    if (call.kind == RecordedCall::kPress && (!c.Text(call.control) || call.control.empty()))
        return false;
    at_ += c.at();
    return true;
}

// --- the file ----------------------------------------------------------------------------

void ThinGhost(RunRecording& recording) {
    std::vector<GhostSample>& ghost = recording.ghost;
    // Rounded up so that the last point of an odd count stays. Five points at stride 20 stand for
    // frames 0, 20, 40, 60 and 80 from the start; points 0, 2 and 4 stay and, at stride 40, still
    // mean 0, 40 and 80.
    const size_t kept = (ghost.size() + 1) / 2;
    for (size_t i = 0; i < kept; ++i) ghost[i] = ghost[2 * i];
    ghost.resize(kept);
    recording.ghostStride *= 2;
}

// Writes the fields in the order DecodeRecording reads them and checks none of them: values the
// reader refuses, such as a ghostStride or runNumber of 0, are the caller's to keep out.
std::string EncodeRecording(const RunRecording& r) {
    std::string out(kMagic);
    out.push_back(static_cast<char>(kFormat));
    PutText(out, r.gameVersion);
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((r.seed >> (8 * i)) & 0xFF));
    PutVarint(out,
              (r.device ? kDevice : 0) | (r.daily ? kDaily : 0) | (r.playAgain ? kPlayAgain : 0));
    PutVarint(out, static_cast<uint64_t>(r.screenWidth));
    PutVarint(out, static_cast<uint64_t>(r.screenHeight));
    PutDouble(out, r.time);
    PutDouble(out, r.unscaledTime);
    PutDouble(out, r.physicsBacklog);
    PutText(out, r.save);
    PutVarint(out, static_cast<uint64_t>(r.frames));
    PutSigned(out, r.runStart);
    PutVarint(out, static_cast<uint64_t>(r.runNumber));
    PutSigned(out, r.score);
    PutSigned(out, r.stars);
    PutSigned(out, r.money);
    PutVarint(out, static_cast<uint64_t>(r.cape));
    out.push_back(r.revived ? 1 : 0);
    PutVarint(out, static_cast<uint64_t>(r.ghostStride));
    PutVarint(out, r.ghost.size());
    // Points are stored as steps from the one before, the first from (0, 0), because small steps
    // make short varints: x values of 500 and 530 become 500 and 30.
    GhostSample previous;
    for (const GhostSample& s : r.ghost) {
        PutSigned(out, int64_t{s.x} - previous.x);
        PutSigned(out, int64_t{s.y} - previous.y);
        previous = s;
    }
    PutVarint(out, static_cast<uint64_t>(r.eventCount));
    PutText(out, r.events);
    // Covers all the bytes so far, magic and format included, so a new field has to be written
    // above this line.
    const uint32_t crc = Crc32(out);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((crc >> (8 * i)) & 0xFF));
    return out;
}

// The magic and the format are looked at before the checksum, so another kind of file or format is
// named as such and not as damage. The version comes after it, so a changed byte there counts as
// damage and not as another version. A refusal at any step hands back no recording, only the
// reason.
RecordingReading DecodeRecording(std::string_view bytes, std::string_view version) {
    auto refuse = [](std::string why) { return RecordingReading{std::nullopt, std::move(why)}; };
    if (bytes.size() < kMagic.size() + 1 || bytes.substr(0, kMagic.size()) != kMagic)
        return refuse("it is not a Lumivale run recording");
    if (static_cast<uint8_t>(bytes[kMagic.size()]) != kFormat)
        return refuse("it is in another recording format (" +
                      std::to_string(static_cast<uint8_t>(bytes[kMagic.size()])) +
                      "; this game reads format " + std::to_string(kFormat) + ")");
    // Keeps the body at eight bytes or more, so the substr that starts the cursor behind the
    // header cannot throw.
    if (bytes.size() < kMagic.size() + 1 + kChecksumBytes)
        return refuse("it is damaged: it is cut short");
    const std::string_view body = bytes.substr(0, bytes.size() - kChecksumBytes);
    uint32_t stored = 0;
    for (size_t i = 0; i < kChecksumBytes; ++i)
        stored |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[body.size() + i])) << (8 * i);
    if (stored != Crc32(body))
        return refuse("it is damaged: its checksum does not match (cut short or changed)");

    Cursor c(body.substr(kMagic.size() + 1));
    RunRecording r;
    std::string_view text;
    if (!c.Text(text)) return refuse("it is damaged: no game version");
    r.gameVersion = text;
    if (r.gameVersion != version)
        return refuse("it was recorded by Lumivale " + r.gameVersion + ", and this is " +
                      std::string(version) + ": its run would not play the same");
    auto damaged = [&](const char* what) { return refuse(std::string("it is damaged: ") + what); };
    uint8_t byte = 0;
    for (int i = 0; i < 8; ++i) {
        if (!c.Byte(byte)) return damaged("no seed");
        r.seed |= static_cast<uint64_t>(byte) << (8 * i);
    }
    uint64_t flags = 0, width = 0, height = 0;
    if (!c.Varint(flags) || flags > 7 || !c.Varint(width) || !c.Varint(height) || width == 0 ||
        height == 0 || width > 16384 || height > 16384)
        return damaged("its settings make no sense");
    r.device = flags & kDevice;
    r.daily = flags & kDaily;
    r.playAgain = flags & kPlayAgain;
    r.screenWidth = static_cast<int>(width);
    r.screenHeight = static_cast<int>(height);
    if (!c.Double(r.time) || !c.Double(r.unscaledTime) || !c.Double(r.physicsBacklog))
        return damaged("its clocks make no sense");
    if (!c.Text(text)) return damaged("its save record is cut");
    r.save = text;
    uint64_t frames = 0, runNumber = 0, cape = 0;
    if (!c.Varint(frames) || frames > kMaxFrames || !c.Bounded(r.runStart, -1, 1ll << 40) ||
        r.runStart >= static_cast<int64_t>(frames) || !c.Varint(runNumber) || runNumber == 0 ||
        runNumber > (1u << 30) || !c.Bounded(r.score, INT32_MIN, INT32_MAX) ||
        !c.Bounded(r.stars, INT32_MIN, INT32_MAX) || !c.Bounded(r.money, INT32_MIN, INT32_MAX) ||
        !c.Varint(cape) || cape > 5 || !c.Byte(byte) || byte > 1)
        return damaged("its result makes no sense");
    r.frames = static_cast<int64_t>(frames);
    r.runNumber = static_cast<int>(runNumber);
    r.cape = static_cast<int>(cape);
    r.revived = byte;
    // There is at most one point per stride, plus the one at the start: 600 frames at stride 20
    // allow 600 / 20 + 1 = 31.
    uint64_t stride = 0, samples = 0;
    // Each point takes two bytes at least: a count the bytes cannot hold is damage, and no
    // room is taken for points that are not there.
    if (!c.Varint(stride) || stride == 0 || stride > 100000 || !c.Varint(samples) ||
        samples > frames / stride + 1 || samples > c.left() / kLeastGhostSampleBytes)
        return damaged("its ghost is cut");
    r.ghostStride = static_cast<int>(stride);
    r.ghost.reserve(samples);
    GhostSample at;
    for (uint64_t i = 0; i < samples; ++i) {
        int64_t dx = 0, dy = 0;
        if (!c.Signed(dx) || !c.Signed(dy)) return damaged("its ghost is cut");
        // No step between two points of the world is longer than the world is wide; a longer
        // one would overflow the sum below.
        constexpr int64_t kLongestStep = int64_t{1} << 32;
        if (dx < -kLongestStep || dx > kLongestStep || dy < -kLongestStep || dy > kLongestStep)
            return damaged("its ghost leaves the world");
        const int64_t x = at.x + dx, y = at.y + dy;
        // Checked while the sums are still 64 bits wide, as the casts below would turn a value out
        // of range into another position.
        if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX)
            return damaged("its ghost leaves the world");
        at = {static_cast<int32_t>(x), static_cast<int32_t>(y)};
        r.ghost.push_back(at);
    }
    uint64_t events = 0;
    if (!c.Varint(events) || !c.Text(text)) return damaged("its input is cut");
    r.eventCount = static_cast<int64_t>(events);
    r.events = text;
    if (!c.atEnd()) return damaged("bytes follow its end");

    // Every event is read once here, so a replay never stops halfway on a broken one.
    InputEventReader reader(r.events);
    engine::InputFrame input;
    float frameTime = 0;
    // From event to event, not frame by frame: a long quiet stretch costs nothing here.
    for (int64_t f = 0; f < r.frames && !reader.done(); f = std::max(f + 1, reader.upcoming()))
        if (!reader.Frame(f, input, frameTime, [](const RecordedCall&) {}))
            return damaged("its input does not read back");
    // An event past the last frame is still pending when the loop ends: with 100 frames, numbered
    // 0 to 99, one at frame 100 is refused here.
    if (!reader.done()) return damaged("its input goes on past its last frame");
    return {std::move(r), {}};
}

}  // namespace game
