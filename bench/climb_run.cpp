// The real game scene played by the autoplayer, headless (null render and audio): how many
// frames a second it simulates, what a frame costs against Box2D stepping the same bodies
// bare, the heap allocations a climbing frame makes (the goal is none), and whether the
// object count and memory stay flat over an hour of play (the Shadow swallows what falls
// behind, so they should).
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <malloc.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include "app/autoplayer.h"
#include "app/command_line.h"
#include "app/game_app.h"
#include "bench/allocation_counter.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_material.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "game/player/player_controller.h"
#include "game/world/planets.h"

namespace {

using Clock = std::chrono::steady_clock;

// The first bot of a session uses this seed and its successors the numbers after it, so
// repetitions start from the same play.
constexpr uint64_t kSeed = 1;
constexpr int kFps = 60;
constexpr int kFramesPerMinute = 60 * kFps;
// The bot leaves the menus in a few seconds; a run that has not begun by then never will.
constexpr int kRunStartLimit = kFramesPerMinute;
// The opening jump and the first platforms build up the scene's look-ups and pools.
constexpr int kSettleFrames = 300;
// 100 seconds of play at 60 frames a second. The bare Box2D benchmark uses the same count.
constexpr int kMeasuredFrames = 6000;
// Frames played into a run, 10 simulated seconds, before the bodies are copied into the bare
// world.
constexpr int kSnapshotAfter = 600;
// 20 simulated seconds of climbing before counting, so that first-time growth of pools and
// containers stays out of the steady figure.
constexpr int kAllocationWarmUp = 1200;
constexpr int kCountedFrames = 600;
// Over a thousand million runs, so in practice a bot does not finish within a benchmark.
constexpr int kManyRuns = 1 << 30;
// Frames 3600, 36000 and 216000. LongPlay looks at the checkpoints only on whole minutes and in
// this order, so they must be rising multiples of kFramesPerMinute.
constexpr std::array<int64_t, 3> kCheckpoints{1 * kFramesPerMinute, 10 * kFramesPerMinute,
                                              60 * kFramesPerMinute};
// Solver iterations of the bare world. They weigh directly on its cost, so the comparison with the
// game depends on them.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr float kDefaultFriction = 0.4f;

// A folder of its own for the save file and the preferences, gone afterwards.
class ScratchFolder {
  public:
    ScratchFolder() {
        // A writable array, not a pointer to a literal, because mkdtemp replaces the X characters
        // in place. If it fails, path_ stays empty and the destructor removes nothing.
        char pattern[] = "/tmp/lumivale-climb-XXXXXX";
        if (const char* made = mkdtemp(pattern)) path_ = made;
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() {
        // The overload that takes an error code reports a failed removal there instead of throwing
        // out of a destructor.
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

app::Options HeadlessOptions(const std::string& dataDir) {
    app::Options options;
    options.headless = true;
    options.seed = kSeed;
    options.fps = kFps;
    options.dataDir = dataDir;
    options.bot = true;
    return options;
}

// The game as `lumivale --headless --bot` runs it, one frame at a time. The folder is
// declared first so that it outlives the game that writes into it.
class Session {
  public:
    Session() : game_(HeadlessOptions(folder_.path())) { NewBot(); }

    engine::Scene& scene() { return game_.scene(); }
    app::GameApp& game() { return game_; }
    app::Autoplayer& bot() { return *bot_; }
    int64_t frame() { return scene().time().frameCount; }

    void Frame() {
        // The bot decides before the frame that reads its input. Time advances by the game's own
        // frame time, not the clock, so a slow machine plays the same frames.
        bot_->BeforeFrame();
        game_.Frame(game_.frameTime());
    }

    // Keeps the play going past the bot's last run: a fresh bot takes over from whatever
    // screen the old one left.
    void EndlessFrame() {
        if (bot_->finished()) NewBot();
        Frame();
    }

    bool Climbing() {
        // There may be no player object at all, which counts as not climbing.
        auto* player = scene().FindObjectOfType<game::PlayerController>();
        return player && !player->inMenu;
    }

    // Plays until a run is under way, then `more` frames; false if no run began.
    bool PlayIntoRun(int more) {
        // Gives up after 3600 frames, one simulated minute, so a bot stuck in the menus cannot
        // hang the benchmark.
        for (int i = 0; i < kRunStartLimit && !Climbing(); ++i) Frame();
        if (!Climbing()) return false;
        for (int i = 0; i < more; ++i) Frame();
        return true;
    }

    // A replaced bot takes its results with it, so NewBot adds them to earlierRuns_ first. With 4
    // runs from old bots and 2 from the present one this is 6.
    size_t runsEnded() const { return earlierRuns_ + bot_->results().size(); }

  private:
    void NewBot() {
        if (bot_) earlierRuns_ += bot_->results().size();
        // Each new bot gets the next seed, 1, 2, 3 and so on, so a successor does not simply
        // repeat the plan of the one before.
        bot_ = std::make_unique<app::Autoplayer>(game_.scene(), kSeed + botsStarted_, kManyRuns);
        ++botsStarted_;
    }

    ScratchFolder folder_;
    app::GameApp game_;
    // Declared after game_ and so destroyed before it, since the bot was given the game's scene.
    std::unique_ptr<app::Autoplayer> bot_;
    size_t earlierRuns_ = 0;
    int botsStarted_ = 0;
};

// Results of the bare world, one entry per repetition; the two lists grow together.
struct Bare {
    std::vector<double> frameSeconds;
    std::vector<double> stepsPerFrame;
};

// Figures the benchmarks leave for the summary, one entry per repetition.
struct Figures {
    std::vector<double> gameFrameSeconds;
    std::vector<double> botSeconds;
    std::vector<double> gameStepsPerFrame;
    // Inside the same measured frames: the physics world's steps and Box2D's Step in them.
    std::vector<double> layerPerFrame;
    std::vector<double> box2dPerFrame;
    std::vector<double> copyFrameNews;
    std::vector<double> residentRatio;
    Bare bareSleeping;
    Bare bareAwake;
    std::vector<std::string> lines;
};
Figures gFigures;

// Takes the list by value because it sorts it. An empty list gives 0, which PrintSummary reads as
// "not measured"; an even count averages the middle two, so 1, 2, 4, 10 gives 3.
double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Prints at once, to show progress during a long benchmark, and keeps the line for the summary.
// Text beyond 511 characters is cut off.
void Note(const char* format, auto... values) {
    char line[512];
    std::snprintf(line, sizeof line, format, values...);
    std::printf("%s\n", line);
    std::fflush(stdout);
    gFigures.lines.emplace_back(line);
}

// Times the autoplayer and the game separately over the same frames of a climb. The physics world
// measures its own steps meanwhile, so the layer and Box2D figures come from the very frames whose
// total is taken here. Each repetition builds a new session and adds one entry to the lists in
// gFigures.
void ClimbFrame(benchmark::State& state) {
    Session session;
    if (!session.PlayIntoRun(kSettleFrames)) {
        state.SkipWithError("the autoplayer did not start a run");
        return;
    }
    size_t runsBefore = session.runsEnded();
    Clock::duration inBot{};
    Clock::duration inGame{};
    int64_t steps = 0;
    app::GameApp& game = session.game();
    float frameTime = game.frameTime();
    auto& physics = session.scene().System<engine::PhysicsWorld>();
    // Switched on only after the run-up, so the settling frames are not in the timing.
    physics.MeasureSteps(true);
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        // Does the work of Session::Frame by hand, because a clock reading is needed between the
        // bot and the game.
        session.bot().BeforeFrame();
        Clock::time_point botDone = Clock::now();
        game.Frame(frameTime);
        Clock::time_point frameDone = Clock::now();
        inBot += botDone - start;
        inGame += frameDone - botDone;
        steps += session.scene().stepsLastFrame();
    }
    double frames = static_cast<double>(state.iterations());
    double gameSeconds = std::chrono::duration<double>(inGame).count();
    double botSeconds = std::chrono::duration<double>(inBot).count();
    const engine::PhysicsWorld::StepTiming timing = physics.stepTiming();
    physics.MeasureSteps(false);
    gFigures.layerPerFrame.push_back(timing.layerSeconds / frames);
    gFigures.box2dPerFrame.push_back(timing.box2dSeconds / frames);
    state.counters["layer_us"] = timing.layerSeconds / frames * 1e6;
    state.counters["box2d_us"] = timing.box2dSeconds / frames * 1e6;
    // A rate counter is divided by the measured time, which UseRealTime makes wall time. It
    // therefore includes the bot, unlike frame_us below.
    state.counters["sim_fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["frame_us"] = gameSeconds / frames * 1e6;
    state.counters["bot_us"] = botSeconds / frames * 1e6;
    state.counters["steps_per_frame"] = static_cast<double>(steps) / frames;
    state.counters["runs_ended"] = static_cast<double>(session.runsEnded() - runsBefore);
    state.counters["components"] = static_cast<double>(session.scene().components().size());
    gFigures.gameFrameSeconds.push_back(gameSeconds / frames);
    gFigures.botSeconds.push_back(botSeconds / frames);
    gFigures.gameStepsPerFrame.push_back(static_cast<double>(steps) / frames);
}
// The iteration count is fixed so that the library does not choose one itself: each repetition
// then covers the same stretch of play.
BENCHMARK(ClimbFrame)
    ->Iterations(kMeasuredFrames)
    ->Repetitions(5)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// The scene's bodies copied once into a plain b2World: every shown object with a
// Rigidbody or enabled BoxColliders, with its type, place, velocity, boxes and trigger
// flags. What the engine adds on top (transform sync, one-way platforms, trigger
// tracking, the components' physics hooks) is what the comparison prices.
class BareWorld {
  public:
    BareWorld(engine::Scene& scene, bool allowSleep)
        : world_(b2Vec2(0, engine::PhysicsWorld::kGravity)) {
        world_.SetAllowSleeping(allowSleep);
        std::vector<engine::GameObject*> objects;
        // An object is listed once per matching component: one with a Rigidbody and two
        // BoxColliders appears three times. Sorting brings the equal pointers together and unique
        // leaves one, so Copy makes a single body for it.
        for (engine::Component* component : scene.components())
            if (dynamic_cast<engine::Rigidbody*>(component) ||
                dynamic_cast<engine::BoxCollider*>(component))
                objects.push_back(&component->gameObject());
        std::sort(objects.begin(), objects.end());
        objects.erase(std::unique(objects.begin(), objects.end()), objects.end());
        for (engine::GameObject* object : objects) {
            // Hidden objects and those about to be removed are left out, and their number is
            // reported as hidden_skipped.
            if (!object->activeInHierarchy() || object->removalPending()) {
                ++skipped_;
                continue;
            }
            Copy(*object);
        }
    }

    void Frame(float frameTime) {
        // Time is saved up and spent in fixed steps. A frame of 1/60 s against a step of 0.02 s
        // gives no step in the first frame and one in each of the next few: about five steps in
        // six frames, or 0.83 a frame. The rest carries over, so no time is lost.
        accumulator_ += frameTime;
        while (accumulator_ >= engine::Time::kFixedDeltaTime) {
            accumulator_ -= engine::Time::kFixedDeltaTime;
            world_.Step(engine::Time::kFixedDeltaTime, kVelocityIterations, kPositionIterations);
            ++steps_;
        }
    }

    int bodies() const { return world_.GetBodyCount(); }
    int fixtures() const { return fixtures_; }
    int triggers() const { return triggers_; }
    int dynamicBodies() const { return dynamic_; }
    int skipped() const { return skipped_; }
    int64_t steps() const { return steps_; }
    int awakeBodies() const {
        int awake = 0;
        // Static bodies are left out of the count. The && binds tighter than the ?:, so a body
        // adds 1 only when both conditions hold.
        for (const b2Body* body = world_.GetBodyList(); body; body = body->GetNext())
            awake += body->IsAwake() && body->GetType() != b2_staticBody ? 1 : 0;
        return awake;
    }

  private:
    void Copy(engine::GameObject& object) {
        // Without a Rigidbody the definition keeps Box2D's defaults, a static body at rest. This
        // is how plain colliders become fixed ground.
        auto* rigidbody = object.GetComponent<engine::Rigidbody>();
        engine::Vec2 at = object.transform().position().xy();
        engine::Vec3 scale = object.transform().lossyScale();
        b2BodyDef def;
        def.position.Set(at.x, at.y);
        if (rigidbody) {
            def.type = rigidbody->type == engine::BodyType::kDynamic     ? b2_dynamicBody
                       : rigidbody->type == engine::BodyType::kKinematic ? b2_kinematicBody
                                                                         : b2_staticBody;
            def.gravityScale = rigidbody->gravityScale;
            def.fixedRotation = rigidbody->freezeRotation;
            // Negative damping would add speed at each step, so it is raised to 0.
            def.linearDamping = std::max(0.0f, rigidbody->linearDamping);
            engine::Vec2 velocity = rigidbody->velocity();
            def.linearVelocity.Set(velocity.x, velocity.y);
        }
        b2Body* body = world_.CreateBody(&def);
        if (def.type == b2_dynamicBody) ++dynamic_;
        std::vector<engine::BoxCollider*> boxes;
        float area = 0;
        for (const auto& component : object.components()) {
            auto* box = dynamic_cast<engine::BoxCollider*>(component.get());
            if (!box || !box->enabled) continue;
            boxes.push_back(box);
            // Summed over all enabled boxes, triggers included, before any fixture is made, since
            // each density below needs the total. Scale may be negative, hence the absolute value.
            area += std::abs(box->size.x * scale.x * box->size.y * scale.y);
        }
        float mass = rigidbody ? rigidbody->mass : 1;
        for (engine::BoxCollider* box : boxes) {
            // SetAsBox takes half sizes. The floor of b2_linearSlop keeps a box with no width or
            // height from becoming a degenerate polygon.
            float halfX = std::max(std::abs(box->size.x * scale.x) / 2, b2_linearSlop);
            float halfY = std::max(std::abs(box->size.y * scale.y) / 2, b2_linearSlop);
            // The sign of the scale is kept here, unlike in the sizes, so a mirrored object has
            // its box on the mirrored side.
            b2Vec2 center(box->offset.x * scale.x, box->offset.y * scale.y);
            b2PolygonShape shape;
            shape.SetAsBox(halfX, halfY, center, 0);
            b2FixtureDef fixture;
            // A local shape is enough, because CreateFixture makes its own copy of it.
            fixture.shape = &shape;
            fixture.isSensor = box->isTrigger;
            // Spreads the mass by area. A mass of 2 over boxes of 1x1 and 1x3 gives a density of
            // 0.5 and fixture masses of 0.5 and 1.5, which add up to 2 again. With no area the
            // division is avoided and the density is 1.
            fixture.density = area > 0 ? mass / area : 1;
            fixture.friction =
                box->sharedMaterial ? box->sharedMaterial->friction : kDefaultFriction;
            fixture.restitution = box->sharedMaterial ? box->sharedMaterial->bounciness : 0;
            body->CreateFixture(&fixture);
            ++fixtures_;
            triggers_ += box->isTrigger ? 1 : 0;
        }
    }

    b2World world_;
    // Simulated seconds not yet stepped; after Frame it is below one fixed step.
    double accumulator_ = 0;
    int64_t steps_ = 0;
    int fixtures_ = 0;
    int triggers_ = 0;
    int dynamic_ = 0;
    int skipped_ = 0;
};

// With sleep allowed, as the engine's world has it, Box2D soon parks the character on its
// platform; kept awake it is the dearest the same bodies can be.
void BareBox2dFrame(benchmark::State& state) {
    // The benchmark's argument: 1 lets bodies fall asleep, 0 keeps them awake.
    bool allowSleep = state.range(0) != 0;
    // Declared outside the block so that the copy outlives the session. The game is torn down
    // before timing starts and only the bare world is left to step. BareWorld must therefore hold
    // no pointers into the scene.
    std::unique_ptr<BareWorld> world;
    float frameTime = 0;
    {
        Session session;
        if (!session.PlayIntoRun(kSnapshotAfter)) {
            state.SkipWithError("the autoplayer did not start a run");
            return;
        }
        world = std::make_unique<BareWorld>(session.scene(), allowSleep);
        frameTime = session.game().frameTime();
    }
    // Timed by hand as well, because PrintSummary needs the seconds per frame and the library's
    // own timing is not read back here.
    Clock::time_point start = Clock::now();
    for (auto _ : state) world->Frame(frameTime);
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    double frames = static_cast<double>(state.iterations());
    double stepsPerFrame = static_cast<double>(world->steps()) / frames;
    state.counters["steps_per_frame"] = stepsPerFrame;
    state.counters["bodies"] = world->bodies();
    state.counters["dynamic"] = world->dynamicBodies();
    state.counters["fixtures"] = world->fixtures();
    state.counters["triggers"] = world->triggers();
    state.counters["hidden_skipped"] = world->skipped();
    state.counters["awake_at_end"] = world->awakeBodies();
    // The two variants fill separate lists, which the summary compares with the game one after the
    // other.
    Bare& figures = allowSleep ? gFigures.bareSleeping : gFigures.bareAwake;
    figures.frameSeconds.push_back(seconds / frames);
    figures.stepsPerFrame.push_back(stepsPerFrame);
}
BENCHMARK(BareBox2dFrame)
    ->ArgName("sleep")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(kMeasuredFrames)
    ->Repetitions(5)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// A stamp of what the scene holds: a copied template adds components at once, a removal
// takes them away at the end of the frame, and every new object gets the next serial.
struct SceneStamp {
    size_t components = 0;
    uint64_t newestSerial = 0;

    // Walks the components, so an object that has none does not show in the stamp.
    static SceneStamp Of(const engine::Scene& scene) {
        SceneStamp stamp;
        stamp.components = scene.components().size();
        for (const engine::Component* component : scene.components())
            stamp.newestSerial = std::max(stamp.newestSerial, component->gameObject().serial());
        return stamp;
    }
};

// One counted frame: what it allocated and whether it copied or removed objects. Kept at
// namespace scope so that a debugger stopped after the count can read them all.
struct FrameAllocations {
    size_t news = 0;
    size_t mallocs = 0;
    // A frame that both copies and removes is marked as created only, so each frame falls into one
    // group: copy, removal or quiet.
    bool created = false;
    bool removed = false;
};
std::array<FrameAllocations, kCountedFrames> gCounted;

// Counts the allocations of 600 climbing frames, then sorts the frames into copies, removals and
// quiet ones. The counting switch is on only around the two calls of interest, so the stamps and
// the reporting do not count themselves. The records go into a fixed array, which needs no heap
// while the frames are played.
void SteadyAllocations(benchmark::State& state) {
    for (auto _ : state) {
        Session session;
        if (!session.PlayIntoRun(kAllocationWarmUp)) {
            state.SkipWithError("the autoplayer did not start a run");
            return;
        }
        size_t runsBefore = session.runsEnded();
        int climbing = 0;
        SceneStamp before = SceneStamp::Of(session.scene());
        size_t botNews = 0;
        app::GameApp& game = session.game();
        for (FrameAllocations& counted : gCounted) {
            // The bot is the test's player, not the game: its allocations are kept apart.
            gNews = 0;
            gCounting = true;
            session.bot().BeforeFrame();
            gCounting = false;
            botNews += gNews;
            // Both counters go back to 0 because the bot's call may have raised either; only its
            // operator new count is kept, in botNews.
            gNews = 0;
            gMallocs = 0;
            gCounting = true;
            game.Frame(game.frameTime());
            gCounting = false;
            // The two figures do not overlap: operator new calls __libc_malloc directly and so
            // does not pass through the counting malloc.
            counted.news = gNews;
            counted.mallocs = gMallocs;
            SceneStamp after = SceneStamp::Of(session.scene());
            // Compares serials, not component counts: a frame that adds and removes equally many
            // components would otherwise look quiet.
            counted.created = after.newestSerial != before.newestSerial;
            // A removal lowers the component count without a new serial. Copy frames are excluded
            // even when their count fell.
            counted.removed = !counted.created && after.components < before.components;
            // Each frame is compared with the one just before it, not with the start.
            before = after;
            climbing += session.Climbing() ? 1 : 0;
        }
        size_t news = 0, mallocs = 0, quietNews = 0, quietMallocs = 0, copyNews = 0;
        size_t removalNews = 0;
        int quiet = 0, copies = 0, removals = 0, quietWithNews = 0;
        for (const FrameAllocations& counted : gCounted) {
            news += counted.news;
            mallocs += counted.mallocs;
            if (counted.created) {
                ++copies;
                copyNews += counted.news;
            } else if (counted.removed) {
                ++removals;
                removalNews += counted.news;
            } else {
                ++quiet;
                quietNews += counted.news;
                quietMallocs += counted.mallocs;
                // Counts frames that allocated at all, which tells a steady trickle from a few
                // large bursts with the same average.
                quietWithNews += counted.news ? 1 : 0;
            }
        }
        // A group may hold no frames, for example when nothing was removed; its average is then 0
        // instead of a division by zero.
        auto per = [](size_t count, int frames) {
            return frames ? static_cast<double>(count) / frames : 0.0;
        };
        state.counters["new_per_frame"] = per(news, kCountedFrames);
        state.counters["new_per_quiet_frame"] = per(quietNews, quiet);
        state.counters["malloc_per_frame"] = per(mallocs, kCountedFrames);
        state.counters["copy_frames"] = copies;
        Note("allocations over %d frames of climbing (%d of them in play, %zu runs ended):",
             kCountedFrames, climbing, session.runsEnded() - runsBefore);
        Note("  operator new per frame, all frames: %.3f (%zu in total)", per(news, kCountedFrames),
             news);
        Note(
            "  operator new per frame outside template copies and removals: %.3f (%zu in %d "
            "frames; %d of them allocate)",
            per(quietNews, quiet), quietNews, quiet, quietWithNews);
        Note("  operator new per frame outside template copies: %.3f",
             per(quietNews + removalNews, quiet + removals));
        Note("  operator new per template-copy frame: %.3f (%d frames)", per(copyNews, copies),
             copies);
        // Without a copy frame there is nothing to record. A stored 0 would pull the median down
        // and look like a met goal.
        if (copies) gFigures.copyFrameNews.push_back(per(copyNews, copies));
        Note("  operator new per removal-only frame: %.3f (%d frames)", per(removalNews, removals),
             removals);
        Note("  malloc (C code) per frame: %.3f, outside copies and removals: %.3f",
             per(mallocs, kCountedFrames), per(quietMallocs, quiet));
        Note("  the autoplayer itself (not counted above): %.3f operator new per frame",
             per(botNews, kCountedFrames));
    }
}
// One iteration is enough, as it plays and averages its own 600 frames; the time shown includes
// the warm-up.
BENCHMARK(SteadyAllocations)->Iterations(1)->Unit(benchmark::kMillisecond);

long ResidentKilobytes() {
    // Each line of this file begins with a name ending in a colon. The loop reads that word, skips
    // the rest of the line and stops at VmRSS, whose number is in kB. If the file or the line is
    // missing the result is -1.
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = -1;
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> value;
            break;
        }
        status.ignore(1 << 12, '\n');
    }
    return value;
}

size_t DistinctObjects(const engine::Scene& scene) {
    std::vector<const engine::GameObject*> objects;
    objects.reserve(scene.components().size());
    for (const engine::Component* component : scene.components())
        objects.push_back(&component->gameObject());
    std::sort(objects.begin(), objects.end());
    // unique moves the distinct pointers to the front and returns their end. The distance is the
    // count, so nothing needs erasing: A, A, B gives 2.
    return static_cast<size_t>(std::unique(objects.begin(), objects.end()) - objects.begin());
}

// What the scene holds and what the process uses at one moment of the long play.
struct Census {
    size_t components = 0;
    size_t objects = 0;
    size_t terrain = 0;
    size_t planets = 0;
    long residentKb = 0;
    size_t heapKb = 0;

