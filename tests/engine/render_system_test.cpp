/*
 * Drives the renderer from scene objects to draw calls and checks what a recording backend
 * received, not pixels. The fixture builds a scene with one camera, gives the render system a null
 * backend and keeps a plain pointer to it; tests add sprites, run Frame() and read the draws, the
 * frame's counts and the cache's statistics. Frame() only draws, so tests that depend on emission,
 * animation or removal tick the scene as well. The camera's mapping and selection are tested
 * without a renderer, and the last test counts allocations over steady frames.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"

#include "engine/standard_systems.h"
#include "tests/support/malloc_counter.h"

namespace {

using engine::Camera;
using engine::GameObject;
using engine::Light;
using engine::NullRenderBackend;
using engine::RenderSystem;
using engine::Scene;
using engine::SpriteRef;
using engine::SpriteRenderer;
using engine::Vec2;
using engine::Vec3;

// Half the width is 270 pixels, or 2.8125 world units at 96 a unit, so a sprite at x = 40 is far
// outside the view.
constexpr int kWidth = 540;
constexpr int kHeight = 960;
// orthographicSize 5 on a 960-pixel screen: 96 pixels a world unit.
constexpr float kPpu = 96;

// Makes a new Sprite on each call, so boxes of equal size and markup still get separate textures.
// Order() relies on that to tell them apart.
SpriteRef Box(const std::string& name, float w = 1, float h = 1) {
    return std::make_shared<const engine::Sprite>(engine::Sprite{name, "<svg/>", {w, h}});
}

// A scene with a camera at the origin drawn by a recording null backend.
class RenderSystemTest : public testing::Test {
  protected:
    RenderSystemTest() {
        camera = &scene.Create("camera").AddComponent<Camera>();
        system = &scene.System<RenderSystem>();
        auto owned = std::make_unique<NullRenderBackend>(kWidth, kHeight);
        // Taken before the move gives ownership to the render system. It stays valid only until
        // another backend is set.
        backend = owned.get();
        // Without recording there would be no draws() for the tests to read.
        backend->SetRecording(true);
        system->SetBackend(std::move(owned));
    }
    // Gives the object and its sprite the same name, so the names returned by Order() identify the
    // renderers. The z of the position sets the depth.
    SpriteRenderer& Add(const std::string& name, Vec3 position, int order = 0) {
        GameObject& o = scene.Create(name);
        o.transform().SetPosition(position);
        auto& r = o.AddComponent<SpriteRenderer>(Box(name));
        r.sortingOrder = order;
        return r;
    }
    // Draws the scene as it stands, with no tick. The background is read through the fixture's
    // pointer even when the camera is disabled, so the camera object must still exist.
    void Frame() {
        backend->BeginFrame(camera->background);
        system->RenderWorld();
        backend->EndFrame();
    }
    // The sprite names in draw order, found back through the cache's textures.
    std::vector<std::string> Order(const std::vector<SpriteRenderer*>& renderers) {
        std::vector<std::string> names;
        for (const auto& draw : backend->draws())
            for (SpriteRenderer* r : renderers) {
                const engine::Sprite& s = *r->sprite;
                // Repeats the pixel size of an unscaled sprite: 1 unit gives 96 pixels. A scaled
                // or mirrored renderer would be looked up under the wrong size and not be found.
                int w = static_cast<int>(s.size.x * kPpu);
                int h = static_cast<int>(s.size.y * kPpu);
                // Asking for a cached size returns the handle that was drawn, so equal handles
                // name the sprite. Draws that match no listed renderer are left out. The lookups
                // count as hits or misses, so statistics must be read before calling this.
                if (system->spriteCache().Get(*backend, s, w, h) == draw.texture)
                    names.push_back(s.name);
            }
        return names;
    }

    Scene scene{engine::AddStandardSystems};
    // These three own nothing: they point at objects held by the scene and the render system, and
    // backend must be set again whenever the system gets a new one.
    Camera* camera;
    RenderSystem* system;
    NullRenderBackend* backend;
};

TEST_F(RenderSystemTest, DrawsBySortingOrderThenBackToFrontThenCreation) {
    // Each rule is set against the next. "below" is the nearest at z -50 but has order -1, so it
    // comes first; "front_ui" lies behind "near" but has order 5, so it comes last. Within order
    // 0, z 10 is drawn before 0 and 0 before -3, and the two at z 0 keep their creation order.
    std::vector<SpriteRenderer*> all = {&Add("front_ui", {0, 0, 0}, 5), &Add("far", {0, 0, 10}),
                                        &Add("first", {0, 0, 0}),       &Add("second", {0, 0, 0}),
                                        &Add("below", {0, 0, -50}, -1), &Add("near", {0, 0, -3})};
    Frame();
    std::vector<std::string> expected = {"below", "far", "first", "second", "near", "front_ui"};
    EXPECT_EQ(Order(all), expected);
}

TEST_F(RenderSystemTest, SkipsHiddenInactiveDisabledAndSpritelessRenderers) {
    SpriteRenderer& shown = Add("shown", {0, 0, 0});
    Add("invisible", {0, 0, 0}).visible = false;
    Add("disabled", {0, 0, 0}).enabled = false;
    Add("no_sprite", {0, 0, 0}).sprite = nullptr;
    GameObject& parent = scene.Create("parent");
    parent.SetActive(false);
    SpriteRenderer& child = Add("child", {0, 0, 0});
    // The child itself is active and enabled; only the inactive parent keeps it from being drawn.
    child.transform().SetParent(&parent);
    // Nothing is switched off here: the sprite is left out because it lies outside the camera's
    // view.
    Add("off_screen", {40, 0, 0});
    Frame();
    EXPECT_EQ(system->lastFrame().sprites, 1);
    EXPECT_EQ(Order({&shown}), std::vector<std::string>{"shown"});
}

TEST_F(RenderSystemTest, PlacesSpritesByCameraAndSizesThemByScale) {
    camera->transform().SetPosition({1, 1, -10});
    SpriteRenderer& r = Add("plank", {2, 0, 0});
    // The scales multiply: 1.2 * 2 * 0.5 units is 115.2 pixels wide, and 0.28 * 1 * 3 units is
    // 80.64 high. Rounded to 115 by 81, both stay within the half-pixel tolerance below.
    r.sprite = Box("plank", 1.2f, 0.28f);
    r.transform().SetLocalScale({2, 1, 1});
    r.drawScale = {0.5f, 3};
    r.transform().localRotation = 30;
    // Added to the object's own 30 degrees, giving 45 in the world.
    r.drawAngle = 15;
    r.color = {1, 1, 1, 2.5f};
    Frame();
    ASSERT_EQ(backend->draws().size(), 1u);
    const auto& draw = backend->draws()[0];
    // Within a pixel of the exact size: a raster is drawn at its own whole-pixel size.
    EXPECT_NEAR(draw.destination.w, 1.2f * 2 * 0.5f * kPpu, 0.5f);
    EXPECT_NEAR(draw.destination.h, 0.28f * 1 * 3 * kPpu, 0.5f);
    // The centre is compared, not the corner, because rounding the size moves the corner while the
    // centre stays at 270 + 96 = 366 and 480 + 96 = 576.
    float w = draw.destination.w;
    float h = draw.destination.h;
    // One unit right and one unit below the camera.
    EXPECT_NEAR(draw.destination.x + w / 2, kWidth / 2 + kPpu, 1e-3f);
    EXPECT_NEAR(draw.destination.y + h / 2, kHeight / 2 + kPpu, 1e-3f);
    // Counter-clockwise in the world is clockwise-negative on screen.
    EXPECT_FLOAT_EQ(draw.angleDegrees, -45);
    // The alpha is passed on as held; the backend decides how to draw it.
    EXPECT_FLOAT_EQ(draw.tint.a, 2.5f);
}

TEST_F(RenderSystemTest, NegativeScaleMirrors) {
    // Unturned, the mirror comes from the cache's mirrored copy; turned, the backend flips.
    struct Case {
        Vec3 scale;
        bool flipX;
        // Whether the drawn texture is the cache's mirrored copy.
        bool mirroredTexture;
        // Whether the backend itself is asked to flip while drawing.
        bool drawFlip;
        float angle;
    };
    // Two x mirrors cancel, so scale -1 with flipX draws the plain texture. A y mirror equals a
    // half turn plus an x mirror, hence -180 with a flip; with x negative too, the mirrors cancel
    // and only the half turn is left.
    for (Case c :
         {Case{{-1, 1, 1}, false, true, false, 0}, Case{{-1, 1, 1}, true, false, false, 0},
          Case{{1, 1, 1}, true, true, false, 0}, Case{{1, -1, 1}, false, false, true, -180},
          Case{{-1, -1, 1}, false, false, false, -180}}) {
        SpriteRenderer& r = Add("m", {0, 0, 0});
        r.transform().SetLocalScale(c.scale);
        r.flipX = c.flipX;
        Frame();
        ASSERT_EQ(backend->draws().size(), 1u);
        const auto& draw = backend->draws()[0];
        EXPECT_EQ(draw.texture,
                  system->spriteCache().Get(*backend, *r.sprite, 96, 96, c.mirroredTexture));
        EXPECT_EQ(draw.flipX, c.drawFlip);
        EXPECT_FLOAT_EQ(draw.angleDegrees, c.angle);
        // A negative scale must never reach the destination size; texture, flip and angle carry it
        // instead.
        EXPECT_GT(draw.destination.w, 0);
        scene.Remove(r.gameObject());
        // Lets the scene finish the removal without advancing time, so the next case again finds a
        // single draw. The reference r must not be used after this.
        scene.Tick(0);
    }
}

TEST_F(RenderSystemTest, SameSizeEveryFrameHitsTheCacheAndBreathingReusesAFewSizes) {
    SpriteRenderer& r = Add("hero", {0, 0, 0});
    Frame();
    // The first frame had to miss to create the texture; clearing the counters leaves only the ten
    // repeats to be counted.
    system->spriteCache().ResetStats();
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(system->spriteCache().stats().misses, 0);
    EXPECT_EQ(system->spriteCache().stats().hits, 10);
    for (int i = 0; i < 200; ++i) {
        // The width swings between 91.2 and 100.8 pixels. One texture per whole pixel would make
        // about ten entries, so the limit of 4 holds only if neighbouring sizes share a raster.
        r.drawScale = {1 + 0.05f * std::sin(i * 0.1f), 1};
        Frame();
    }
    EXPECT_LE(system->spriteCache().stats().entries, 4);
}

TEST_F(RenderSystemTest, ParticlesDrawWithTheirSortingOrder) {
    SpriteRenderer& back = Add("back", {0, 0, 0}, 0);
    SpriteRenderer& front = Add("front", {0, 0, 0}, 2);
    auto& sparks = scene.Create("sparks").AddComponent<engine::ParticleSystem>();
    sparks.sprite = Box("spark", 0.2f, 0.2f);
    sparks.burstCount = 3;
    // With no steady emission, the burst alone gives exactly three particles, whatever the tick
    // length.
    sparks.emissionRate = 0;
    // Equal start and end sizes keep each particle at 0.2 * 96 = 19.2 pixels, which is why the
    // texture is looked up as 19 by 19 below.
    sparks.startSize = sparks.endSize = 0.2f;
    sparks.sortingOrder = 1;
    // Particles are emitted by the tick, so drawing without it would show none.
    scene.Tick(1.0f / 60);
    Frame();
    EXPECT_EQ(system->lastFrame().particles, 3);
    auto spark = system->spriteCache().Get(*backend, *sparks.sprite, 19, 19);
    std::vector<bool> isSpark;
    for (const auto& d : backend->draws()) isSpark.push_back(d.texture == spark);
    // Order 1 puts the three sparks between the sprites with orders 0 and 2.
    EXPECT_EQ(isSpark, (std::vector<bool>{false, true, true, true, false}));
    EXPECT_EQ(Order({&back, &front}), (std::vector<std::string>{"back", "front"}));
    // Additive only while the particles draw: the texture is shared with other sprites.
    EXPECT_EQ(backend->BlendOf(spark), engine::BlendMode::kBlend);
}

TEST_F(RenderSystemTest, LightMapOnlyWhenSomethingIsDarkerThanDaylight) {
    Add("box", {0, 0, 0});
    Frame();
    EXPECT_FALSE(system->lastFrame().lightMap);

    auto& world = scene.Create("world").AddComponent<Light>();
    world.kind = Light::kWorld;
    // Full world light and a lamp at zero look the same as no lights at all, so no map is called
    // for.
    world.intensity = 1;
    auto& lamp = scene.Create("lamp").AddComponent<Light>();
    lamp.intensity = 0;
    Frame();
    EXPECT_FALSE(system->lastFrame().lightMap);

    world.intensity = 0.3f;
    Frame();
    EXPECT_TRUE(system->lastFrame().lightMap);
    // The lamp still has zero intensity, so it adds no pool even in the dark.
    EXPECT_EQ(system->lastFrame().pools, 0);

    lamp.intensity = 1.2f;
    lamp.range = 2;
    lamp.transform().SetPosition({1, 0, 0});
    Frame();
    EXPECT_EQ(system->lastFrame().pools, 1);
    // Without pixels there is nothing to light: the map is neither drawn nor made.
    EXPECT_EQ(backend->counts().texturesCreated, 1);  // the box's
    EXPECT_EQ(system->lightMap().width(), 0);
}

TEST_F(RenderSystemTest, NoCameraClearsAndDrawsNothing) {
    Add("box", {0, 0, 0});
    camera->enabled = false;
    int warnings = 0;
    auto previous = engine::SetLogSink([&](engine::LogLevel level, std::string_view) {
        // The comparison adds 1 for a warning and 0 for other levels.
        warnings += level == engine::LogLevel::kWarning;
    });
    Frame();
    Frame();
    // Put back before the test ends, because the temporary sink refers to the local counter.
    engine::SetLogSink(previous);
    EXPECT_TRUE(backend->draws().empty());
    EXPECT_EQ(Camera::main(scene), nullptr);
    // Two frames were drawn, so the missing camera is reported once and not on every frame.
    EXPECT_EQ(warnings, 1);
}

TEST_F(RenderSystemTest, ReplacingTheBackendForgetsTexturesOfTheOldOne) {
    Add("box", {0, 0, 0});
    Frame();
    EXPECT_EQ(backend->liveTextures(), 1);
    auto replacement = std::make_unique<NullRenderBackend>(100, 100);
    NullRenderBackend* next = replacement.get();
    NullRenderBackend* old = backend;
    system->SetBackend(std::move(replacement));
    (void)old;  // destroyed with its textures; only the new one is used from here
    // Frame() and the checks go through this pointer, and the backend it named is gone.
    backend = next;
    backend->SetRecording(true);
    Frame();
    EXPECT_EQ(system->screen().width, 100);
    // The sprite needs a new texture on the new backend, and the old backend's entry must not
    // linger in the cache beside it.
    EXPECT_EQ(backend->liveTextures(), 1);
    EXPECT_EQ(system->spriteCache().stats().entries, 1);
}

TEST_F(RenderSystemTest, ScreenshotWithoutPixelsFailsWithAReason) {
    std::string error;
    // The null backend has no image to save, so the call returns false and explains itself in the
    // string passed in.
    EXPECT_FALSE(system->Screenshot("/tmp/never.png", &error));
    EXPECT_NE(error.find("no pixels"), std::string::npos);
}

TEST(RenderCamera, MapsBetweenWorldAndScreen) {
    Scene scene{engine::AddStandardSystems};
    auto& camera = scene.Create("camera").AddComponent<Camera>();
    camera.transform().SetPosition({3, 10, -10});
    // This is half the visible height, so 8 units fill the screen from top to bottom.
    camera.orthographicSize = 4;
    // 800 pixels high: 100 a unit.
    Vec2 centre = camera.WorldToScreen({3, 10, 5}, 600, 800);
    // The camera's own x and y map to the middle of the screen; the differing z of 5 has no
    // effect.
    EXPECT_FLOAT_EQ(centre.x, 300);
    EXPECT_FLOAT_EQ(centre.y, 400);
    // 600 pixels show 6 units, so the left edge is at 3 - 3 = 0 and the top at 10 + 4 = 14. Screen
    // y grows downwards, which puts the top at 0.
    Vec2 corner = camera.WorldToScreen({0, 14, 0}, 600, 800);
    EXPECT_FLOAT_EQ(corner.x, 0);
    EXPECT_FLOAT_EQ(corner.y, 0);
    Vec3 back = camera.ScreenToWorld({150, 600}, 600, 800);
    // 150 pixels left of the centre is 1.5 units, so 3 - 1.5; 200 pixels below it is 2 units, so
    // 10 - 2.
    EXPECT_FLOAT_EQ(back.x, 1.5f);
    EXPECT_FLOAT_EQ(back.y, 8);
    Vec2 again = camera.WorldToScreen(back, 600, 800);
    EXPECT_FLOAT_EQ(again.x, 150);
    EXPECT_FLOAT_EQ(again.y, 600);
}

TEST(RenderCamera, MainIsTheFirstEnabledCameraOnAnActiveObject) {
    Scene scene{engine::AddStandardSystems};
    EXPECT_EQ(Camera::main(scene), nullptr);
    auto& off = scene.Create("off").AddComponent<Camera>();
    off.gameObject().SetActive(false);
    auto& first = scene.Create("first").AddComponent<Camera>();
    scene.Create("second").AddComponent<Camera>();
    EXPECT_EQ(Camera::main(scene), &first);
    // Once active, the camera created first wins again: creation order decides, not the order of
    // activation.
    off.gameObject().SetActive(true);
    EXPECT_EQ(Camera::main(scene), &off);
}

TEST_F(RenderSystemTest, SteadyFramesDoNotAllocate) {
    if (!test_support::MallocCount::available())
        GTEST_SKIP() << "allocations are counted through the AddressSanitizer build's hooks";
    // This test reads no draws, and a recorded list could add allocations that are not the
    // renderer's.
    backend->SetRecording(false);
    auto set = std::make_shared<engine::AnimationSet>();
    engine::AnimationState idle;
    idle.name = "idle";
    idle.frames = {Box("a"), Box("b")};
    // Each pair is a time and a scale: the height grows to 1.05 and returns within a second, so
    // changing raster sizes are part of what must settle.
    idle.scaleY = {{0, 1}, {0.5f, 1.05f}, {1, 1}};
    set->AddState(idle);
    engine::AnimationState hop = idle;
    hop.name = "hop";
    set->AddState(hop);
    set->AddTransition({"idle", "hop", {engine::Condition::Bool("Hop", true)}});
    set->AddTransition({"hop", "idle", {engine::Condition::Bool("Hop", false)}});
    // The platforms run from y = -4 to 4.7, inside the view's 5 units either way, so all 30 are
    // drawn.
    for (int i = 0; i < 30; ++i) Add("platform" + std::to_string(i), {0, i * 0.3f - 4, 0});
    auto& hero = Add("hero", {0, 0, -1});
    auto& animator = hero.gameObject().AddComponent<engine::Animator>(set);
    auto& sparks = scene.Create("sparks").AddComponent<engine::ParticleSystem>();
    sparks.sprite = Box("spark", 0.1f, 0.1f);
    auto& world = scene.Create("world").AddComponent<Light>();
    world.kind = Light::kWorld;
    // Dark enough to need a light map, so the lamps' pools are part of the measured work.
    world.intensity = 0.2f;
    for (int i = 0; i < 5; ++i)
        scene.Create("lamp").AddComponent<Light>().transform().SetPosition({0, i - 2.0f, 0});
    auto frame = [&](int i) {
        // Flips every 20 frames: false for 0 to 19, true for 20 to 39. Both transitions thus occur
        // in the warm-up and again while counting.
        animator.SetBool("Hop", (i / 20) % 2 == 1);
        scene.Tick(1.0f / 60);
        Frame();
    };
    for (int i = 0; i < 120; ++i) frame(i);  // warm: every texture, pool and vector grown
    {
        // Lives in its own block so that only the loop and the check on its count fall within its
        // lifetime.
        test_support::MallocCount mallocs;
        for (int i = 120; i < 240; ++i) frame(i);
        EXPECT_EQ(mallocs.count(), 0);
    }
    // The 30 platforms and the hero make 31. These checks show that the counted frames really drew
    // sprites, particles and light pools, since an empty frame would also allocate nothing.
    EXPECT_GT(system->lastFrame().sprites, 30);
    EXPECT_GT(system->lastFrame().particles, 0);
    EXPECT_EQ(system->lastFrame().pools, 5);
}

}  // namespace
