/*
 * Draws rows of 32-bit pixels (blend, copy, flat fill, multiply) so that the path changes the
 * speed and not the result. A row goes first to the AVX2 code, if that path is asked for and
 * present, which returns how many pixels it did. Blend, copy and fill then take groups of four
 * with SSE2, and a plain loop ends the row. BlendPixel picks one of three scalar formulas by tint
 * and channel order, and WideBlend repeats those three on 16-bit lanes. A change to a formula has
 * to be made in the scalar code, in WideBlend and in the AVX2 file alike.
 */
#include "engine/render/pixel_blend.h"

#include <cstring>

#include "engine/render/pixel_blend_avx2.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {

// x / 255 rounded down, exact for every product of two bytes.
constexpr uint32_t Div255(uint32_t x) {
    // Adding 1 and x / 256 makes up for dividing by 256 instead of 255: 254 gives 255 >> 8 = 0,
    // 255 gives 256 >> 8 = 1, and 65025 gives 65280 >> 8 = 255. That largest sum still fits 16
    // bits, which the wide versions depend on.
    return (x + 1 + (x >> 8)) >> 8;
}

// Counts channels from the lowest byte: 0 is blue, 1 green, 2 red and 3 alpha in an ARGB8888
// pixel.
constexpr uint32_t Channel(uint32_t pixel, int c) {
    return pixel >> (8 * c) & 255;
}

// Red and blue change places: ABGR8888 read as ARGB8888.
constexpr uint32_t SwapRedBlue(uint32_t pixel) {
    return (pixel & 0xff00ff00u) | (pixel >> 16 & 255) | (pixel & 255) << 16;
}

bool Untinted(ByteTint tint) {
    return tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
}

// SDL's untinted ARGB8888 blit: a fully transparent pixel leaves the one under it, an opaque
// one replaces it, and between the two each channel is s x a / 256 + d x (255 - a) / 256,
// alpha included (its own weight 255).
uint32_t BlendUntintedArgb(uint32_t destination, uint32_t source) {
    const uint32_t alpha = source >> 24;
    // Both ends need their own return because a weight out of 256 loses a little: at alpha 255 a
    // channel of 255 would come out as 255 x 255 >> 8 = 254, and at alpha 0 the destination would
    // darken in the same way.
    if (alpha == 0) return destination;
    if (alpha == 255) return source;
    uint32_t out = 0;
    for (int c = 0; c < 4; ++c) {
        // At alpha 128, 200 over 100 gives 100 + 49 = 149. The two parts add up to 254 at most, so
        // no carry reaches the next channel.
        const uint32_t own = Channel(source, c) * (c == 3 ? 255 : alpha) >> 8;
        const uint32_t under = Channel(destination, c) * (255 - alpha) >> 8;
        out |= (own + under) << (8 * c);
    }
    return out;
}

// SDL's untinted ABGR8888 blit: d + (s - d) x a / 256 a colour channel, rounded down (the
// sum is taken modulo 256, which is exact), and alpha a + d x (255 - a) / 256.
uint32_t BlendUntintedAbgr(uint32_t destination, uint32_t source) {
    const uint32_t alpha = source >> 24;
    if (alpha == 0) return destination;
    source = SwapRedBlue(source);
    if (alpha == 255) return source | 0xff000000u;
    // The second term is at most 255 - alpha, so the sum stays within the top byte.
    uint32_t out = (alpha + (Channel(destination, 3) * (255 - alpha) >> 8)) << 24;
    for (int c = 0; c < 3; ++c) {
        const uint32_t d = Channel(destination, c);
        // The difference may be negative and wraps; bits 8 to 15 of the product are all that is
        // needed. For 50 over 200 at alpha 128, -19200 becomes 46336, the step is 181, and (200 +
        // 181) & 255 = 125, which is 200 - 75.
        const uint32_t step = ((Channel(source, c) - d) * alpha & 0xffffu) >> 8;
        out |= ((d + step) & 255) << (8 * c);
    }
    return out;
}

// SDL's tinted blit, either order once in ARGB8888's: the tint multiplies each channel,
// colour is then weighed by alpha, and what is under shows through by 255 - alpha, every
// division by 255 rounded down.
uint32_t BlendTinted(uint32_t destination, uint32_t source, ByteTint tint) {
    // Listed in Channel's order, so the source must already be in ARGB8888 order; BlendPixel swaps
    // it first.
    const uint32_t tints[4] = {tint.b, tint.g, tint.r, tint.a};
    uint32_t s[4];
    for (int c = 0; c < 4; ++c) s[c] = Div255(Channel(source, c) * tints[c]);
    // This is the alpha after the tint: a source alpha of 200 under a tint alpha of 128 weighs
    // 25600 / 255 = 100. No early return is needed here, because Div255 is exact at both ends:
    // alpha 0 gives the destination back and alpha 255 gives the tinted source.
    const uint32_t alpha = s[3];
    uint32_t out = 0;
    for (int c = 0; c < 4; ++c) {
        // Alpha itself is kept (alpha x 255 / 255).
        const uint32_t own = c == 3 ? alpha : Div255(s[c] * alpha);
        out |= (own + Div255((255 - alpha) * Channel(destination, c))) << (8 * c);
    }
    return out;
}