    static Census Of(const engine::Scene& scene) {
        Census census;
        census.components = scene.components().size();
        census.objects = DistinctObjects(scene);
        census.terrain = scene.FindAllWithTag("Terrain").size();
        census.planets = scene.ComponentsOfType(typeid(game::Planets)).size();
        census.residentKb = ResidentKilobytes();
        // uordblks is the number of bytes handed out by malloc and not yet freed. Unlike VmRSS it
        // leaves out freed memory that the allocator still holds, so the two can move apart.
        census.heapKb = mallinfo2().uordblks / 1024;
        return census;
    }
};

// The smallest and largest of each figure over the samples taken.
struct CensusRange {
    Census low;
    Census high;
    bool empty = true;

    void Add(const Census& c) {
        // Takes a pointer to a member, so one lambda serves both the size_t and the long fields.
        // The first sample sets low and high alike, because the zeros in a new Census would
        // otherwise stay as the minimum. Samples of 120, 100 and 150 leave 100 and 150.
        auto widen = [&](auto Census::*field) {
            low.*field = empty ? c.*field : std::min(low.*field, c.*field);
            high.*field = empty ? c.*field : std::max(high.*field, c.*field);
        };
        widen(&Census::components);
        widen(&Census::objects);
        widen(&Census::terrain);
        widen(&Census::planets);
        widen(&Census::residentKb);
        widen(&Census::heapKb);
        // Cleared only after all the fields, as each widen call above still needs to know whether
        // this is the first sample.
        empty = false;
    }
};

// Plays one session for an hour of simulated time and takes a census each minute. All the samples
// widen the range; those at 1, 10 and 60 minutes are also printed and stored as counters. The bot
// is replaced when it finishes, so play does not stop before the last checkpoint.
void LongPlay(benchmark::State& state) {
    for (auto _ : state) {
        Session session;
        CensusRange range;
        long residentAt10 = 0;
        Clock::time_point start = Clock::now();
        size_t next = 0;
        while (next < kCheckpoints.size()) {
            session.EndlessFrame();
            // Frames between whole minutes are only played; the census walks the whole scene and
            // is too dear to take each time.
            if (session.frame() % kFramesPerMinute != 0) continue;
            Census census = Census::Of(session.scene());
            range.Add(census);
            // Minutes 2 to 9 and 11 to 59 stop here: they count towards the range but print no
            // line of their own.
            if (session.frame() < kCheckpoints[next]) continue;
            Note(
                "after %2lld min (%lld frames): components %zu, Terrain %zu, objects with "
                "components %zu, planets %zu, VmRSS %ld kB, heap in use %zu kB, runs ended %zu, "
                "%s",
                static_cast<long long>(kCheckpoints[next] / kFramesPerMinute),
                static_cast<long long>(session.frame()), census.components, census.terrain,
                census.objects, census.planets, census.residentKb, census.heapKb,
                session.runsEnded(), session.Climbing() ? "climbing" : "in the menus");
            std::string suffix = std::to_string(kCheckpoints[next] / kFramesPerMinute) + "min";
            state.counters["components_" + suffix] = static_cast<double>(census.components);
            state.counters["terrain_" + suffix] = static_cast<double>(census.terrain);
            state.counters["rss_kB_" + suffix] = static_cast<double>(census.residentKb);
            // The 10 minute figure is the base of the growth ratio, taken late enough for start-up
            // growth to be over. A failed reading of -1 is kept out by the test for more than 0
            // below.
            if (kCheckpoints[next] == 10 * kFramesPerMinute) residentAt10 = census.residentKb;
            if (kCheckpoints[next] == 60 * kFramesPerMinute && residentAt10 > 0)
                gFigures.residentRatio.push_back(static_cast<double>(census.residentKb) /
                                                 static_cast<double>(residentAt10));
            ++next;
        }
        // Covers the whole play including the menus and the censuses, so the frame rate printed
        // from it is not the one ClimbFrame measures.
        double wall = std::chrono::duration<double>(Clock::now() - start).count();
        Note(
            "  sampled each minute: components %zu..%zu, Terrain %zu..%zu, planets %zu..%zu, "
            "VmRSS %ld..%ld kB, heap in use %zu..%zu kB",
            range.low.components, range.high.components, range.low.terrain, range.high.terrain,
            range.low.planets, range.high.planets, range.low.residentKb, range.high.residentKb,
            range.low.heapKb, range.high.heapKb);
        Note("  %lld frames in %.1f s of wall time: %.0f simulated frames per second",
             static_cast<long long>(session.frame()), wall,
             static_cast<double>(session.frame()) / wall);
    }
}
BENCHMARK(LongPlay)->Iterations(1)->Unit(benchmark::kSecond);

// Puts the figures of all the benchmarks side by side once they have run. A benchmark left out by
// a filter or skipped leaves its lists empty, and the checks on medians and lists then drop the
// lines that need it.
void PrintSummary() {
    std::printf("\n--- climb run summary (seed %llu, %d fps, headless) ---\n",
                static_cast<unsigned long long>(kSeed), kFps);
    double gameFrame = Median(gFigures.gameFrameSeconds);
    double bot = Median(gFigures.botSeconds);
    if (gameFrame > 0) {
        // The rate comes from both costs: 18 us for the game and 2 us for the bot make 20 us a
        // frame, or 50000 frames a second.
        std::printf("simulated frames per second (bot + frame, median of %zu x %d frames): %.0f\n",
                    gFigures.gameFrameSeconds.size(), kMeasuredFrames, 1 / (gameFrame + bot));
        std::printf("game frame (GameApp::Frame): %.2f us, autoplayer: %.2f us, %.4f steps/frame\n",
                    gameFrame * 1e6, bot * 1e6, Median(gFigures.gameStepsPerFrame));
    }
    auto compare = [&](const Bare& bare, const char* how) {
        double bareFrame = Median(bare.frameSeconds);
        double bareSteps = Median(bare.stepsPerFrame);
        // Each of the three is a divisor or the subject of the ratio, so a missing one ends the
        // comparison.
        if (gameFrame <= 0 || bareFrame <= 0 || bareSteps <= 0) return;
        // Dividing by the steps per frame turns the frame cost into a step cost: 5 us a frame at
        // 0.8333 steps is 6 us a step.
        std::printf(
            "bare Box2D of the same bodies, %s: %.3f us per frame, %.3f us per 0.02 s "
            "step\n",
            how, bareFrame * 1e6, bareFrame / bareSteps * 1e6);
        std::printf("  ratio game frame / bare Box2D frame (both %.4f steps per frame): %.1f\n",
                    bareSteps, gameFrame / bareFrame);
    };
    compare(gFigures.bareSleeping, "sleep allowed");
    compare(gFigures.bareAwake, "kept awake");
    // Repeats the lines from Note, which scrolled past between the library's own output.
    for (const std::string& line : gFigures.lines) std::printf("%s\n", line.c_str());

    // The table, each ratio taken inside one run.
    std::printf("\n--- figures ---\n");
    double layer = Median(gFigures.layerPerFrame);
    double box2d = Median(gFigures.box2dPerFrame);
    if (box2d > 0) {
        // The layer's time contains the Box2D step. With 12 us for the layer and 10 us for the
        // step the ratio is 1.20, and the engine's own share on top is 0.20.
        std::printf(
            "engine physics layer / Box2D step inside it: %.2f (goal <= 1.5; %.2f us "
            "against %.2f us a frame; without the step itself: %.2f)\n",
            layer / box2d, layer * 1e6, box2d * 1e6, (layer - box2d) / box2d);
        // Both figures come from the ClimbFrame repetitions, so box2d above 0 means that gameFrame
        // was recorded too.
        std::printf("whole game frame / Box2D step in the same frames: %.2f (goal <= 3)\n",
                    gameFrame / box2d);
    }
    if (!gFigures.copyFrameNews.empty())
        std::printf("heap allocations in a frame that copies a template: %.2f (goal <= 2)\n",
                    Median(gFigures.copyFrameNews));
    if (!gFigures.residentRatio.empty())
        std::printf("resident memory after 60 simulated minutes / after 10: %.3f (goal <= 1.02)\n",
                    Median(gFigures.residentRatio));
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has already taken out the flags it knows, so anything left is a mistyped one and
    // ends the program before the long benchmarks start.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Runs last because it reads gFigures, which the benchmarks fill as they go.
    PrintSummary();
    return 0;
}
