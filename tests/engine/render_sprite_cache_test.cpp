/*
 * Checks the bookkeeping of a cache that turns a sprite and a pixel size into a texture handle,
 * using a backend that creates textures without drawing them. Each test builds its own cache,
 * calls Get with chosen sprites and sizes, then compares the returned handles and the counters in
 * stats(). Where a texture should have been destroyed or kept, the backend is asked whether it is
 * still live.
 */
#include <gtest/gtest.h>

#include "engine/render/null_render_backend.h"
#include "engine/render/sprite_cache.h"

namespace {

using engine::NullRenderBackend;
using engine::Sprite;
using engine::SpriteCache;
using engine::TextureId;

const char* const kBox = R"(<svg viewBox="0 0 100 100"><rect width="100" height="100"/></svg>)";

// Bookkeeping only: the null backend gets no rasterisation, so these run without SDL.
class RenderSpriteCacheTest : public testing::Test {
  protected:
    NullRenderBackend backend;
    Sprite box{"box", kBox, {1, 1}};
    // Has the same markup and size as box, so a cache that matched on the drawing alone would hand
    // both sprites one texture.
    Sprite other{"other", kBox, {1, 1}};
};

TEST_F(RenderSpriteCacheTest, SameSizeIsOneMissThenHits) {
    SpriteCache cache;
    TextureId first = cache.Get(backend, box, 64, 64);
    TextureId again = cache.Get(backend, box, 64, 64);
    EXPECT_NE(first, 0u);
    EXPECT_EQ(again, first);
    EXPECT_EQ(cache.stats().misses, 1);
    EXPECT_EQ(cache.stats().hits, 1);
    EXPECT_EQ(cache.stats().entries, 1);
    // A texture is counted at four bytes a pixel, here 16384 bytes.
    EXPECT_EQ(cache.stats().bytes, 64 * 64 * 4);
    EXPECT_DOUBLE_EQ(cache.stats().HitRate(), 0.5);
}

TEST_F(RenderSpriteCacheTest, EachSizeAndEachSpriteIsItsOwnEntry) {
    SpriteCache cache;
    TextureId small = cache.Get(backend, box, 64, 64);
    TextureId wide = cache.Get(backend, box, 128, 64);
    TextureId tall = cache.Get(backend, box, 64, 128);
    TextureId otherSmall = cache.Get(backend, other, 64, 64);
    // The last argument asks for the mirrored copy, an entry of its own even though sprite and
    // size equal those of small.
    TextureId mirrored = cache.Get(backend, box, 64, 64, true);
    EXPECT_NE(small, mirrored);
    EXPECT_NE(small, wide);
    EXPECT_NE(wide, tall);
    EXPECT_NE(small, otherSmall);
    EXPECT_EQ(cache.stats().misses, 5);
    EXPECT_EQ(cache.stats().hits, 0);
    EXPECT_EQ(cache.stats().entries, 5);
    EXPECT_EQ(backend.liveTextures(), 5);
    // Looked up after the counters are checked, because this hit would raise hits to 1.
    EXPECT_EQ(cache.Get(backend, box, 128, 64), wide);
}

TEST_F(RenderSpriteCacheTest, SizesAreClampedSoZeroAndHugeStillGiveATexture) {
    SpriteCache cache;
    // Each side is raised to at least 1, so 0 by -3 lands on the same entry as 1 by 1.
    TextureId zero = cache.Get(backend, box, 0, -3);
    EXPECT_NE(zero, 0u);
    EXPECT_EQ(cache.Get(backend, box, 1, 1), zero);
    cache.Get(backend, box, 100000, 10);
    // The 1 by 1 texture takes 4 bytes; the wide one is cut to kMaxSide across and keeps its
    // height of 10.
    EXPECT_EQ(cache.stats().bytes, 4 + int64_t{SpriteCache::kMaxSide} * 10 * 4);
}

TEST_F(RenderSpriteCacheTest, ChangedDrawingAtTheSameAddressIsRasterisedAgain) {
    // What a new sprite allocated where a freed one lived looks like to the cache.
    SpriteCache cache;
    Sprite reused{"a", kBox, {1, 1}};
    TextureId before = cache.Get(backend, reused, 32, 32);
    // Address, name and size stay the same, so only a look at the markup itself can tell the cache
    // that its texture is stale.
    reused.svg = R"(<svg viewBox="0 0 100 100"><circle r="50"/></svg>)";
    TextureId after = cache.Get(backend, reused, 32, 32);
    EXPECT_NE(after, before);
    EXPECT_FALSE(backend.IsLive(before));
    // The second miss replaces the old entry instead of adding one beside it.
    EXPECT_EQ(cache.stats().misses, 2);
    EXPECT_EQ(cache.stats().entries, 1);
}

TEST_F(RenderSpriteCacheTest, EvictsLeastRecentlyUsedBeyondTheBudget) {
    // Room for two 32 x 32 textures.
    SpriteCache cache(2 * 32 * 32 * 4);
    // The budget is 8192 bytes and each texture takes 4096, so a third one must push another out.
    Sprite third{"third", kBox, {1, 1}};
    TextureId a = cache.Get(backend, box, 32, 32);
    TextureId b = cache.Get(backend, other, 32, 32);
    cache.Get(backend, box, 32, 32);  // box is now the more recent
    TextureId c = cache.Get(backend, third, 32, 32);
    EXPECT_EQ(cache.stats().evictions, 1);
    EXPECT_EQ(cache.stats().entries, 2);
    EXPECT_TRUE(backend.IsLive(a));
    EXPECT_FALSE(backend.IsLive(b));
    EXPECT_TRUE(backend.IsLive(c));
    EXPECT_LE(cache.stats().bytes, 2 * 32 * 32 * 4);
    // A single texture larger than the whole budget is still kept while it is drawn.
    TextureId huge = cache.Get(backend, box, 512, 512);
    // At 1048576 bytes this is far over budget: both older entries go, yet the texture just asked
    // for stays.
    EXPECT_TRUE(backend.IsLive(huge));
    EXPECT_EQ(cache.stats().entries, 1);
}

TEST_F(RenderSpriteCacheTest, ClearDestroysEveryTextureAndANewBackendStartsEmpty) {
    SpriteCache cache;
    cache.Get(backend, box, 16, 16);
    cache.Get(backend, other, 16, 16);
    cache.Clear();
    EXPECT_EQ(backend.liveTextures(), 0);
    EXPECT_EQ(cache.stats().entries, 0);
    EXPECT_EQ(cache.stats().bytes, 0);

    cache.Get(backend, box, 16, 16);
    NullRenderBackend replacement;
    // Sprite and size match the cached entry, but a handle from the first backend means nothing to
    // this one, so the lookup must miss.
    TextureId fresh = cache.Get(replacement, box, 16, 16);
    EXPECT_TRUE(replacement.IsLive(fresh));
    EXPECT_EQ(cache.stats().entries, 1);
    // Two misses before Clear, one after it and one on the replacement: Clear drops the textures
    // but not the miss count.
    EXPECT_EQ(cache.stats().misses, 4);
}

}  // namespace
