#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/pixel_blend.h"

namespace {

using engine::ByteTint;
using engine::PixelPath;
using engine::SourceOrder;

// Every path this machine can take: each must draw what the plain one draws.
std::vector<PixelPath> Paths() {
    std::vector<PixelPath> paths;
    for (PixelPath p : {PixelPath::kPlain, PixelPath::kSse2, PixelPath::kAvx2})
        if (engine::CanTake(p)) paths.push_back(p);
    return paths;
}

std::string Name(PixelPath path) {
    switch (path) {
        case PixelPath::kPlain:
            return "plain";
        case PixelPath::kSse2:
            return "SSE2";
        case PixelPath::kAvx2:
            return "AVX2";
    }
    return "?";
}

struct Order {
    SourceOrder order;
    Uint32 format;
};
constexpr Order kOrders[] = {{SourceOrder::kArgb, SDL_PIXELFORMAT_ARGB8888},
                             {SourceOrder::kAbgr, SDL_PIXELFORMAT_ABGR8888}};

// Source and destination pixels covering alpha 0, 1, 254 and 255, channels at both ends,
// eight of each alpha in a row (so that the wide steps meet runs that are wholly clear or
// solid), and a count that leaves a tail after the steps.
std::vector<uint32_t> Sources() {
    std::vector<uint32_t> pixels;
    for (uint32_t alpha : {0u, 1u, 77u, 128u, 254u, 255u})
        for (uint32_t colour : {0x000000u, 0xffffffu, 0x80ff01u, 0x1234feu, 0xff0000u, 0x00ff00u,
                                0x0000ffu, 0x7f7f80u})
            pixels.push_back(alpha << 24 | colour);
    pixels.push_back(0x7fc0a0e0u);  // 49 pixels
    return pixels;
}

std::vector<uint32_t> Destinations(size_t count) {
    std::vector<uint32_t> pixels;
    const uint32_t palette[] = {0x00000000u, 0xffffffffu, 0xff336699u, 0x00fe0180u, 0xff7f7f7fu};
    for (size_t i = 0; i < count; ++i) pixels.push_back(palette[i % 5]);
    return pixels;
}

// The row drawn four or eight pixels at a time must be what SDL's own blit draws, tint for tint,
// in both source orders and on every path: the software renderer's sprites are blended either
// way in one picture.
TEST(PixelBlend, RowMatchesSdlsBlit) {
    const std::vector<uint32_t> source = Sources();
    const int count = static_cast<int>(source.size());
    for (PixelPath path : Paths())
        for (Order o : kOrders)
            for (ByteTint t :
                 {ByteTint{255, 255, 255, 255}, ByteTint{255, 255, 255, 128},
                  ByteTint{200, 100, 0, 255}, ByteTint{10, 250, 128, 3}, ByteTint{0, 0, 0, 0}}) {
                SCOPED_TRACE(Name(path) + " " + SDL_GetPixelFormatName(o.format) + " tint " +
                             std::to_string(t.r) + "," + std::to_string(t.g) + "," +
                             std::to_string(t.b) + "," + std::to_string(t.a));
                std::vector<uint32_t> drawn = Destinations(source.size());
                std::vector<uint32_t> sdl = drawn;
                engine::BlendRow(drawn.data(), source.data(), count, t, o.order, path);

                std::vector<uint32_t> sourceCopy = source;
                SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(sourceCopy.data(), count, 1,
                                                                       32, count * 4, o.format);
                SDL_Surface* onto = SDL_CreateRGBSurfaceWithFormatFrom(
                    sdl.data(), count, 1, 32, count * 4, SDL_PIXELFORMAT_RGB888);
                ASSERT_TRUE(from && onto) << SDL_GetError();
                SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_BLEND);
                SDL_SetSurfaceColorMod(from, t.r, t.g, t.b);
                SDL_SetSurfaceAlphaMod(from, t.a);
                ASSERT_EQ(SDL_BlitSurface(from, nullptr, onto, nullptr), 0) << SDL_GetError();
                SDL_FreeSurface(from);
                SDL_FreeSurface(onto);

                for (int i = 0; i < count; ++i)
                    EXPECT_EQ(drawn[i] & 0xffffff, sdl[i] & 0xffffff)
                        << "pixel " << i << " source " << std::hex << source[i] << " under "
                        << Destinations(source.size())[i];
            }
}

// The eight- and four-pixel steps and the one-pixel tail agree, nothing past the row is
// touched, and alpha comes out as SDL keeps it on a surface that has one.
TEST(PixelBlend, EveryPixelOfARowIsBlendedAlike) {
    const std::vector<uint32_t> source = Sources();
    for (PixelPath path : Paths())
        for (Order o : kOrders)
            for (ByteTint tint : {ByteTint{90, 255, 180, 200}, ByteTint{}})
                for (int count : {0, 1, 3, 4, 5, 8, 12, 13, 49}) {
                    SCOPED_TRACE(Name(path));
                    std::vector<uint32_t> drawn = Destinations(source.size());
                    const std::vector<uint32_t> before = drawn;
                    engine::BlendRow(drawn.data(), source.data(), count, tint, o.order, path);
                    for (int i = 0; i < static_cast<int>(source.size()); ++i) {
                        const uint32_t expected =
                            i < count ? engine::BlendPixel(before[i], source[i], tint, o.order)
                                      : before[i];
                        EXPECT_EQ(drawn[i], expected) << "count " << count << " pixel " << i;
                    }
                }
    // Half-transparent white tinted to alpha 200: 128 x 200 / 255 = 100 over opaque black.
    EXPECT_EQ(
        engine::BlendPixel(0xff000000u, 0x80ffffffu, {255, 255, 255, 200}, SourceOrder::kArgb) >>
            24,
        100u + (255 - 100) * 255 / 255);
}