#if defined(__SSE2__)
// Four pixels at a time, each widened to 16 bits a channel: blue, green, red, alpha.
class WideBlend {
  public:
    WideBlend(ByteTint tint, SourceOrder order)
        : tints_(_mm_setr_epi16(tint.b, tint.g, tint.r, tint.a, tint.b, tint.g, tint.r, tint.a)),
          untinted_(Untinted(tint)),
          abgr_(order == SourceOrder::kAbgr) {}

    // Handles whole groups of four and leaves a remainder of up to three pixels untouched, so
    // BlendRow passes a multiple of four and draws the rest itself. Loads and stores are
    // unaligned, since a row may start at any pixel.
    void Row(uint32_t* destination, const uint32_t* source, int count) const {
        for (int i = 0; i + 4 <= count; i += 4) {
            const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
            // Most of a sprite is see-through or solid: four such pixels need no arithmetic.
            const __m128i alphas = _mm_and_si128(s, alphaBytes_);
            // This skip holds for a tinted source too, since a tint cannot raise an alpha of 0.
            // The solid shortcut below is for untinted sources only, as a tint would change the
            // pixels.
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphas, zero_)) == 0xffff) continue;
            if (untinted_ && _mm_movemask_epi8(_mm_cmpeq_epi32(alphas, alphaBytes_)) == 0xffff) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + i),
                                 abgr_ ? SwapRedBlue4(s) : s);
                continue;
            }
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(destination + i));
            // Pixels 0 and 1 are widened into one register and 2 and 3 into the other, and the
            // pack puts them back in that order. Two leaves every lane at 255 or less, so the
            // pack's saturation does not alter a value.
            const __m128i low =
                Two(Order(_mm_unpacklo_epi8(s, zero_)), _mm_unpacklo_epi8(d, zero_));
            const __m128i high =
                Two(Order(_mm_unpackhi_epi8(s, zero_)), _mm_unpackhi_epi8(d, zero_));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + i),
                             _mm_packus_epi16(low, high));
        }
    }

    static __m128i SwapRedBlue4(__m128i p) {
        const __m128i kept = _mm_set1_epi32(static_cast<int>(0xff00ff00u));
        const __m128i low = _mm_set1_epi32(0xff);
        return _mm_or_si128(_mm_and_si128(p, kept),
                            _mm_or_si128(_mm_and_si128(_mm_srli_epi32(p, 16), low),
                                         _mm_slli_epi32(_mm_and_si128(p, low), 16)));
    }

  private:
    // Works on widened pixels and has to run before Two, whose tints and alpha lane expect blue,
    // green, red, alpha.
    __m128i Order(__m128i s) const {
        if (!abgr_) return s;
        constexpr int kSwap = 0xc6;  // lanes 2, 1, 0, 3
        return _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, kSwap), kSwap);
    }
    // The sum can pass 32767, so the shifts must be the unsigned ones.
    static __m128i Div255(__m128i x) {
        const __m128i one = _mm_set1_epi16(1);
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
    }
    // Copies lane 3 of each pixel over all four of its lanes, so that one multiply or compare
    // serves the whole pixel.
    static __m128i Alpha(__m128i s) {
        return _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xff), 0xff);
    }
    // `colour` in the colour lanes, `alpha` in the alpha lane.
    __m128i Lanes(__m128i colour, __m128i alpha) const {
        return _mm_or_si128(_mm_andnot_si128(alphaLane_, colour), _mm_and_si128(alphaLane_, alpha));
    }
    // Where alpha is 255 the source, where 0 the destination, elsewhere `mixed`.
    __m128i Ends(__m128i alpha, __m128i s, __m128i d, __m128i mixed) const {
        const __m128i opaque = _mm_cmpeq_epi16(alpha, full_);
        const __m128i clear = _mm_cmpeq_epi16(alpha, zero_);
        const __m128i kept = _mm_or_si128(_mm_and_si128(opaque, s), _mm_and_si128(clear, d));
        return _mm_or_si128(kept, _mm_andnot_si128(_mm_or_si128(opaque, clear), mixed));
    }

    // Blends two widened pixels with the same three formulas as BlendUntintedArgb,
    // BlendUntintedAbgr and BlendTinted, in that order of branches. A lane cannot return early as
    // the scalar code does, so the untinted branches compute every pixel and let Ends replace the
    // clear and opaque ones.
    __m128i Two(__m128i s, __m128i d) const {
        const __m128i rest = _mm_sub_epi16(full_, Alpha(s));
        if (untinted_ && !abgr_) {
            const __m128i alpha = Alpha(s);
            // Colour lanes are weighed by alpha and the alpha lane by 255, as the scalar loop does
            // for c == 3.
            const __m128i mixed =
                _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s, Lanes(alpha, full_)), 8),
                              _mm_srli_epi16(_mm_mullo_epi16(d, rest), 8));
            return Ends(alpha, s, d, mixed);
        }
        if (untinted_) {
            const __m128i alpha = Alpha(s);
            // The colour step is taken modulo 2^16 and the sum modulo 256, as SDL's is.
            const __m128i step = _mm_srli_epi16(_mm_mullo_epi16(_mm_sub_epi16(s, d), alpha), 8);
            const __m128i colour = _mm_and_si128(_mm_add_epi16(d, step), full_);
            const __m128i kept = _mm_add_epi16(alpha, _mm_srli_epi16(_mm_mullo_epi16(d, rest), 8));
            // The colour formula leaves a meaningless value in the alpha lane, which Lanes
            // replaces with the separately computed alpha.
            return Ends(alpha, s, d, Lanes(colour, kept));
        }
        s = Div255(_mm_mullo_epi16(s, tints_));
        const __m128i alpha = Alpha(s);
        const __m128i own = Div255(_mm_mullo_epi16(s, Lanes(alpha, full_)));
        // The weight is taken from the alpha after the tint, so `rest`, made from the source's own
        // alpha, does not serve here.
        const __m128i under = Div255(_mm_mullo_epi16(_mm_sub_epi16(full_, alpha), d));
        return _mm_add_epi16(own, under);
    }

    const __m128i zero_ = _mm_setzero_si128();
    const __m128i full_ = _mm_set1_epi16(255);
    // Lanes 3 and 7 hold the alphas of the two widened pixels; -1 sets all 16 bits of a lane.
    const __m128i alphaLane_ = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
    const __m128i alphaBytes_ = _mm_set1_epi32(static_cast<int>(0xff000000u));
    __m128i tints_;
    bool untinted_;
    bool abgr_;
};
#endif

}  // namespace

