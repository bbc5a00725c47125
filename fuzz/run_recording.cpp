// Feeds arbitrary bytes to the run recording reader, both as they come and with a checksum
// that fits them (or the checksum would turn nearly every input away at the door), and
// checks what a good read promises: a recording that writes and reads back the same, whose
// input plays through to its last frame.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/replay/run_recording.h"

namespace {

void Check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "run recording invariant broken: %s\n", what);
    std::abort();
}

void Read(std::string_view bytes) {
    game::RecordingReading reading = game::DecodeRecording(bytes, game::GameVersion());
    Check(reading.recording.has_value() != !reading.error.empty(),
          "either a recording or a reason");
    if (!reading.recording) return;
    const std::string written = game::EncodeRecording(*reading.recording);
    game::RecordingReading again = game::DecodeRecording(written, game::GameVersion());
    Check(again.recording.has_value(), "a read recording writes and reads again");
    Check(game::EncodeRecording(*again.recording) == written, "and reads back the same");
    game::InputEventReader reader(again.recording->events);
    engine::InputFrame input;
    float frameTime = 0;
    for (int64_t f = 0; f < again.recording->frames && !reader.done(); ++f)
        Check(reader.Frame(f, input, frameTime, [](const game::RecordedCall&) {}),
              "its input plays through");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Read(bytes);
    std::string sealed = "LUMIRUN\x01";
    sealed.append(bytes);
    const uint32_t crc = game::Crc32(sealed);
    for (int i = 0; i < 4; ++i) sealed.push_back(static_cast<char>((crc >> (8 * i)) & 0xFF));
    Read(sealed);
    return 0;
}
