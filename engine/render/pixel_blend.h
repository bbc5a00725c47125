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

// The instructions a row is drawn with. Every path draws the same pixels; the widest the
// processor has is the one used, the others are there to check it against.
enum class PixelPath { kPlain, kSse2, kAvx2 };

// The widest path this processor and build can take (the web build: the plain one).
PixelPath WidestPixelPath();
// Whether this processor and build can take `path`.
bool CanTake(PixelPath path);

// Blends `count` pixels of `source` over `destination` (ARGB8888 or RGB888: blue in the
// lowest byte), the source tinted first. The arithmetic is SDL's own blended blit's, which
// differs between an untinted and a tinted source and between the two orders, so a picture
// drawn here is the one SDL draws; this one does four pixels at a time where SDL does one.
void BlendRow(uint32_t* destination, const uint32_t* source, int count, ByteTint tint,
              SourceOrder order, PixelPath path = WidestPixelPath());

// One pixel of the same, for checking the row against.
uint32_t BlendPixel(uint32_t destination, uint32_t source, ByteTint tint, SourceOrder order);

// Copies `count` opaque pixels, putting an ABGR8888 source's channels in the destination's
// order.
void CopyRow(uint32_t* destination, const uint32_t* source, int count, SourceOrder order,
             PixelPath path = WidestPixelPath());

// Blends a flat colour (straight, not premultiplied) over `count` pixels as SDL's blended fill
// does: each channel c x (255 - a) / 255 + colour x a / 255, rounded down. `keepsAlpha` is
// for a destination with alpha (ARGB8888), which gets a x 255 / 255 + its own weighed alike;
// without (RGB888) SDL writes 0 in the fourth byte, and so does this.
void BlendFillRow(uint32_t* destination, int count, ByteTint colour, bool keepsAlpha,
                  PixelPath path = WidestPixelPath());

// Multiplies each byte of `count` pixels by the light's byte in the same place, as
// (a x b + 255) / 256: within one of a x b / 255, and exact for 0 and 255.
void MultiplyRow(uint32_t* destination, const uint32_t* light, int count,
                 PixelPath path = WidestPixelPath());

}  // namespace engine
