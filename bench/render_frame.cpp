// One frame of a night-climb scene drawn by the render module: sky, ~30 platforms, the
// character (animated), ~20 stars with their lights, a spark trail, and the light map,
// with the software renderer under SDL's offscreen driver, at the phone's 540 x 960 and at a
// full-HD 1080 x 1920. Each run reports the frame as a share of the 16.7 ms budget.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/scene.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/light_map.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/render/sdl_render_backend.h"
#include "engine/render/sprite_renderer.h"
#include "engine/standard_systems.h"

namespace {

// Raised only around the frames being measured, so scene building, warm-up and the benchmark
// library's own allocations stay out of the count. Atomic because the replaced operator new serves
// every thread in the process.
std::atomic<bool> countAllocations{false};
std::atomic<int64_t> allocations{0};

}  // namespace

// Counts heap allocations while a measured frame runs; the render path must make none.
// GCC takes the malloc/free inside these replacements for a mismatch once inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (countAllocations.load(std::memory_order_relaxed)) allocations.fetch_add(1);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
// The compiler may pick this sized form for a delete, so it has to be replaced along with the
// plain one: memory that came from malloc must go back through free.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace engine;

// Width, then height. The height doubles as the key under which results are stored for the
// summary, so two sizes with the same height would overwrite each other.
constexpr int kSmall[] = {540, 960};
constexpr int kLarge[] = {1080, 1920};
// A share of 1.0 means that a frame takes the whole 1/60 s; 8.33 ms gives a share of about 0.5.
constexpr double kBudgetSeconds = 1.0 / 60;
// The scene is advanced by this fixed step however long the frame really took, so animation and
// particles progress alike on a slow and a fast machine.
constexpr float kFrame = 1.0f / 60;

// The view box is 563 x 1000, a ratio of 0.563 that closely matches both screens (540/960 =
// 1080/1920 = 0.5625).
const char* const kSky =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 563 1000">)svg"
    R"svg(<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">)svg"
    R"svg(<stop offset="0" stop-color="#0b1030"/><stop offset="0.6" stop-color="#2a2f6a"/>)svg"
    R"svg(<stop offset="1" stop-color="#6a5a9a"/></linearGradient></defs>)svg"
    R"svg(<rect width="563" height="1000" fill="url(#g)"/>)svg"
    R"svg(<circle cx="420" cy="160" r="60" fill="#f4f0d8" opacity="0.9"/></svg>)svg";

const char* const kPlatform =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 120 28">)svg"
    R"svg(<defs><linearGradient id="p" x1="0" y1="0" x2="0" y2="1">)svg"
    R"svg(<stop offset="0" stop-color="#9fb4c8"/><stop offset="1" stop-color="#4a5a70"/>)svg"
    R"svg(</linearGradient></defs><rect x="2" y="4" width="116" height="22" rx="8" fill="url(#p)"/>)svg"
    R"svg(<path d="M6 6 Q60 -2 114 6 L114 10 Q60 4 6 10 Z" fill="#e8f4ff"/></svg>)svg";

// The cape text is pasted straight into a fill attribute, so it must be a valid SVG colour. Two
// different colours give the two idle frames two distinct drawings.
std::string Character(const char* cape) {
    return std::string(R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 60 80">)svg") +
           R"svg(<path d="M14 30 Q30 20 46 30 L54 76 Q30 66 6 76 Z" fill=")svg" + cape +
           R"svg("/>)svg" + R"svg(<circle cx="30" cy="22" r="14" fill="#f2d6b8"/>)svg" +
           R"svg(<circle cx="25" cy="20" r="2" fill="#202030"/>)svg" +
           R"svg(<circle cx="35" cy="20" r="2" fill="#202030"/></svg>)svg";
}

const char* const kStar =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 30 30">)svg"
    R"svg(<path d="M15 1 L19 11 L29 12 L21 18 L24 28 L15 22 L6 28 L9 18 L1 12 L11 11 Z")svg"
    R"svg( fill="#fff4b0" stroke="#ffd860" stroke-width="1"/></svg>)svg";

