#pragma once

#include <cstdint>

#include "engine/render/pixel_blend.h"

// The rows of pixel_blend.h eight pixels at a time, for processors with AVX2. Each does the
// whole multiples of eight and returns how many pixels it did; the caller finishes the row.
// Only call them where HasAvx2() says so: the rest of the program is built for any x86-64.
namespace engine::avx2 {

bool HasAvx2();
int BlendRow(uint32_t* destination, const uint32_t* source, int count, ByteTint tint,
             SourceOrder order);
int SwapRow(uint32_t* destination, const uint32_t* source, int count);
int MultiplyRow(uint32_t* destination, const uint32_t* light, int count);
// `weight` is 255 - alpha; `add` the colour already weighed by alpha, blue first, and in the
// fourth lane what the fourth byte gets added; `kept` masks the result.
int BlendFillRow(uint32_t* destination, int count, uint16_t weight, const uint16_t add[4],
                 uint32_t kept);

}  // namespace engine::avx2
