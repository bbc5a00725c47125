/*
 * Does the whole groups of eight pixels in a row and returns their number, leaving up to seven to
 * the caller. The public functions at the end are unmarked and only forward to marked ones with
 * internal linkage. BlendRows fills a Blend with constants, then loads, widens, reorders, blends
 * through Two and packs each group; the other rows follow the same load, widen, compute and pack
 * pattern. In a build without this path, HasAvx2 is false and every row function returns 0, so the
 * caller draws the whole row.
 */
#include "engine/render/pixel_blend_avx2.h"

// The same arithmetic as the four-pixel rows in pixel_blend.cpp, on 256-bit registers. AVX2
// widens and packs within each 128-bit half, so pixels 0, 1, 4, 5 and 2, 3, 6, 7 travel
// together and come back in their places. Only this file's functions use AVX2, each marked
// for it, so nothing built here can stand in for code the rest of the program shares.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(__EMSCRIPTEN__)
#define LUMIVALE_HAS_AVX2_PATH 1
#include <immintrin.h>
#endif

namespace engine::avx2 {

#if defined(LUMIVALE_HAS_AVX2_PATH)
// A new helper that uses these intrinsics needs this mark too: in a build for plain x86-64 the
// compiler refuses to inline them into an unmarked function.
#define AVX2 __attribute__((target("avx2")))
namespace {

// The constants and choices one row needs, passed to the helpers by reference. Nothing has a
// default, so BlendRows must set every field before the first use.
struct Blend {
    __m256i zero;
    __m256i full;       // 255 in every 16-bit lane
    __m256i alphaLane;  // all ones in each pixel's alpha lane
    __m256i alphaBytes;
    __m256i tints;
    bool untinted;
    bool abgr;
};

// Unaligned, like Store, because a row need not start on a 32-byte boundary.
AVX2 __m256i Load(const uint32_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

AVX2 void Store(uint32_t* p, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

AVX2 __m256i SwapRedBlue8(__m256i p) {
    // The byte shuffle picks only within its own 128-bit half, so the same sixteen indices are
    // given twice. In each pixel byte 0 takes byte 2, byte 2 takes byte 0, and green and alpha
    // stay.
    const __m256i swap = _mm256_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15,  //
                                          2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
    return _mm256_shuffle_epi8(p, swap);
}

AVX2 __m256i Div255(__m256i x) {
    const __m256i one = _mm256_set1_epi16(1);
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(x, one), _mm256_srli_epi16(x, 8)),
                             8);
}

// Spreads each pixel's alpha over its four lanes. The shuffles act on both halves alike, so this
// serves four pixels.
AVX2 __m256i Alpha(__m256i s) {
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xff), 0xff);
}

AVX2 __m256i Order(const Blend& b, __m256i s) {
    if (!b.abgr) return s;
    constexpr int kSwap = 0xc6;  // lanes 2, 1, 0, 3
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, kSwap), kSwap);
}

// Takes the alpha lane from `alpha` and the other three from `colour`.
AVX2 __m256i Lanes(const Blend& b, __m256i colour, __m256i alpha) {
    return _mm256_or_si256(_mm256_andnot_si256(b.alphaLane, colour),
                           _mm256_and_si256(b.alphaLane, alpha));
}

// Chooses per pixel, since `alpha` holds the same value in all four lanes: the source where it is
// 255, the destination where it is 0, `mixed` elsewhere. Without it an opaque 255 would come out
// as 255 x 255 >> 8 = 254.
AVX2 __m256i Ends(const Blend& b, __m256i alpha, __m256i s, __m256i d, __m256i mixed) {
    const __m256i opaque = _mm256_cmpeq_epi16(alpha, b.full);
    const __m256i clear = _mm256_cmpeq_epi16(alpha, b.zero);
    const __m256i kept = _mm256_or_si256(_mm256_and_si256(opaque, s), _mm256_and_si256(clear, d));
    return _mm256_or_si256(kept, _mm256_andnot_si256(_mm256_or_si256(opaque, clear), mixed));
}

