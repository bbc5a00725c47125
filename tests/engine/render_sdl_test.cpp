/*
 * Renders real scenes through RenderSystem and the SDL backend into a hidden window, then reads
 * pixels back and compares them with expected colours, with the light-map arithmetic, or with the
 * same scene drawn by SDL itself. The fixture builds SDL, window, scene and backend in that order
 * and tears them down in reverse. Tests add sprites and lights, call Frame and only then read the
 * screen; a change of window size, column or drawing path shows from the next frame on. Others
 * cover screenshots, the sprite cache, broken drawings and allocations in steady frames.
 */
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/light_map.h"
#include "engine/render/render_system.h"
#include "engine/render/sdl_render_backend.h"
#include "engine/render/sprite_renderer.h"

#include "engine/standard_systems.h"
#include "tests/support/malloc_counter.h"

namespace {

using engine::Camera;
using engine::Color;
using engine::Light;
using engine::RenderSystem;
using engine::Scene;
using engine::SdlRenderBackend;
using engine::SpriteRenderer;

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr float kPpu = kHeight / 10.0f;  // orthographicSize 5

// One solid square; at scale 1 it covers one world unit, 96 pixels in the default window.
std::string Box(const char* fill) {
    return std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">)") +
           R"(<rect width="100" height="100" fill=")" + fill + R"("/></svg>)";
}

// Left half red, right half green: shows flips and turns.
const char* const kHalves = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 100">)"
                            R"(<rect width="100" height="100" fill="#ff0000"/>)"
                            R"(<rect x="100" width="100" height="100" fill="#00ff00"/></svg>)";

struct Rgb {
    int r, g, b;
};

