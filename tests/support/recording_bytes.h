#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/replay/run_recording.h"

namespace test_support {

inline std::string Varint(uint64_t value) {
    std::string out;
    for (; value >= 0x80; value >>= 7) out.push_back(static_cast<char>((value & 0x7F) | 0x80));
    out.push_back(static_cast<char>(value));
    return out;
}

// A recording of this game's version whose checksum fits but whose ghost is `ghost` (its
// count, then its steps): what a forged or fuzzed file can hold.
inline std::string RecordingWithGhost(std::string_view ghost) {
    game::RunRecording r;
    r.gameVersion = std::string(game::GameVersion());
    r.screenWidth = 1080;
    r.screenHeight = 1920;
    r.frames = int64_t{1} << 40;
    r.runStart = 0;
    r.ghostStride = 1;
    std::string bytes = game::EncodeRecording(r);
    // The stride, an empty ghost, no events and an empty stream, then the checksum.
    std::string body = bytes.substr(0, bytes.size() - 7);
    body.append(ghost);
    body.append(2, '\0');
    const uint32_t crc = game::Crc32(body);
    for (int i = 0; i < 4; ++i) body.push_back(static_cast<char>((crc >> (8 * i)) & 0xFF));
    return body;
}

// The file that aborted every start: room asked for 2^40 ghost points that are not there.
inline std::string RecordingWithAnEndlessGhost() {
    return RecordingWithGhost(Varint(uint64_t{1} << 40));
}

}  // namespace test_support
