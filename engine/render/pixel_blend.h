#pragma once

#include <cstdint>

namespace engine {

// A tint as the software renderer applies it: each channel 0..255.
struct ByteTint {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;
};

// How a 32-bit source pixel holds its channels: SDL's ARGB8888 (blue in the lowest byte) or
// ABGR8888 (red there, what a PNG loads as). Alpha is in the highest byte of both.
enum class SourceOrder { kArgb, kAbgr };

// Blends `count` pixels of `source` over `destination` (ARGB8888 or RGB888: blue in the
// lowest byte), the source tinted first. The arithmetic is SDL's own blended blit's, which
// differs between an untinted and a tinted source and between the two orders, so a picture
// drawn here is the one SDL draws; this one does four pixels at a time where SDL does one.
void BlendRow(uint32_t* destination, const uint32_t* source, int count, ByteTint tint,
              SourceOrder order);

// One pixel of the same, for checking the row against.
uint32_t BlendPixel(uint32_t destination, uint32_t source, ByteTint tint, SourceOrder order);

// Copies `count` opaque pixels, putting an ABGR8888 source's channels in the destination's
// order.
void CopyRow(uint32_t* destination, const uint32_t* source, int count, SourceOrder order);

}  // namespace engine