// A white tint cannot simply go through BlendTinted, because the roundings differ: white over
// white at alpha 128 gives 127 + 126 = 253 a channel for ARGB8888, but 255 for ABGR8888 and by the
// tinted formula.
uint32_t BlendPixel(uint32_t destination, uint32_t source, ByteTint tint, SourceOrder order) {
    if (!Untinted(tint))
        return BlendTinted(destination, order == SourceOrder::kAbgr ? SwapRedBlue(source) : source,
                           tint);
    return order == SourceOrder::kAbgr ? BlendUntintedAbgr(destination, source)
                                       : BlendUntintedArgb(destination, source);
}

PixelPath WidestPixelPath() {
    // Worked out on the first call and kept, so using it as a default argument costs little per
    // row.
    static const PixelPath widest = avx2::HasAvx2()             ? PixelPath::kAvx2
                                    : CanTake(PixelPath::kSse2) ? PixelPath::kSse2
                                                                : PixelPath::kPlain;
    return widest;
}

// SSE2 is settled when the program is built, AVX2 by asking the processor at run time.
bool CanTake(PixelPath path) {
    switch (path) {
        case PixelPath::kPlain:
            return true;
        case PixelPath::kSse2:
#if defined(__SSE2__)
            return true;
#else
            return false;
#endif
        case PixelPath::kAvx2:
            return avx2::HasAvx2();
    }
    return false;
}

// Each stage starts at the pixel where the one before stopped. With 15 pixels on the AVX2 path,
// AVX2 does 8, SSE2 does 4 and the plain loop 3.
void BlendRow(uint32_t* destination, const uint32_t* source, int count, ByteTint tint,
              SourceOrder order, PixelPath path) {
    int i = 0;
    // Checked again here, so that asking for kAvx2 on a processor without it falls through to the
    // four-pixel code.
    if (path == PixelPath::kAvx2 && avx2::HasAvx2())
        i = avx2::BlendRow(destination, source, count, tint, order);
#if defined(__SSE2__)
    if (path != PixelPath::kPlain) {
        const int whole = (count - i) / 4 * 4;
        WideBlend(tint, order).Row(destination + i, source + i, whole);
        i += whole;
    }
#endif
    for (; i < count; ++i) destination[i] = BlendPixel(destination[i], source[i], tint, order);
}