// Blends four widened pixels, two in each half. `s` must already be in blue, green, red, alpha
// order, and every result lane is at most 255.
AVX2 __m256i Two(const Blend& b, __m256i s, __m256i d) {
    const __m256i rest = _mm256_sub_epi16(b.full, Alpha(s));
    if (b.untinted && !b.abgr) {
        const __m256i alpha = Alpha(s);
        const __m256i mixed =
            _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(s, Lanes(b, alpha, b.full)), 8),
                             _mm256_srli_epi16(_mm256_mullo_epi16(d, rest), 8));
        return Ends(b, alpha, s, d, mixed);
    }
    if (b.untinted) {
        const __m256i alpha = Alpha(s);
        // A negative difference wraps modulo 2^16 and the mask below brings the sum back: for 10
        // over 20 at alpha 64, -640 becomes 64896, the step is 253, and (20 + 253) & 255 = 17, the
        // rounded-down 17.5.
        const __m256i step =
            _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(s, d), alpha), 8);
        const __m256i colour = _mm256_and_si256(_mm256_add_epi16(d, step), b.full);
        const __m256i kept =
            _mm256_add_epi16(alpha, _mm256_srli_epi16(_mm256_mullo_epi16(d, rest), 8));
        return Ends(b, alpha, s, d, Lanes(b, colour, kept));
    }
    // The tint comes first, so the alpha read next is the tinted one and weighs both source and
    // destination. The exact division makes Ends unnecessary here.
    s = Div255(_mm256_mullo_epi16(s, b.tints));
    const __m256i alpha = Alpha(s);
    const __m256i own = Div255(_mm256_mullo_epi16(s, Lanes(b, alpha, b.full)));
    const __m256i under = Div255(_mm256_mullo_epi16(_mm256_sub_epi16(b.full, alpha), d));
    return _mm256_add_epi16(own, under);
}

AVX2 int BlendRows(uint32_t* destination, const uint32_t* source, int count, ByteTint tint,
                   SourceOrder order) {
    Blend b;
    b.zero = _mm256_setzero_si256();
    b.full = _mm256_set1_epi16(255);
    // The top 16 bits of each 64-bit group are one widened pixel's alpha lane.
    b.alphaLane = _mm256_set1_epi64x(static_cast<long long>(0xffff000000000000ull));
    b.alphaBytes = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    // Blue sits in the lowest 16 bits and alpha in the highest, matching a widened pixel after
    // Order.
    b.tints = _mm256_set1_epi64x(static_cast<long long>(
        uint64_t{tint.a} << 48 | uint64_t{tint.r} << 32 | uint64_t{tint.g} << 16 | tint.b));
    b.untinted = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
    b.abgr = order == SourceOrder::kAbgr;
    // Rounds down to a multiple of eight: 20 pixels give 16, and fewer than eight give 0.
    const int whole = count / 8 * 8;
    for (int i = 0; i < whole; i += 8) {
        const __m256i s = Load(source + i);
        // Most of a sprite is see-through or solid: eight such pixels need no arithmetic.
        const __m256i alphas = _mm256_and_si256(s, b.alphaBytes);
        // The mask has one bit for each of 32 bytes, so "all equal" fills the int and reads as -1,
        // not 0xffff as with four pixels.
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alphas, b.zero)) == -1) continue;
        if (b.untinted && _mm256_movemask_epi8(_mm256_cmpeq_epi32(alphas, b.alphaBytes)) == -1) {
            Store(destination + i, b.abgr ? SwapRedBlue8(s) : s);
            continue;
        }
        const __m256i d = Load(destination + i);
        const __m256i low =
            Two(b, Order(b, _mm256_unpacklo_epi8(s, b.zero)), _mm256_unpacklo_epi8(d, b.zero));
        const __m256i high =
            Two(b, Order(b, _mm256_unpackhi_epi8(s, b.zero)), _mm256_unpackhi_epi8(d, b.zero));
        Store(destination + i, _mm256_packus_epi16(low, high));
    }
    return whole;
}

