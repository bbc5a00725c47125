#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/pixel_blend.h"

namespace {

using engine::ByteTint;
using engine::SourceOrder;

struct Order {
    SourceOrder order;
    Uint32 format;
};
constexpr Order kOrders[] = {{SourceOrder::kArgb, SDL_PIXELFORMAT_ARGB8888},
                             {SourceOrder::kAbgr, SDL_PIXELFORMAT_ABGR8888}};

// Source and destination pixels covering alpha 0, 1, 254 and 255, channels at both ends,
// and a count that leaves a tail after the four-pixel steps.
std::vector<uint32_t> Sources() {
    std::vector<uint32_t> pixels;
    for (uint32_t alpha : {0u, 1u, 77u, 128u, 254u, 255u})
        for (uint32_t colour : {0x000000u, 0xffffffu, 0x80ff01u, 0x1234feu})
            pixels.push_back(alpha << 24 | colour);
    pixels.push_back(0x7fc0a0e0u);  // 25 pixels
    return pixels;
}

std::vector<uint32_t> Destinations(size_t count) {
    std::vector<uint32_t> pixels;
    const uint32_t palette[] = {0x00000000u, 0xffffffffu, 0xff336699u, 0x00fe0180u, 0xff7f7f7fu};
    for (size_t i = 0; i < count; ++i) pixels.push_back(palette[i % 5]);
    return pixels;
}

// The row drawn four pixels at a time must be what SDL's own blit draws, tint for tint and in
// both source orders: the software renderer's sprites are blended either way in one picture.
TEST(PixelBlend, RowMatchesSdlsBlit) {
    const std::vector<uint32_t> source = Sources();
    const int count = static_cast<int>(source.size());
    for (Order o : kOrders)
        for (ByteTint t :
             {ByteTint{255, 255, 255, 255}, ByteTint{255, 255, 255, 128},
              ByteTint{200, 100, 0, 255}, ByteTint{10, 250, 128, 3}, ByteTint{0, 0, 0, 0}}) {
            SCOPED_TRACE(std::string(SDL_GetPixelFormatName(o.format)) + " tint " +
                         std::to_string(t.r) + "," + std::to_string(t.g) + "," +
                         std::to_string(t.b) + "," + std::to_string(t.a));
            std::vector<uint32_t> drawn = Destinations(source.size());
            std::vector<uint32_t> sdl = drawn;
            engine::BlendRow(drawn.data(), source.data(), count, t, o.order);

            std::vector<uint32_t> sourceCopy = source;
            SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(sourceCopy.data(), count, 1, 32,
                                                                   count * 4, o.format);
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

// The four-pixel steps and the one-pixel tail agree, nothing past the row is touched, and
// alpha comes out as SDL keeps it on a surface that has one.
TEST(PixelBlend, EveryPixelOfARowIsBlendedAlike) {
    const std::vector<uint32_t> source = Sources();
    for (Order o : kOrders)
        for (ByteTint tint : {ByteTint{90, 255, 180, 200}, ByteTint{}})
            for (int count : {0, 1, 3, 4, 5, 8, 25}) {
                std::vector<uint32_t> drawn = Destinations(source.size());
                const std::vector<uint32_t> before = drawn;
                engine::BlendRow(drawn.data(), source.data(), count, tint, o.order);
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
    const std::vector<uint32_t> source{0xff102030u, 0xffa0b0c0u, 0xff000001u, 0xffff0000u,
                                       0xff0000ffu};  // four at a time and a tail
    for (Order o : kOrders) {
        std::vector<uint32_t> drawn(source.size(), 0);
        engine::CopyRow(drawn.data(), source.data(), static_cast<int>(source.size()), o.order);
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

}  // namespace