// An opaque drawing is copied, an ABGR8888 one with red and blue put in the screen's order.
TEST(PixelBlend, CopyPutsChannelsInTheScreensOrder) {
    std::vector<uint32_t>
        source{0xff102030u, 0xffa0b0c0u, 0xff000001u, 0xffff0000u, 0xff0000ffu,
               0xff00ff00u, 0xff123456u, 0xfffedcbau, 0xff010203u, 0xff0a0b0cu,
               0xffffffffu, 0xff000000u, 0xff7f8081u};  // eight at a time, four, and a tail
    for (PixelPath path : Paths())
        for (Order o : kOrders) {
            SCOPED_TRACE(Name(path));
            std::vector<uint32_t> drawn(source.size(), 0);
            engine::CopyRow(drawn.data(), source.data(), static_cast<int>(source.size()), o.order,
                            path);
            for (size_t i = 0; i < source.size(); ++i) {
                SDL_Color c;
                SDL_PixelFormat* format = SDL_AllocFormat(o.format);
                SDL_GetRGB(source[i], format, &c.r, &c.g, &c.b);
                SDL_FreeFormat(format);
                EXPECT_EQ(drawn[i] & 0xffffff, Uint32(c.r) << 16 | Uint32(c.g) << 8 | c.b)
                    << SDL_GetPixelFormatName(o.format) << " pixel " << i;
            }
        }
}

// A blended fill comes out the same on every path, with and without a fourth byte, for
// colours at both ends of alpha.
TEST(PixelBlend, FillRowIsTheSameOnEveryPath) {
    const std::vector<uint32_t> under = Destinations(23);
    for (ByteTint colour :
         {ByteTint{0, 0, 0, 0}, ByteTint{255, 255, 255, 255}, ByteTint{10, 200, 99, 1},
          ByteTint{255, 128, 3, 254}, ByteTint{40, 50, 60, 128}})
        for (bool keepsAlpha : {false, true}) {
            std::vector<uint32_t> plain = under;
            engine::BlendFillRow(plain.data(), 23, colour, keepsAlpha, PixelPath::kPlain);
            for (PixelPath path : Paths()) {
                std::vector<uint32_t> drawn = under;
                engine::BlendFillRow(drawn.data(), 23, colour, keepsAlpha, path);
                EXPECT_EQ(drawn, plain) << Name(path) << " alpha " << int(colour.a);
            }
            // Clear leaves the colour under it; solid covers it.
            if (colour.a != 0 && colour.a != 255) continue;
            for (size_t i = 0; i < under.size(); ++i) {
                const uint32_t solid =
                    uint32_t{colour.r} << 16 | uint32_t{colour.g} << 8 | colour.b;
                EXPECT_EQ(plain[i] & 0xffffff, colour.a == 0 ? under[i] & 0xffffff : solid);
            }
        }
}

// The light multiplies every byte alike on every path: black and white light are exact, a
// half light halves, and the product is a x b / 255 give or take one.
TEST(PixelBlend, MultiplyRowWeighsEachByteByTheLight) {
    std::vector<uint32_t> screen;
    std::vector<uint32_t> light;
    for (uint32_t a : {0x00000000u, 0xffffffffu, 0xff80c0feu, 0x7f010203u})
        for (uint32_t b : {0xff000000u, 0xffffffffu, 0xff808080u, 0xff1f7fefu, 0xff336699u}) {
            screen.push_back(a);
            light.push_back(b);
        }
    screen.push_back(0xff204060u);
    light.push_back(0xffffffffu);  // 21 pixels: eight at a time and a tail
    for (PixelPath path : Paths())
        for (int count : {0, 7, 8, 21}) {
            SCOPED_TRACE(Name(path) + " count " + std::to_string(count));
            std::vector<uint32_t> lit = screen;
            engine::MultiplyRow(lit.data(), light.data(), count, path);
            for (size_t i = 0; i < screen.size(); ++i)
                for (int shift : {0, 8, 16, 24}) {
                    const int a = static_cast<int>(screen[i] >> shift & 255);
                    const int b = static_cast<int>(light[i] >> shift & 255);
                    const int got = static_cast<int>(lit[i] >> shift & 255);
                    if (static_cast<int>(i) >= count) {
                        EXPECT_EQ(got, a) << "pixel " << i << " past the row";
                        continue;
                    }
                    EXPECT_EQ(got, (a * b + 255) >> 8) << "pixel " << i << " byte " << shift / 8;
                    if (b == 0 || b == 255) {
                        EXPECT_EQ(got, b == 0 ? 0 : a);
                    }
                    EXPECT_NEAR(got, a * b / 255, 1);
                }
        }
}

}  // namespace