AVX2 int SwapRows(uint32_t* destination, const uint32_t* source, int count) {
    const int whole = count / 8 * 8;
    for (int i = 0; i < whole; i += 8) Store(destination + i, SwapRedBlue8(Load(source + i)));
    return whole;
}

// a x b / 256 rounded up, in each 16-bit lane.
AVX2 __m256i Times(__m256i a, __m256i b) {
    // 255 x 255 + 255 is 65280, so the sum does not overflow its lane. For example 100 x 200 gives
    // 20255 >> 8 = 79.
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(a, b), _mm256_set1_epi16(255)), 8);
}

AVX2 int MultiplyRows(uint32_t* destination, const uint32_t* light, int count) {
    const __m256i zero = _mm256_setzero_si256();
    const int whole = count / 8 * 8;
    for (int i = 0; i < whole; i += 8) {
        const __m256i d = Load(destination + i);
        const __m256i l = Load(light + i);
        const __m256i low = Times(_mm256_unpacklo_epi8(d, zero), _mm256_unpacklo_epi8(l, zero));
        const __m256i high = Times(_mm256_unpackhi_epi8(d, zero), _mm256_unpackhi_epi8(l, zero));
        Store(destination + i, _mm256_packus_epi16(low, high));
    }
    return whole;
}

// `weight` and each `add` must together stay within 255, as they do when they are 255 - a and a
// colour already weighed by a; the pack would clamp anything larger.
AVX2 int FillRows(uint32_t* destination, int count, uint16_t weight, const uint16_t add[4],
                  uint32_t kept) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i weights = _mm256_set1_epi16(static_cast<short>(weight));
    const __m256i adds = _mm256_set1_epi64x(static_cast<long long>(
        uint64_t{add[3]} << 48 | uint64_t{add[2]} << 32 | uint64_t{add[1]} << 16 | add[0]));
    const __m256i mask = _mm256_set1_epi32(static_cast<int>(kept));
    const int whole = count / 8 * 8;
    for (int i = 0; i < whole; i += 8) {
        const __m256i d = Load(destination + i);
        const __m256i low = _mm256_add_epi16(
            Div255(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), weights)), adds);
        const __m256i high = _mm256_add_epi16(
            Div255(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), weights)), adds);
        // Masking comes last, so 0x00ffffff clears the fourth byte whatever the blend left there.
        Store(destination + i, _mm256_and_si256(_mm256_packus_epi16(low, high), mask));
    }
    return whole;
}

}  // namespace

int BlendFillRow(uint32_t* destination, int count, uint16_t weight, const uint16_t add[4],
                 uint32_t kept) {
    return FillRows(destination, count, weight, add, kept);
}

bool HasAvx2() {
    // The processor is asked once and the answer kept, as the row functions check it on every
    // call.
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// Must not be reached unless HasAvx2() is true: on a processor without AVX2 the marked code stops
// the program with an illegal instruction. The same holds for the other three row functions.
int BlendRow(uint32_t* destination, const uint32_t* source, int count, ByteTint tint,
             SourceOrder order) {
    return BlendRows(destination, source, count, tint, order);
}

int SwapRow(uint32_t* destination, const uint32_t* source, int count) {
    return SwapRows(destination, source, count);
}

int MultiplyRow(uint32_t* destination, const uint32_t* light, int count) {
    return MultiplyRows(destination, light, count);
}

#else

bool HasAvx2() {
    return false;
}
int BlendRow(uint32_t*, const uint32_t*, int, ByteTint, SourceOrder) {
    return 0;
}
int SwapRow(uint32_t*, const uint32_t*, int) {
    return 0;
}
int MultiplyRow(uint32_t*, const uint32_t*, int) {
    return 0;
}
int BlendFillRow(uint32_t*, int, uint16_t, const uint16_t[4], uint32_t) {
    return 0;
}

#endif

}  // namespace engine::avx2
