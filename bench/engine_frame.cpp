// One frame of a busy scene through the engine, against Box2D stepping the same bodies
// bare, and the heap allocations a steady frame makes (the goal is none).
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/allocation_counter.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_material.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/standard_systems.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr float kStep = engine::Time::kFixedDeltaTime;
// Frames run before anything is timed or counted, so one-off setup costs stay out of the figures:
// 300 / 60 = 5 seconds of play in the engine scene.
constexpr int kWarmUpFrames = 300;
constexpr int kCountedFrames = 600;
constexpr int kStaticBoxes = 200;
constexpr int kTriggers = 20;
constexpr float kArenaWidth = 40;
constexpr float kArenaHeight = 20;
// The sway is kSwing * sin(kSwingSpeed * t + phase), so an area's top speed is 3 * 1.3 = 3.9 units
// per second.
constexpr float kSwing = 3;
constexpr float kSwingSpeed = 1.3f;

struct Box {
    engine::Vec2 center;
    engine::Vec2 size;
};

// A walled arena (120 boxes) with 80 ledges inside it.
std::vector<Box> StaticBoxes() {
    std::vector<Box> boxes;
    // Floor and ceiling. Centres sit half a unit outside the arena, so the inner faces lie exactly
    // on y = 0 and y = kArenaHeight. The literal 40 here and the 20 below repeat kArenaWidth and
    // kArenaHeight and must change with them.
    for (int i = 0; i < 40; ++i) {
        float x = static_cast<float>(i) + 0.5f;
        boxes.push_back({{x, -0.5f}, {1, 1}});
        boxes.push_back({{x, kArenaHeight + 0.5f}, {1, 1}});
    }
    for (int i = 0; i < 20; ++i) {
        float y = static_cast<float>(i) + 0.5f;
        boxes.push_back({{-0.5f, y}, {1, 1}});
        boxes.push_back({{kArenaWidth + 0.5f, y}, {1, 1}});
    }
    // Odd rows shift right by 1.5 so ledges do not line up vertically. The last ledge of an odd
    // row is centred at 2 + 36 + 1.5 = 39.5 and reaches 40.1, slightly into the right wall; static
    // bodies do not collide with one another, so this costs no contacts.
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 10; ++column)
            boxes.push_back({{2 + 4 * static_cast<float>(column) + (row % 2) * 1.5f,
                              2 + 2.2f * static_cast<float>(row)},
                             {1.2f, 0.28f}});
    return boxes;
}

// Lays the areas out five to a row, relying on integer division for the row: i = 7 gives column 2,
// row 1, so (20, 7.5). Swing and half width together fit the arena exactly: the first column
// reaches 4 - 3 - 1 = 0 and the last 36 + 3 + 1 = 40.
engine::Vec2 TriggerHome(int i) {
    return {4 + 8 * static_cast<float>(i % 5), 3 + 4.5f * static_cast<float>(i / 5)};
}

// Offsets each area by 0.7 radians from the previous one so they do not all move in unison.
float TriggerPhase(int i) {
    return 0.7f * static_cast<float>(i);
}

// A pure function of index and time, used by both the engine scene and BareWorld. Keeping a single
// formula is what makes the two workloads comparable.
engine::Vec2 TriggerAt(int i, double time) {
    engine::Vec2 home = TriggerHome(i);
    float t = static_cast<float>(time);
    return {home.x + kSwing * std::sin(t * kSwingSpeed + TriggerPhase(i)), home.y};
}

// Starts the ball clear of the ledges: it spans y 9.9 to 10.3, between the rows centred at 8.6 and
// 10.8.
const engine::Vec2 kBallStart{20.3f, 10.1f};
const engine::Vec2 kBallVelocity{7, 3};
const engine::Vec2 kBallSize{0.4f, 0.4f};
const engine::Vec2 kTriggerSize{2, 2};

// Sways a trigger area from side to side.
class Sway : public engine::ComponentOf<Sway> {
  public:
    explicit Sway(int index) : index_(index) {}
    void Update() override {
        // The position is recomputed from the scene clock instead of being advanced by increments,
        // so no error builds up over a long run.
        engine::Vec2 at = TriggerAt(index_, scene().time().time);
        transform().SetPosition({at.x, at.y, 0});
    }

  private:
    int index_;
};