void CopyRow(uint32_t* destination, const uint32_t* source, int count, SourceOrder order,
             PixelPath path) {
    if (order == SourceOrder::kArgb) {
        // The orders already agree, so the path does not matter. The rows must not overlap, and a
        // negative count would turn into a huge size.
        std::memcpy(destination, source, static_cast<size_t>(count) * 4);
        return;
    }
    int i = 0;
    if (path == PixelPath::kAvx2 && avx2::HasAvx2()) i = avx2::SwapRow(destination, source, count);
#if defined(__SSE2__)
    if (path != PixelPath::kPlain)
        for (; i + 4 <= count; i += 4)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + i),
                             WideBlend::SwapRedBlue4(
                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i))));
#endif
    for (; i < count; ++i) destination[i] = SwapRedBlue(source[i]);
}

void BlendFillRow(uint32_t* destination, int count, ByteTint colour, bool keepsAlpha,
                  PixelPath path) {
    const uint32_t a = colour.a;
    // Each weighed colour is at most a and each weighed destination channel at most 255 - a, so
    // their sums fit a byte. Colour 200 at alpha 128 over 100 gives 100 + 49 = 149.
    const uint32_t rest = 255 - a;
    // SDL weighs the colour by its alpha first, then the pixels under it by what is left.
    const uint32_t r = colour.r * a / 255;
    const uint32_t g = colour.g * a / 255;
    const uint32_t b = colour.b * a / 255;
    int i = 0;
    if (path == PixelPath::kAvx2 && avx2::HasAvx2()) {
        // Blue comes first to match the lanes of a widened pixel. The fourth value is a itself,
        // since a x 255 / 255 is a.
        const uint16_t add[4] = {static_cast<uint16_t>(b), static_cast<uint16_t>(g),
                                 static_cast<uint16_t>(r),
                                 static_cast<uint16_t>(keepsAlpha ? a : 0)};
        i = avx2::BlendFillRow(destination, count, static_cast<uint16_t>(rest), add,
                               keepsAlpha ? 0xffffffffu : 0x00ffffffu);
    }
#if defined(__SSE2__)
    if (path != PixelPath::kPlain) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i one = _mm_set1_epi16(1);
        const __m128i weight = _mm_set1_epi16(static_cast<short>(rest));
        const short top = static_cast<short>(keepsAlpha ? a : 0);
        const __m128i add = _mm_setr_epi16(static_cast<short>(b), static_cast<short>(g),
                                           static_cast<short>(r), top, static_cast<short>(b),
                                           static_cast<short>(g), static_cast<short>(r), top);
        // Without alpha the fourth byte comes out 0.
        const __m128i kept = _mm_set1_epi32(keepsAlpha ? -1 : 0x00ffffff);
        const auto blend = [&](__m128i d) {
            const __m128i x = _mm_mullo_epi16(d, weight);
            const __m128i under =
                _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
            return _mm_add_epi16(under, add);
        };
        for (; i + 4 <= count; i += 4) {
            auto* at = reinterpret_cast<__m128i*>(destination + i);
            const __m128i d = _mm_loadu_si128(at);
            const __m128i out = _mm_packus_epi16(blend(_mm_unpacklo_epi8(d, zero)),
                                                 blend(_mm_unpackhi_epi8(d, zero)));
            // The mask is applied after packing because the fourth lane still holds the
            // destination's weighed byte, which must not survive when there is no alpha.
            _mm_storeu_si128(at, _mm_and_si128(out, kept));
        }
    }
#endif
    for (; i < count; ++i) {
        const uint32_t d = destination[i];
        const uint32_t out = (Div255(rest * Channel(d, 2)) + r) << 16 |
                             (Div255(rest * Channel(d, 1)) + g) << 8 |
                             (Div255(rest * Channel(d, 0)) + b);
        // Without alpha the top byte of `out` was never set, so it is 0 as in the wide paths.
        destination[i] = keepsAlpha ? out | (Div255(rest * Channel(d, 3)) + a) << 24 : out;
    }
}

// Has no SSE2 stage of its own: kSse2 and kPlain run the same byte loop. The fourth byte is
// multiplied like the others, so a light with 255 there leaves it alone: 255 x b + 255 shifted
// down by 8 is b again.
void MultiplyRow(uint32_t* destination, const uint32_t* light, int count, PixelPath path) {
    int i = 0;
    if (path == PixelPath::kAvx2 && avx2::HasAvx2())
        i = avx2::MultiplyRow(destination, light, count);
    auto* bytes = reinterpret_cast<uint8_t*>(destination + i);
    const auto* by = reinterpret_cast<const uint8_t*>(light + i);
    const size_t rest = static_cast<size_t>(count - i) * 4;
    // The compiler turns this loop into wide multiplies of its own.
    for (size_t b = 0; b < rest; ++b)
        bytes[b] = static_cast<uint8_t>((static_cast<unsigned>(bytes[b]) * by[b] + 255) >> 8);
}

}  // namespace engine