const char* const kSpark =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16">)svg"
    R"svg(<defs><radialGradient id="s"><stop offset="0" stop-color="#ffffff"/>)svg"
    R"svg(<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></radialGradient></defs>)svg"
    R"svg(<circle cx="8" cy="8" r="8" fill="url(#s)"/></svg>)svg";

// Every benchmark here builds its scene with this function, which is what makes their figures
// comparable. Positions come from arithmetic on the index instead of random numbers, so each run
// gets the same layout.
void BuildScene(Scene& scene) {
    auto& cameraObject = scene.Create("Main Camera");
    cameraObject.transform().SetPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.background = {0.04f, 0.05f, 0.12f, 1};

    // A child of the camera, so it follows the camera's movement. Local z 60 under a camera at z
    // -10 puts it at world z 50, behind the platforms at z 0.
    auto& sky = scene.Create("sky", &cameraObject);
    sky.transform().SetLocalPosition({0, 0, 60});
    sky.AddComponent<SpriteRenderer>(MakeSprite("sky", kSky)).sortingOrder = -10;

    // Made once and shared by all 30 platforms, so they refer to one drawing.
    SpriteRef platform = MakeSprite("platform", kPlatform);
    for (int i = 0; i < 30; ++i) {
        auto& p = scene.Create("platform");
        // The remainder walks five columns: i = 0, 1, 2, 3, 4 gives x = -2, 0, 2, -1, 1, and then
        // repeats. The rows climb by 0.33 from y = -4.8 to 4.77.
        float x = static_cast<float>((i * 7) % 5) - 2.0f;
        float y = static_cast<float>(i) * 0.33f - 4.8f;
        p.transform().SetPosition({x, y, 0});
        // Every third platform is 1.4 times as wide, so the one drawing appears at two widths.
        p.transform().SetLocalScale({i % 3 == 0 ? 1.4f : 1.0f, 1, 1});
        p.AddComponent<SpriteRenderer>(platform);
    }

    auto set = std::make_shared<AnimationSet>();
    AnimationState idle;
    idle.name = "idle";
    idle.frames = {MakeSprite("character_idle", Character("#c04060")),
                   MakeSprite("character_idle2", Character("#b03858"))};
    // Two frames at 2 per second make a one-second cycle, the same length as the scaleY curve
    // below. That curve starts and ends at 1, so a repeat joins without a jump.
    idle.framesPerSecond = 2;
    idle.scaleY = {{0, 1}, {0.5f, 1.04f}, {1, 1}};
    set->AddState(idle);
    auto& hero = scene.Create("character");
    hero.transform().SetPosition({0, -0.5f, -1});
    // Created without a sprite, as the character's pictures are the idle frames handed to the
    // Animator. Order 5 ranks it above its own trail at 4 and the stars at 2.
    hero.AddComponent<SpriteRenderer>().sortingOrder = 5;
    hero.AddComponent<Animator>(set);
    auto& heroLight = hero.AddComponent<Light>();
    heroLight.intensity = 1.2f;
    heroLight.range = 2.5f;
    auto& trail = hero.AddComponent<ParticleSystem>();
    trail.sprite = MakeSprite("spark", kSpark);
    // At 40 sparks a second, each living 0.8 s, about 32 are alive at once. That stays below the
    // limit of 48, so the limit does not shape the steady trail.
    trail.emissionRate = 40;
    trail.lifetime = 0.8f;
    trail.maxParticles = 48;
    trail.gravity = {0, 0.5f};
    trail.startColor = {1, 0.9f, 0.6f, 1};
    trail.sortingOrder = 4;

    SpriteRef star = MakeSprite("star", kStar);
    auto twinkle = std::make_shared<AnimationSet>();
    AnimationState shine;
    shine.name = "shine";
    // The curve returns to its starting 0.8 after 1.2 s, so repeating it shows no jump.
    shine.glow = {{0, 0.8f}, {0.6f, 1.3f}, {1.2f, 0.8f}};
    twinkle->AddState(shine);
    for (int i = 0; i < 20; ++i) {
        auto& s = scene.Create("star");
        // Since 13 and 11 share no factor, the first eleven stars land in eleven different columns
        // from x = -2.5 to 2.5: i = 1 gives 13 % 11 = 2 and x = -1.5. Heights run from -4.3 to
        // 4.25.
        s.transform().SetPosition({static_cast<float>((i * 13) % 11) * 0.5f - 2.5f,
                                   static_cast<float>(i) * 0.45f - 4.3f, 0.5f});
        s.AddComponent<SpriteRenderer>(star).sortingOrder = 2;
        s.AddComponent<Animator>(twinkle);
        auto& light = s.AddComponent<Light>();
        light.intensity = 0.7f;
        light.range = 0.8f;
        light.color = {1, 0.95f, 0.7f, 1};
    }

    auto& world = scene.Create("world light").AddComponent<Light>();
    world.kind = Light::kWorld;
    world.intensity = 0.35f;
}

// Daylight: the world light at full and no point lights, so no light map is drawn. The same
// frame with and without it shows what the light map costs.
void TurnLightsOff(Scene& scene) {
    // Point lights are disabled rather than removed, so the component list is not altered while it
    // is being walked. Asking by typeid(Light) is what makes the unchecked downcast below valid.
    for (Component* c : scene.ComponentsOfType(typeid(Light))) {
        auto& light = static_cast<Light&>(*c);
        if (light.kind == Light::kWorld)
            light.intensity = 1;
        else
            light.enabled = false;
    }
}

// Steady frames' budget shares by screen size and light, for the summary after the run.
std::map<std::pair<int, bool>, double>& Shares() {
    // Keyed by screen height and whether the scene was lit. A local static exists from the first
    // call on, so the benchmarks that write it and the summary that reads it share one map.
    static std::map<std::pair<int, bool>, double> shares;
    return shares;
}

// One draw of a frame as the renderer asked for it, in SDL's own terms.
struct RecordedDraw {
    SDL_Texture* texture = nullptr;  // null: a filled rectangle
    SDL_FRect rect{};
    SDL_Color tint{};
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    bool flipX = false;
    // Handed unchanged to SDL_RenderCopyExF on replay, which reads it as degrees clockwise.
    double angle = 0;
};

// Rounds to the nearest step: 0.05 becomes 12.75 + 0.5 = 13.25, stored as 13. Clamping must come
// before the cast, because converting a float outside the range of Uint8 is undefined.
Uint8 Channel(float value) {
    return static_cast<Uint8>(std::clamp(value, 0.0f, 1.0f) * 255 + 0.5f);
}

// The SDL backend, noting while asked what a frame draws: the sprites, the rectangles and
// the light map, so that bare SDL calls can draw the very same frame.
class RecordingBackend final : public RenderBackend {
  public:
    explicit RecordingBackend(std::unique_ptr<SdlRenderBackend> sdl) : sdl_(std::move(sdl)) {}
    SdlRenderBackend& sdl() { return *sdl_; }
    // Switching on drops the previous list, so recording around a single frame leaves exactly that
    // frame's draws. Switching off keeps them for replay.
    void Record(bool on) {
        recording_ = on;
        if (on) draws.clear();
    }

    int width() const override { return sdl_->width(); }
    int height() const override { return sdl_->height(); }
    bool drawsPixels() const override { return true; }
    TextureId CreateTexture(SDL_Surface* surface) override { return sdl_->CreateTexture(surface); }
    TextureId CreateTargetTexture(int w, int h) override { return sdl_->CreateTargetTexture(w, h); }
    void DestroyTexture(TextureId texture) override { sdl_->DestroyTexture(texture); }
    void SetTextureBlend(TextureId texture, BlendMode mode) override {
        sdl_->SetTextureBlend(texture, mode);
    }
    void BeginFrame(Color background) override { sdl_->BeginFrame(background); }
    void SetTarget(TextureId target) override { sdl_->SetTarget(target); }
    void Clear(Color color) override {
        // BeginFrame's colour is not noted. If no Clear arrives while recording, the default
        // opaque black stays, which is also the colour Fixture::Frame passes to BeginFrame.
        if (recording_) clearColor = color;
        sdl_->Clear(color);
    }
    void DrawTexture(TextureId texture, const PixelRect& to, Color tint, bool flipX,
                     float angle) override {
        if (recording_) {
            RecordedDraw draw;
            // Resolves the engine's id to the raw SDL texture, which the replay uses directly. The
            // pointer is borrowed, so it is good only as long as the SDL backend keeps that
            // texture.
            draw.texture = sdl_->Find(texture);
            draw.rect = {to.x, to.y, to.w, to.h};
            draw.tint = {Channel(tint.r), Channel(tint.g), Channel(tint.b), Channel(tint.a)};
            if (draw.texture) SDL_GetTextureBlendMode(draw.texture, &draw.blend);
            draw.flipX = flipX;
            draw.angle = angle;
            // Growing this list can allocate, which does not disturb the allocation figures: the
            // benchmarks that count allocations never switch recording on.
            draws.push_back(draw);
        }
        sdl_->DrawTexture(texture, to, tint, flipX, angle);
    }
    void FillRect(const PixelRect& rect, Color color, BlendMode mode) override {
        if (recording_) {
            RecordedDraw draw;
            draw.rect = {rect.x, rect.y, rect.w, rect.h};
            draw.tint = {Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
            // Multiply maps to SDL's MOD, which scales the target's colour by the source's. A mode
            // not named here falls through to ordinary alpha blending.
            draw.blend = mode == BlendMode::kAdd        ? SDL_BLENDMODE_ADD
                         : mode == BlendMode::kMultiply ? SDL_BLENDMODE_MOD
                         : mode == BlendMode::kNone     ? SDL_BLENDMODE_NONE
                                                        : SDL_BLENDMODE_BLEND;
            draws.push_back(draw);
        }
        sdl_->FillRect(rect, color, mode);
    }
    void MultiplyByLightMap(const LightMapImage& map) override {
        // Kept beyond the frame, because the bare SDL loop uploads it again on each of its
        // iterations.
        if (recording_) lightMap = map;
        sdl_->MultiplyByLightMap(map);
    }
    void EndFrame() override { sdl_->EndFrame(); }
    bool SaveScreenshot(const std::string& path, std::string* error) override {
        return sdl_->SaveScreenshot(path, error);
    }

    std::vector<RecordedDraw> draws;
    Color clearColor{0, 0, 0, 1};
    LightMapImage lightMap;

  private:
    std::unique_ptr<SdlRenderBackend> sdl_;
    bool recording_ = false;
};

// The bare SDL frame's budget share by screen height.
std::map<int, double>& BareShares() {
    static std::map<int, double> shares;
    return shares;
}

// Owns the window and the scene; the scene's RenderSystem in turn owns the recording backend. If
// setup stops early, system stays null, so a benchmark must test it before calling Frame.
struct Fixture {
    Fixture(int width, int height) {
        // Must come before the video subsystem starts, since SDL reads the variable when it
        // chooses a driver. The final 1 overrides a value already set in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        window = SDL_CreateWindow("bench", 0, 0, width, height, SDL_WINDOW_HIDDEN);
        std::string error;
        auto backend = SdlRenderBackend::Create(window, true, &error);
        if (!backend) return;
        scene = std::make_unique<Scene>(engine::AddStandardSystems);
        BuildScene(*scene);
        system = &scene->System<RenderSystem>();
        auto recording = std::make_unique<RecordingBackend>(std::move(backend));
        // Taken before the move below empties the unique_ptr. It stays valid while the render
        // system keeps this backend.
        recorder = recording.get();
        system->SetBackend(std::move(recording));
    }
    ~Fixture() {
        // Goes first so that the backend, which draws to the window, is gone before the window is
        // destroyed. Left to the member's own destructor, the scene would outlive both the window
        // and the video subsystem.
        scene.reset();
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // Ticks before drawing, so the picture shows the state just advanced. Times taken around this
    // call therefore include the simulation step as well as the rendering.
    void Frame() {
        scene->Tick(kFrame);
        RenderBackend& backend = system->backend();
        backend.BeginFrame({0, 0, 0, 1});
        system->RenderWorld();
        backend.EndFrame();
    }
    SDL_Window* window = nullptr;
    std::unique_ptr<Scene> scene;
    RenderSystem* system = nullptr;
    RecordingBackend* recorder = nullptr;
};

// Expects the caller to have reset the allocation count and the cache statistics after warm-up, so
// that both describe measured frames alone. The sprite, particle and pool counts come from the
// last frame and are not averages.
void Report(benchmark::State& state, double seconds, RenderSystem& system) {
    double perFrame = seconds / static_cast<double>(state.iterations());
    state.counters["budget_share"] = perFrame / kBudgetSeconds;
    state.counters["cache_hit_rate"] = system.spriteCache().stats().HitRate();
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations.load()) / static_cast<double>(state.iterations());
    state.counters["sprites"] = system.lastFrame().sprites;
    state.counters["particles"] = system.lastFrame().particles;
    state.counters["pools"] = system.lastFrame().pools;
}

// Steady play: every texture is cached, so this is drawing alone. Arguments: width,
// height, and 1 for the night scene with its light map, 0 for daylight.
void BM_RenderFrame(benchmark::State& state) {
    Fixture f(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!f.system) {
        state.SkipWithError("no offscreen SDL renderer");
        return;
    }
    const bool lit = state.range(2) != 0;
    // Done before the warm-up, so the frames that fill the cache are lit the same way as the
    // measured ones.
    if (!lit) TurnLightsOff(*f.scene);
    // 120 steps of 1/60 s are two simulated seconds: two full idle cycles, more than one 1.2 s
    // star glow, and well past the 0.8 s a spark lives, so the trail has reached its steady size.
    for (int i = 0; i < 120; ++i) f.Frame();
    f.system->spriteCache().ResetStats();
    allocations = 0;
    double seconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        // The flag goes up after the first clock reading and comes down before the second, so
        // nothing but the frame itself is counted.
        countAllocations = true;
        f.Frame();
        countAllocations = false;
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    Report(state, seconds, *f.system);
    // The library may call this function several times with growing iteration counts; each call
    // overwrites the entry, so the summary shows the last one.
    Shares()[{static_cast<int>(state.range(1)), lit}] =
        seconds / static_cast<double>(state.iterations()) / kBudgetSeconds;
}
BENCHMARK(BM_RenderFrame)
    ->Args({kSmall[0], kSmall[1], 1})
    ->Args({kSmall[0], kSmall[1], 0})
    ->Args({kLarge[0], kLarge[1], 1})
    ->Args({kLarge[0], kLarge[1], 0})
    ->Unit(benchmark::kMillisecond);

// The floor: the same frame's sprites and light map drawn with plain SDL calls, every
// texture already at its drawn size and nothing of the engine in between. The light map is
// uploaded at its own resolution and stretched over the screen with SDL's multiply blend,
// the way a plain SDL program would light a frame.
void BM_BareSdlFrame(benchmark::State& state) {
    Fixture f(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!f.system) {
        state.SkipWithError("no offscreen SDL renderer");
        return;
    }
    // Lights stay on, because the summary sets this result against the lit run of BM_RenderFrame.
    // Warming up first means the recorded frame refers to textures that are already cached.
    for (int i = 0; i < 120; ++i) f.Frame();
    f.recorder->Record(true);
    f.Frame();
    // From here on no engine frame runs, so the recorded texture pointers, the draw list and the
    // light map stay as they are throughout the replay.
    f.recorder->Record(false);
    SDL_Renderer* renderer = f.recorder->sdl().renderer();
    const LightMapImage& map = f.recorder->lightMap;
    SDL_Texture* light = nullptr;
    // An empty map means the recorded frame had none, and SDL would refuse a texture of zero
    // width.
    if (map.width() > 0) {
        light = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                  map.width(), map.height());
        SDL_SetTextureBlendMode(light, SDL_BLENDMODE_MOD);
    }
    const Color clear = f.recorder->clearColor;
    double seconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        // Null selects the window itself, whatever target the engine's frame left set.
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_SetRenderDrawColor(renderer, Channel(clear.r), Channel(clear.g), Channel(clear.b), 255);
        SDL_RenderClear(renderer);
        // Replayed in recorded order, because a later draw covers or blends with the earlier ones.
        for (const RecordedDraw& draw : f.recorder->draws) {
            if (draw.texture) {
                // Colour and alpha modulation are state held by the texture, which several draws
                // may share with different tints, so both are set again before each copy. The
                // blend mode is already on the texture.
                SDL_SetTextureColorMod(draw.texture, draw.tint.r, draw.tint.g, draw.tint.b);
                SDL_SetTextureAlphaMod(draw.texture, draw.tint.a);
                SDL_RenderCopyExF(renderer, draw.texture, nullptr, &draw.rect, draw.angle, nullptr,
                                  draw.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
            } else {
                // A filled rectangle has no texture to carry its state, so blend mode and colour
                // are set on the renderer instead.
                SDL_SetRenderDrawBlendMode(renderer, draw.blend);
                SDL_SetRenderDrawColor(renderer, draw.tint.r, draw.tint.g, draw.tint.b,
                                       draw.tint.a);
                SDL_RenderFillRectF(renderer, &draw.rect);
            }
        }
        if (light) {
            // Uploaded on every iteration although the map never changes here, so the cost of
            // transferring it counts towards the frame. The pitch is four bytes per pixel,
            // matching ARGB8888. The copy follows all draws because multiplying only affects what
            // is already on the target.
            SDL_UpdateTexture(light, nullptr, map.data(), map.width() * 4);
            SDL_RenderCopy(renderer, light, nullptr, nullptr);
        }
        SDL_RenderPresent(renderer);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // Has to happen before the fixture goes out of scope, since the texture belongs to the
    // renderer that the fixture's backend holds.
    if (light) SDL_DestroyTexture(light);
    state.counters["draws"] = static_cast<double>(f.recorder->draws.size());
    state.counters["budget_share"] =
        seconds / static_cast<double>(state.iterations()) / kBudgetSeconds;
    BareShares()[static_cast<int>(state.range(1))] =
        seconds / static_cast<double>(state.iterations()) / kBudgetSeconds;
}
BENCHMARK(BM_BareSdlFrame)
    ->Args({kSmall[0], kSmall[1]})
    ->Args({kLarge[0], kLarge[1]})
    ->Unit(benchmark::kMillisecond);

// The first frame after a load or a resize: every drawing is rasterised again.
void BM_RenderFrameCold(benchmark::State& state) {
    Fixture f(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!f.system) {
        state.SkipWithError("no offscreen SDL renderer");
        return;
    }
    // One untimed frame absorbs the work done only once per scene, leaving the loop to measure the
    // cost of an emptied sprite cache.
    f.Frame();
    double seconds = 0;
    for (auto _ : state) {
        // Outside the timed span: throwing the textures away is not charged, only the frame that
        // has to make them again.
        f.system->spriteCache().Clear();
        auto start = std::chrono::steady_clock::now();
        f.Frame();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["budget_share"] =
        seconds / static_cast<double>(state.iterations()) / kBudgetSeconds;
}
BENCHMARK(BM_RenderFrameCold)
    ->Args({kSmall[0], kSmall[1]})
    ->Args({kLarge[0], kLarge[1]})
    ->Unit(benchmark::kMillisecond);

// Headless runs: the same frame through the null backend (no pixels, no rasterising).
void BM_RenderFrameNullBackend(benchmark::State& state) {
    Scene scene{engine::AddStandardSystems};
    BuildScene(scene);
    RenderSystem& system = scene.System<RenderSystem>();
    // There is no window to take a size from, so it is set by hand. SetBackend is not called
    // either, so the scene draws through the backend the render system starts with.
    system.SetScreenSize(kSmall[0], kSmall[1]);
    // Keeps the same order of calls as Fixture::Frame, so the two results differ by backend and
    // not by the work asked for.
    auto frame = [&] {
        scene.Tick(kFrame);
        system.backend().BeginFrame({0, 0, 0, 1});
        system.RenderWorld();
        system.backend().EndFrame();
    };
    for (int i = 0; i < 120; ++i) frame();
    system.spriteCache().ResetStats();
    allocations = 0;
    double seconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        countAllocations = true;
        frame();
        countAllocations = false;
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    Report(state, seconds, system);
}
BENCHMARK(BM_RenderFrameNullBackend)->Unit(benchmark::kMicrosecond);

void PrintSummary() {
    std::printf("\nsoftware frame, share of the 16.7 ms budget (same run):\n");
    for (const int* size : {kSmall, kLarge}) {
        auto& shares = Shares();
        auto lit = shares.find({size[1], true});
        auto dark = shares.find({size[1], false});
        // A size has no entry when its benchmark was filtered out on the command line or skipped
        // for want of a renderer.
        if (lit == shares.end()) continue;
        std::printf("  %4dx%-4d  %5.1f %%", size[0], size[1], 100 * lit->second);
        // Here dark is the daylight run, the one without a light map. With lit at 0.60 and dark at
        // 0.45 the light map takes 1 - 0.45 / 0.60 = 25 % of the frame.
        if (dark != shares.end() && lit->second > 0)
            std::printf("   without the light map %5.1f %%, the light map %4.1f %% of the frame",
                        100 * dark->second, 100 * (1 - dark->second / lit->second));
        std::printf("\n");
    }
    for (const int* size : {kSmall, kLarge}) {
        auto lit = Shares().find({size[1], true});
        auto bare = BareShares().find(size[1]);
        // The ratio needs both benchmarks to have run at this size, and a positive bare time to
        // divide by.
        if (lit == Shares().end() || bare == BareShares().end() || bare->second <= 0) continue;
        // Shares are turned back into milliseconds by the budget: 0.60 against 0.50 prints 1.20 x,
        // 10.00 ms against 8.33 ms. The 1.5 x bound is only printed; it does not affect the exit
        // code.
        std::printf(
            "  software frame %dx%d / bare SDL of the same draws | %.2f x (%.2f ms against "
            "%.2f ms) | <= 1.5 x |\n",
            size[0], size[1], lit->second / bare->second, lit->second * kBudgetSeconds * 1000,
            bare->second * kBudgetSeconds * 1000);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has already removed the flags it knows from argv, so anything left over is a
    // mistyped option and ends the run with 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Must follow the benchmarks, which fill the maps it reads.
    PrintSummary();
    return 0;
}