// Any change to sizes, body types or materials here needs the same change in BareWorld's
// constructor, or the printed ratios compare different work.
void BuildScene(engine::Scene& scene) {
    for (const Box& box : StaticBoxes()) {
        engine::GameObject& object = scene.Create("Ledge");
        object.transform().SetPosition({box.center.x, box.center.y, 0});
        object.AddComponent<engine::BoxCollider>().size = box.size;
    }
    for (int i = 0; i < kTriggers; ++i) {
        engine::GameObject& object = scene.Create("Area");
        // Placed at its time-zero position, which already includes the phase offset, not at its
        // home.
        engine::Vec2 at = TriggerAt(i, 0);
        object.transform().SetPosition({at.x, at.y, 0});
        object.AddComponent<engine::Rigidbody>().type = engine::BodyType::kKinematic;
        auto& collider = object.AddComponent<engine::BoxCollider>();
        collider.size = kTriggerSize;
        collider.isTrigger = true;
        object.AddComponent<Sway>(i);
    }
    engine::GameObject& ball = scene.Create("Ball");
    ball.SetTag("Ball");
    ball.transform().SetPosition({kBallStart.x, kBallStart.y, 0});
    auto& body = ball.AddComponent<engine::Rigidbody>();
    body.SetVelocity(kBallVelocity);
    auto& collider = ball.AddComponent<engine::BoxCollider>();
    collider.size = kBallSize;
    collider.sharedMaterial = std::make_shared<engine::PhysicsMaterial>();
    // No friction and full bounce keep the ball moving, so it goes on producing contacts through a
    // long run.
    collider.sharedMaterial->friction = 0;
    collider.sharedMaterial->bounciness = 1;
}

std::unique_ptr<engine::Scene> MakeScene() {
    auto scene = std::make_unique<engine::Scene>(engine::AddStandardSystems);
    scene->Register(0, BuildScene);
    scene->Load(0);
    return scene;
}

// The same bodies in a plain Box2D world; the areas are moved with SetTransform.
class BareWorld {
  public:
    BareWorld() : world_(b2Vec2(0, engine::PhysicsWorld::kGravity)) {
        for (const Box& box : StaticBoxes()) {
            b2BodyDef def;
            def.position.Set(box.center.x, box.center.y);
            b2PolygonShape shape;
            // SetAsBox takes half extents, hence the division; a 1 by 1 wall box becomes 0.5 by
            // 0.5.
            shape.SetAsBox(box.size.x / 2, box.size.y / 2);
            // Box2D clones the shape when the fixture is created, so the local shape may go out of
            // scope.
            world_.CreateBody(&def)->CreateFixture(&shape, 0);
        }
        for (int i = 0; i < kTriggers; ++i) {
            b2BodyDef def;
            def.type = b2_kinematicBody;
            engine::Vec2 at = TriggerAt(i, 0);
            def.position.Set(at.x, at.y);
            b2Body* body = world_.CreateBody(&def);
            b2PolygonShape shape;
            shape.SetAsBox(kTriggerSize.x / 2, kTriggerSize.y / 2);
            b2FixtureDef fixture;
            fixture.shape = &shape;
            fixture.isSensor = true;
            body->CreateFixture(&fixture);
            // Non-owning pointer: world_ owns the body, and index i in areas_ must stay matched to
            // trigger i for Step.
            areas_.push_back(body);
        }
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(kBallStart.x, kBallStart.y);
        def.linearVelocity.Set(kBallVelocity.x, kBallVelocity.y);
        def.fixedRotation = true;
        b2PolygonShape shape;
        shape.SetAsBox(kBallSize.x / 2, kBallSize.y / 2);
        b2FixtureDef fixture;
        fixture.shape = &shape;
        // Density is chosen to give a mass of 1: 1 / (0.4 * 0.4) = 6.25, times the area 0.16.
        fixture.density = 1 / (kBallSize.x * kBallSize.y);
        fixture.friction = 0;
        // Box2D mixes friction as the root of the product and restitution as the maximum, so the
        // ball's 0 and 1 win against every static box's defaults.
        fixture.restitution = 1;
        world_.CreateBody(&def)->CreateFixture(&fixture);
    }

    // Advances the clock first, then places the areas, then steps, so the solver sees them where
    // they belong at the end of the step. One call is one fixed step, not one rendered frame.
    void Step() {
        time_ += kStep;
        for (int i = 0; i < kTriggers; ++i) {
            engine::Vec2 at = TriggerAt(i, time_);
            areas_[static_cast<size_t>(i)]->SetTransform(b2Vec2(at.x, at.y), 0);
        }
        // 8 velocity iterations and 3 position iterations.
        world_.Step(kStep, 8, 3);
    }

  private:
    b2World world_;
    std::vector<b2Body*> areas_;
    double time_ = 0;
};

// Inside the same frames: the physics world's steps and Box2D's own Step in them.
struct InRun {
    double layerSeconds = 0;
    double box2dSeconds = 0;
    double frameSeconds = 0;
};
// Averages per frame, in seconds. The library may call EngineFrame several times while it settles
// on an iteration count and for each repetition; every call overwrites this, so main prints the
// last run's values.
InRun gInRun;