// The video subsystem under the offscreen driver: no display, no GPU.
class SdlVideo {
  public:
    // SDL picks its video driver during initialisation, so the variable is set first; the final 1
    // replaces a driver already named in the environment.
    SdlVideo() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    ~SdlVideo() {
        if (ok) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    bool ok;
};

// Owns a hidden window. The handle is null if creation failed, which SetUp reports before anything
// uses it.
class Window {
  public:
    Window(int w, int h) : window(SDL_CreateWindow("test", 0, 0, w, h, SDL_WINDOW_HIDDEN)) {}
    ~Window() {
        if (window) SDL_DestroyWindow(window);
    }
    SDL_Window* window;
};

// Members go in reverse: the scene (holding the backend) before the window before SDL.
class SdlRenderTest : public testing::Test {
  protected:
    // Each ASSERT ends SetUp on failure, and googletest then skips the test body, so the pointers
    // below are set whenever a test runs.
    void SetUp() override {
        ASSERT_TRUE(video.ok) << SDL_GetError();
        ASSERT_NE(window.window, nullptr) << SDL_GetError();
        std::string error;
        auto owned = SdlRenderBackend::Create(window.window, true, &error);
        ASSERT_TRUE(owned) << error;
        // Taken before the move: ownership passes to the render system while the object stays
        // where it is, so this pointer lasts as long as the system keeps the backend.
        backend = owned.get();
        system = &scene.System<RenderSystem>();
        system->SetBackend(std::move(owned));
        camera = &scene.Create("camera").AddComponent<Camera>();
        camera->background = {0, 0, 1, 1};
    }
    SpriteRenderer& Add(const std::string& name, const std::string& svg, engine::Vec3 at) {
        auto& o = scene.Create(name);
        o.transform().SetPosition(at);
        return o.AddComponent<SpriteRenderer>(engine::MakeSprite(name, svg));
    }
    Light& AddLight(Light::Kind kind, float intensity, engine::Vec3 at = {}) {
        auto& light = scene.Create("light").AddComponent<Light>();
        light.kind = kind;
        light.intensity = intensity;
        light.transform().SetPosition(at);
        return light;
    }
    // Runs one whole frame. The camera's background, not this black, is what empty parts show, and
    // pixels are read after EndFrame.
    void Frame() {
        backend->BeginFrame({0, 0, 0, 1});
        system->RenderWorld();
        backend->EndFrame();
    }
    // Copies a single pixel out of the renderer as a 32-bit ARGB word, with a pitch of 4 bytes,
    // and splits it by shifts. The check is non-fatal because ASSERT cannot be used in a function
    // that returns a value.
    Rgb Pixel(int x, int y) const {
        SDL_Rect rect{x, y, 1, 1};
        Uint32 argb = 0;
        EXPECT_EQ(
            SDL_RenderReadPixels(backend->renderer(), &rect, SDL_PIXELFORMAT_ARGB8888, &argb, 4),
            0);
        return {int((argb >> 16) & 255), int((argb >> 8) & 255), int(argb & 255)};
    }
    // Screen pixel of a world point.
    Rgb At(float x, float y) const {
        // Uses the initial window size, so it holds only while the window has not been resized;
        // the resize test passes pixel positions to Pixel instead.
        engine::Vec2 p = camera->WorldToScreen({x, y, 0}, kWidth, kHeight);
        return Pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    // The process id keeps test processes that run side by side out of each other's files.
    std::string TempPath(const std::string& name) const {
        return (std::filesystem::temp_directory_path() /
                ("lumivale_render_" + std::to_string(getpid()) + "_" + name))
            .string();
    }

    SdlVideo video;
    Window window{kWidth, kHeight};
    Scene scene{engine::AddStandardSystems};
    SdlRenderBackend* backend = nullptr;
    RenderSystem* system = nullptr;
    Camera* camera = nullptr;
};

void ExpectRgb(Rgb actual, Rgb expected, int tolerance, const std::string& where) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << where;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << where;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << where;
}

TEST_F(SdlRenderTest, AlphaAboveOneDrawsOpaque) {
    SpriteRenderer& box = Add("box", Box("#ff0000"), {0, 0, 0});
    struct Case {
        float alpha;
        Rgb expected;
    };
    // Half red over the blue background: 255 x 0.5 = 127.5 for both, seen as 128 and 127; 2.5 must
    // look like 1.
    for (Case c : {Case{1, {255, 0, 0}}, Case{2.5f, {255, 0, 0}}, Case{0.5f, {128, 0, 127}}}) {
        box.color.a = c.alpha;
        Frame();
        EXPECT_FLOAT_EQ(box.color.a, c.alpha);  // held, not clamped
        ExpectRgb(At(0, 0), c.expected, 2, "alpha " + std::to_string(c.alpha));
    }
}

TEST_F(SdlRenderTest, SpriteFillsItsWorldSizeAndTints) {
    SpriteRenderer& box = Add("box", Box("#ffffff"), {1, 1, 0});
    box.transform().SetLocalScale({2, 1, 1});  // 2 x 1 units around (1, 1)
    box.color = {1, 0.5f, 0, 1};
    Frame();
    ExpectRgb(At(1, 1), {255, 128, 0}, 2, "centre");
    // The box spans x 0 to 2 and y 0.5 to 1.5. The probe at -0.1 lies 9.6 pixels outside, far
    // enough from the edge for an exact background colour.
    ExpectRgb(At(0.05f, 1), {255, 128, 0}, 2, "inside the left edge");
    ExpectRgb(At(-0.1f, 1), {0, 0, 255}, 0, "beyond the left edge");
    ExpectRgb(At(1, 1.6f), {0, 0, 255}, 0, "above");
}

TEST_F(SdlRenderTest, FlipAndTurnFollowTheWorld) {
    struct Case {
        const char* label;
        bool flipX;
        float rotation;
        float probeX, probeY;  // where the red half should be
    };
    // A turn of 90 degrees runs anticlockwise in the world, where y points up: the red half moves
    // from (-0.5, 0) to (0, -0.5). The green half is probed at the opposite point.
    for (Case c : {Case{"plain", false, 0, -0.5f, 0}, Case{"flipped", true, 0, 0.5f, 0},
                   Case{"quarter_turn_ccw", false, 90, 0, -0.5f},
                   Case{"quarter_turn_cw", false, -90, 0, 0.5f}}) {
        SpriteRenderer& r = Add(c.label, kHalves, {0, 0, 0});
        r.flipX = c.flipX;
        r.transform().localRotation = c.rotation;
        Frame();
        ExpectRgb(At(c.probeX, c.probeY), {255, 0, 0}, 2, c.label);
        ExpectRgb(At(-c.probeX, -c.probeY), {0, 255, 0}, 2, c.label);
        scene.Remove(r.gameObject());
        // Lets the removal take effect without moving time on, so the next case is not drawn over
        // this sprite.
        scene.Tick(0);
    }
}

TEST_F(SdlRenderTest, LightMapPixelsMatchTheLightMapComputation) {
    // Light multiplies the picture, so on white each pixel shows the light's own colour.
    camera->background = {1, 1, 1, 1};
    AddLight(Light::kWorld, 0);
    Light& lamp = AddLight(Light::kPoint, 1.2f, {0, 0, 0});
    lamp.range = 2;
    Frame();
    engine::Vec2 centre{kWidth / 2.0f, kHeight / 2.0f};
    std::vector<engine::LightPool> pools{engine::PoolFor(centre, 2, 1.2f, kPpu)};
    Color ambient = engine::AmbientColor(0);
    const float radius = pools[0].radius;
    // The radius is 2 x sqrt(1.2) x 96 = 210 pixels. A share of 1.5 therefore probes 315 pixels
    // below the centre, beyond the rim but still on the screen.
    for (float share : {0.0f, 0.3f, 0.6f, 0.9f, 1.5f}) {
        engine::Vec2 at{centre.x, centre.y + share * radius};
        Color expected = engine::LightMapColorAt(at, ambient, pools);
        ExpectRgb(Pixel(static_cast<int>(at.x), static_cast<int>(at.y)),
                  {int(expected.r * 255), int(expected.g * 255), int(expected.b * 255)}, 6,
                  "at " + std::to_string(share) + " of the radius");
    }
    ExpectRgb(Pixel(2, 2),
              {int(engine::kNightFloor.r * 255), int(engine::kNightFloor.g * 255),
               int(engine::kNightFloor.b * 255)},
              2, "far corner");
}

// Our own multiply into the window's pixels stands in for SDL's stretched multiply blit; it
// must look the same, also on a screen whose odd edge half-covers a light-map pixel.
TEST_F(SdlRenderTest, DirectLightMapLooksLikeSdlsBlendedOne) {
    Add("red", Box("#e04040"), {-1.5f, 2, 0});
    Add("green", Box("#40e040"), {0, 0, 0}).transform().SetLocalScale({3, 1, 1});
    Add("white", Box("#ffffff"), {1.5f, -2, 0});
    AddLight(Light::kWorld, 0.3f).color = {1, 0.8f, 0.6f, 1};
    AddLight(Light::kPoint, 2.5f, {0, -1, 0});
    AddLight(Light::kPoint, 0.7f, {-1.5f, 2, 0}).color = {1, 0.9f, 0.5f, 1};
    AddLight(Light::kPoint, 1.2f, {2.6f, 4.8f, 0});  // half off the screen's corner
    ASSERT_TRUE(backend->directLightMap());

    auto screen = [&] {
        std::vector<Uint32> pixels(static_cast<size_t>(backend->width()) * backend->height());
        EXPECT_EQ(SDL_RenderReadPixels(backend->renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888,
                                       pixels.data(), backend->width() * 4),
                  0);
        return pixels;
    };
    // A 301-pixel width gives a map 151 pixels wide at a downscale of 2, so its last column covers
    // one screen pixel instead of two.
    for (SDL_Point size : {SDL_Point{kWidth, kHeight}, SDL_Point{301, 203}}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        SDL_SetWindowSize(window.window, size.x, size.y);
        backend->SetDirectLightMap(false);
        Frame();
        const std::vector<Uint32> blended = screen();
        backend->SetDirectLightMap(true);
        Frame();
        const std::vector<Uint32> direct = screen();
        ASSERT_EQ(direct.size(), static_cast<size_t>(size.x) * size.y);
        // Without a light map both pictures would agree and prove nothing.
        ASSERT_TRUE(system->lastFrame().lightMap);

        int worst = 0;
        size_t off = 0;
        for (size_t i = 0; i < direct.size(); ++i) {
            int most = 0;
            for (int shift : {0, 8, 16})
                most = std::max(
                    most, std::abs(int(direct[i] >> shift & 255) - int(blended[i] >> shift & 255)));
            worst = std::max(worst, most);
            off += most > 1;
        }
        // Two limits: no channel may be more than 2 levels apart, and fewer than one percent of
        // the pixels, 5184 of 518400 on the larger screen, may differ by more than 1.
        EXPECT_LE(worst, 2);
        EXPECT_LT(off, direct.size() / 100) << "pixels more than one level apart";
    }
}

// Sprites the backend blends into the window itself must be the ones SDL would draw, pixel
// for pixel: half off the screen at a fraction of a pixel, tinted, faded, see-through, mirrored,
// turned by a little or a lot, turned and mirrored, turned half off the screen, beside a solid
// one turned (left to SDL), also in a column narrower than the window.
TEST_F(SdlRenderTest, DirectSpritesAreDrawnAsSdlDrawsThem) {
    const std::string glass =
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">)"
        R"(<circle cx="50" cy="50" r="45" fill="#ff8020" fill-opacity="0.6"/></svg>)";
    // See-through and lopsided, so that a turn or a mirror in the wrong place shows.
    const std::string flag = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 100">)"
                             R"(<rect width="120" height="100" fill="#ff0000" fill-opacity="0.8"/>)"
                             R"(<circle cx="160" cy="30" r="30" fill="#20ff40"/></svg>)";
    // Half the screen is 270 / 96 = 2.81 units wide, so a one-unit drawing at -2.71 hangs over the
    // left edge.
    Add("edge", glass, {-2.71f, 1.33f, 0});
    Add("tinted", Box("#e0e0e0"), {0.37f, 2.1f, 0}).color = {1, 0.5f, 0.25f, 1};
    Add("faded", glass, {0.5f, -0.2f, 0}).color = {1, 1, 1, 0.4f};
    Add("mirrored", kHalves, {-1, -2.55f, 0}).flipX = true;
    Add("turned", kHalves, {1.2f, -3.1f, 0}).drawAngle = 30;
    Add("corner", glass, {2.6f, 4.8f, 0});
    SpriteRenderer& swaying = Add("swaying", flag, {-1.7f, 3.3f, 0});
    swaying.drawAngle = -1.3f;
    swaying.color = {0.8f, 1, 0.6f, 0.7f};
    SpriteRenderer& turnedMirrored = Add("turnedMirrored", flag, {1.9f, 0.9f, 0});
    turnedMirrored.drawAngle = 117.4f;
    turnedMirrored.flipX = true;
    Add("turnedOff", flag, {-2.85f, -4.6f, 0}).drawAngle = 200.5f;
    ASSERT_TRUE(backend->directSprites());

    // Reads the whole window, margins beside the column included, so that drawing outside the
    // column would show. The top byte is cleared because only colours are compared.
    auto screen = [&] {
        std::vector<Uint32> pixels(static_cast<size_t>(backend->width() + 2 * backend->columnX()) *
                                   backend->height());
        EXPECT_EQ(
            SDL_RenderReadPixels(backend->renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888,
                                 pixels.data(), (backend->width() + 2 * backend->columnX()) * 4),
            0);
        for (Uint32& p : pixels) p &= 0xffffff;
        return pixels;
    };
    struct Case {
        SDL_Point size;
        float column;
    };
    for (Case c :
         {Case{{kWidth, kHeight}, 0}, Case{{301, 203}, 0}, Case{{kWidth, kHeight}, 0.5f}}) {
        SCOPED_TRACE(std::to_string(c.size.x) + "x" + std::to_string(c.size.y) + " column " +
                     std::to_string(c.column));
        SDL_SetWindowSize(window.window, c.size.x, c.size.y);
        backend->SetColumn(c.column);
        Frame();  // rasterises at this size with the direct path on
        backend->SetDirectSprites(false);
        Frame();
        const std::vector<Uint32> sdl = screen();
        backend->SetDirectSprites(true);
        Frame();
        const std::vector<Uint32> direct = screen();
        // Confirms that the resize took effect and that the column and both margins add up to the
        // window.
        ASSERT_EQ(direct.size(), static_cast<size_t>(c.size.x) * c.size.y);
        size_t differing = 0;
        for (size_t i = 0; i < direct.size(); ++i) differing += direct[i] != sdl[i];
        EXPECT_EQ(differing, 0u);
        // Guards against two equal pictures of an almost empty scene.
        EXPECT_GT(system->lastFrame().sprites, 4);
    }
}

// Blended fills (the panels and bars of the interface) done into the window's pixels must be
// SDL's, pixel for pixel: at fractions of a pixel, thinner than a pixel, half off the screen,
// clear, solid, over each other and over a sprite, also in a column.
TEST_F(SdlRenderTest, DirectFillsAreFilledAsSdlFillsThem) {
    Add("under", Box("#30c070"), {0.4f, 0.2f, 0});
    struct Fill {
        engine::PixelRect rect;
        Color color;
    };
    // Order matters, as later fills blend over earlier ones: the last panel lies over parts of the
    // first and fourth. The third is 0.4 pixels high, from 700.2 to 700.6, within one pixel row;
    // the fourth sticks out at the top and right; the fifth has alpha 0.
    const Fill fills[] = {
        {{10.6f, 20.3f, 200.7f, 90.2f}, {0.1f, 0.2f, 0.3f, 0.5f}},
        {{150.2f, 60.9f, 120.4f, 300.5f}, {1, 1, 1, 0.13f}},
        {{-40.5f, 700.2f, 90.1f, 0.4f}, {0.9f, 0.3f, 0.1f, 0.8f}},
        {{480.3f, -20.7f, 100, 60}, {0, 0, 0, 1}},
        {{200, 400, 140, 140}, {0.6f, 0.6f, 1, 0}},
        {{0, 0, 540, 130}, {0.02f, 0.03f, 0.1f, 0.72f}},
    };
    auto screen = [&] {
        const int w = backend->width() + 2 * backend->columnX();
        std::vector<Uint32> pixels(static_cast<size_t>(w) * backend->height());
        EXPECT_EQ(SDL_RenderReadPixels(backend->renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888,
                                       pixels.data(), w * 4),
                  0);
        for (Uint32& p : pixels) p &= 0xffffff;
        return pixels;
    };
    // Like Frame, with the fills placed after the world and before EndFrame, so they lie on top of
    // the sprite.
    auto draw = [&] {
        backend->BeginFrame({0.2f, 0.1f, 0.4f, 1});
        system->RenderWorld();
        for (const Fill& f : fills) backend->FillRect(f.rect, f.color, engine::BlendMode::kBlend);
        backend->EndFrame();
    };
    for (float column : {0.0f, 0.5f}) {
        SCOPED_TRACE("column " + std::to_string(column));
        backend->SetColumn(column);
        draw();  // rasterises the sprite with the direct path on
        backend->SetDirectSprites(false);
        draw();
        const std::vector<Uint32> sdl = screen();
        backend->SetDirectSprites(true);
        draw();
        const std::vector<Uint32> direct = screen();
        size_t differing = 0;
        for (size_t i = 0; i < direct.size(); ++i) differing += direct[i] != sdl[i];
        EXPECT_EQ(differing, 0u);
    }
}

TEST_F(SdlRenderTest, WorldLightOfOneLeavesTheSceneAsDrawnAndZeroDarkensIt) {
    camera->background = {1, 1, 1, 1};
    Light& world = AddLight(Light::kWorld, 1);
    Frame();
    ExpectRgb(Pixel(10, 10), {255, 255, 255}, 0, "daylight");
    // The negative light is drawn first and kept as the reference that zero must then match
    // exactly.
    world.intensity = -0.5f;
    Frame();
    Rgb night = Pixel(10, 10);
    world.intensity = 0;
    Frame();
    ExpectRgb(Pixel(10, 10), night, 0, "negative counts as zero");
    // 3 x 255 / 6 = 127: night leaves white with less than a sixth of its summed brightness.
    EXPECT_LT(night.r + night.g + night.b, 3 * 255 / 6);
    EXPECT_GT(night.b, night.r);
}

TEST_F(SdlRenderTest, OffscreenScreenshotIsAFullSizedPictureOfTheScene) {
    camera->background = {0.1f, 0.2f, 0.4f, 1};
    Add("red", Box("#e04040"), {-1.5f, 2, 0});
    Add("green", Box("#40e040"), {0, 0, 0});
    Add("yellow", Box("#e0e040"), {1.5f, -2, 0}).transform().SetLocalScale({1.5f, 0.3f, 1});
    AddLight(Light::kWorld, 0.4f);
    AddLight(Light::kPoint, 2.5f, {0, -1, 0});
    Frame();
    std::string path = TempPath("shot.png");
    std::string error;
    ASSERT_TRUE(system->Screenshot(path, &error)) << error;
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // A loaded PNG can have another pixel layout; a copy in ARGB8888 lets the loop read each pixel
    // as one 32-bit word with alpha in the top byte.
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, kWidth);
    EXPECT_EQ(shot->h, kHeight);
    std::set<Uint32> colours;
    bool opaque = true;
    for (int y = 0; y < shot->h; ++y) {
        // Pitch counts bytes and may exceed four per pixel, so rows are found on the byte pointer
        // before the cast.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(shot->pixels) + y * shot->pitch);
        for (int x = 0; x < shot->w; ++x) {
            colours.insert(row[x]);
            opaque = opaque && (row[x] >> 24) == 255;
        }
    }
    SDL_FreeSurface(shot);
    std::filesystem::remove(path);
    EXPECT_TRUE(opaque);
    // Background, three boxes, and the light pool's gradient over them.
    EXPECT_GT(colours.size(), 20u);
}