void EngineFrame(benchmark::State& state) {
    auto scene = MakeScene();
    for (int i = 0; i < kWarmUpFrames; ++i) scene->Tick(kFrame);
    auto& physics = scene->System<engine::PhysicsWorld>();
    physics.MeasureSteps(true);
    auto start = std::chrono::steady_clock::now();
    int64_t steps = 0;
    // Reset and switched on after the warm-up, right before the loop, so building the scene and
    // settling in are not counted.
    gNews = 0;
    gCounting = true;
    for (auto _ : state) {
        scene->Tick(kFrame);
        steps += scene->stepsLastFrame();
    }
    gCounting = false;
    double frames = static_cast<double>(state.iterations());
    gInRun.frameSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
    gInRun.layerSeconds = physics.stepTiming().layerSeconds / frames;
    gInRun.box2dSeconds = physics.stepTiming().box2dSeconds / frames;
    physics.MeasureSteps(false);
    // Keeper looks this counter up by its exact name; main uses it to turn time per frame into
    // time per step.
    state.counters["steps_per_frame"] = static_cast<double>(steps) / frames;
    state.counters["allocs_per_frame"] = static_cast<double>(gNews) / frames;
}
BENCHMARK(EngineFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

void BareBox2dStep(benchmark::State& state) {
    BareWorld world;
    // The warm-up here counts fixed steps, where EngineFrame counts frames.
    for (int i = 0; i < kWarmUpFrames; ++i) world.Step();
    for (auto _ : state) world.Step();
}
BENCHMARK(BareBox2dStep)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

// Shows the usual table and keeps each benchmark's median time per iteration (or its only
// time, when run without repetitions) for the ratio.
class Keeper : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (!median && run.run_type != Run::RT_Iteration) continue;
            // Keyed by the bare function name, without suffixes such as the repetition count, so
            // main can look up "EngineFrame" directly.
            Figures& figures = kept[run.run_name.function_name];
            // Once a median is held, a single run may not replace it. Without a median, the latest
            // single run wins. Other aggregates, such as the mean, were skipped above.
            if (figures.median && !median) continue;
            figures.median = median;
            // Expressed in the benchmark's own time unit. Both benchmarks must keep the same Unit
            // for main's ratio to mean anything.
            figures.time = run.GetAdjustedRealTime();
            auto steps = run.counters.find("steps_per_frame");
            if (steps != run.counters.end()) figures.stepsPerFrame = steps->second.value;
        }
    }

    struct Figures {
        double time = 0;
        double stepsPerFrame = 0;
        bool median = false;
    };
    std::map<std::string, Figures> kept;
};

// Steady frames of the same scene, with the two foot rays the character casts each step
// thrown in: they must not allocate either.
void CountAllocations() {
    auto scene = MakeScene();
    const engine::PhysicsWorld& physics = scene->System<engine::PhysicsWorld>();
    const engine::Transform& ball = scene->FindWithTag("Ball")->transform();
    for (int i = 0; i < kWarmUpFrames; ++i) scene->Tick(kFrame);
    gNews = 0;
    gMallocs = 0;
    int hits = 0;
    gCounting = true;
    for (int i = 0; i < kCountedFrames; ++i) {
        scene->Tick(kFrame);
        engine::Vec2 at = ball.position().xy();
        // The rays start 0.19 below the centre, just inside the ball's bottom edge at 0.2, and
        // reach 0.08, ending 0.07 beneath it. The mask ~0 has every layer bit set.
        for (float side : {-0.09f, 0.09f})
            hits += physics.Raycast(at + engine::Vec2{side, -0.19f}, {0, -1}, 0.08f, ~0) ? 1 : 0;
    }
    gCounting = false;
    // An average, so a rare allocation still shows: one in 600 frames prints 0.00166667.
    std::printf("allocations per frame: %g\n", static_cast<double>(gNews) / kCountedFrames);
    std::printf("malloc calls per frame (Box2D, C code): %g\n",
                static_cast<double>(gMallocs) / kCountedFrames);
    // Uses the hit count so the compiler cannot discard the ray casts as dead work.
    benchmark::DoNotOptimize(hits);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Keeper keeper;
    benchmark::RunSpecifiedBenchmarks(&keeper);
    benchmark::Shutdown();
    auto engine = keeper.kept.find("EngineFrame");
    auto bare = keeper.kept.find("BareBox2dStep");
    // Either entry can be absent, for instance when a command-line filter selects only one
    // benchmark; the ratios are then left out.
    if (engine != keeper.kept.end() && bare != keeper.kept.end() && bare->second.time > 0) {
        const auto& frame = engine->second;
        std::printf("ratio_vs_bare_box2d (engine frame / bare step): %.2f\n",
                    frame.time / bare->second.time);
        // With a frame of 30, 2 steps per frame and a bare step of 10, the ratio above is 3.00 and
        // this one 1.50.
        if (frame.stepsPerFrame > 0)
            std::printf("ratio_vs_bare_box2d per physics step: %.2f\n",
                        frame.time / frame.stepsPerFrame / bare->second.time);
    }
    // Stays zero when EngineFrame did not run, which also guards the divisions.
    if (gInRun.box2dSeconds > 0) {
        std::printf("engine physics layer / Box2D step inside it (same frames): %.2f\n",
                    gInRun.layerSeconds / gInRun.box2dSeconds);
        std::printf("engine frame / Box2D step inside it (same frames): %.2f\n",
                    gInRun.frameSeconds / gInRun.box2dSeconds);
    }
    CountAllocations();
    return 0;
}