TEST_F(SdlRenderTest, ScreenshotToAMissingFolderFailsCleanly) {
    Frame();
    std::string path = TempPath("no_such_folder") + "/shot.png";
    std::string error;
    // The folder is not created: the call reports a reason and leaves no temporary file. An empty
    // path is refused as well.
    EXPECT_FALSE(system->Screenshot(path, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    EXPECT_FALSE(backend->SaveScreenshot("", &error));
}

// A link planted where the temporary file used to go ("<file>.tmp") is never written
// through, and a target that is no file is refused untouched.
TEST_F(SdlRenderTest, ScreenshotWritesThroughNoLinkAndOverNoDevice) {
    Frame();
    const std::string path = TempPath("shot.png");
    const std::string victim = TempPath("victim.txt");
    { std::ofstream(victim) << "keep me"; }
    std::filesystem::create_symlink(victim, path + ".tmp");
    std::string error;
    ASSERT_TRUE(system->Screenshot(path, &error)) << error;
    // Seven bytes is the length of "keep me"; a write through the link would have changed it.
    EXPECT_EQ(std::filesystem::file_size(victim), 7u);
    SDL_Surface* loaded = IMG_Load(path.c_str());
    EXPECT_NE(loaded, nullptr) << IMG_GetError();
    SDL_FreeSurface(loaded);

    const std::string fifo = TempPath("pipe.png");
    // Opening a pipe for writing normally waits until a reader appears, so the kind of the target
    // has to be found out without such an open, or this test would hang.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(system->Screenshot(fifo, &error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    for (const std::string& made : {path, path + ".tmp", victim, fifo})
        std::filesystem::remove(made);
}

TEST_F(SdlRenderTest, FollowsAWindowResize) {
    Add("box", Box("#ff0000"), {0, 0, 0});
    Frame();
    SDL_SetWindowSize(window.window, 300, 200);
    // Nothing tells the backend about the resize; it takes up the window's new size with this
    // frame, and the render system's screen follows.
    Frame();
    EXPECT_EQ(backend->width(), 300);
    EXPECT_EQ(backend->height(), 200);
    EXPECT_EQ(system->screen().width, 300);
    EXPECT_EQ(system->screen().height, 200);
    // 200 pixels high now: a one-unit box is 20 pixels, centred.
    ExpectRgb(Pixel(150, 100), {255, 0, 0}, 0, "centre");
    ExpectRgb(Pixel(150 + 12, 100), {0, 0, 255}, 0, "beyond the box");
}

TEST_F(SdlRenderTest, CacheRasterisesAtTheRequestedSize) {
    auto sprite = engine::MakeSprite("plank", Box("#808080"));
    auto& cache = system->spriteCache();
    // Also when the sprite is stretched: SDL_image alone would keep the square's aspect.
    struct Size {
        int w, h;
    };
    // One sprite is asked for at four sizes and each texture must match exactly, so an entry made
    // for one size must not be handed out for another.
    for (Size size : {Size{17, 17}, Size{300, 300}, Size{64, 17}, Size{17, 64}}) {
        engine::TextureId id = cache.Get(*backend, *sprite, size.w, size.h);
        int w = 0;
        int h = 0;
        ASSERT_EQ(SDL_QueryTexture(backend->Find(id), nullptr, nullptr, &w, &h), 0);
        EXPECT_EQ(w, size.w);
        EXPECT_EQ(h, size.h);
    }
}

TEST_F(SdlRenderTest, BrokenSvgLogsOnceAndDrawsMagenta) {
    std::vector<std::string> errors;
    // The sink writes into the local errors, so the previous one is put back before the first
    // ASSERT, which could leave the function early.
    auto previous = engine::SetLogSink([&](engine::LogLevel level, std::string_view message) {
        if (level == engine::LogLevel::kError) errors.emplace_back(message);
    });
    SpriteRenderer& broken = Add("broken", "PK\x03\x04 a zip, not a drawing", {0, 0, 0});
    Frame();
    // Twice the scale asks for another raster size; the failure must be remembered for the sprite,
    // not per size, or a second error would be logged.
    broken.transform().SetLocalScale({2, 2, 1});
    Frame();
    Frame();
    engine::SetLogSink(previous);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("broken"), std::string::npos);
    ExpectRgb(At(0, 0), {255, 0, 255}, 0, "placeholder");
}

// Counts every malloc, SDL's own included. Turned sprites are left out: SDL's software
// renderer makes temporary surfaces for every rotated copy.
TEST_F(SdlRenderTest, SteadyFramesDoNotAllocate) {
    if (!test_support::MallocCount::available())
        GTEST_SKIP() << "allocations are counted through the AddressSanitizer build's hooks";
    camera->background = {0.1f, 0.1f, 0.3f, 1};
    Add("sky", Box("#203060"), {0, 0, 5}).transform().SetLocalScale({6, 10, 1});
    // Varies width, mirroring and transparency so that steady frames pass through different
    // drawing cases: widths run from 1 to 1.9 units, odd boxes are flipped, and boxes 0, 3, 6 and
    // 9 are half transparent.
    for (int i = 0; i < 10; ++i) {
        auto& r = Add("box" + std::to_string(i), Box("#c0c0c0"), {i * 0.4f - 2, i - 4.5f, 0});
        r.transform().SetLocalScale({1 + i * 0.1f, 1, 1});
        r.flipX = i % 2 == 1;
        r.color = {1, 0.9f, 0.8f, i % 3 == 0 ? 0.5f : 1};
    }
    AddLight(Light::kWorld, 0.2f);
    AddLight(Light::kPoint, 1.2f, {0, 1, 0});
    AddLight(Light::kPoint, 0.7f, {1, -2, 0});
    // Warm-up: the first frames rasterise the sprites and let buffers grow to their working size.
    for (int i = 0; i < 10; ++i) Frame();
    {
        // Its scope limits the count to the 30 frames; one allocation in any of them fails the
        // test.
        test_support::MallocCount mallocs;
        for (int i = 0; i < 30; ++i) Frame();
        EXPECT_EQ(mallocs.count(), 0);
    }
}

}  // namespace
