/*
 * Builds a small scene that exercises physics, triggers, templates, routines and lights. A ball
 * drops from height 3 through a trigger area at the origin towards the ground, while a spawner
 * makes five copies of a crate template. The local components expose their counts, and the ball's
 * height and speed, through Reflect and return true from Dumped, so the course of a run can be
 * read from its dump.
 */
#include "game/scene/demo_scene.h"

#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

namespace game {
namespace {

using engine::ComponentOf;
using engine::GameObject;
using engine::Scene;
using engine::Vec3;

// Counts what enters and leaves the trigger area it sits on.
class DemoTrigger : public ComponentOf<DemoTrigger> {
  public:
    int entered = 0;
    int exited = 0;
    // Counts whatever collider comes in, not just the ball: the crates dropped at x -0.1 and 0.6
    // are also wide enough to meet the area.
    void OnTriggerEnter(engine::Collider&) override { ++entered; }
    void OnTriggerExit(engine::Collider&) override { ++exited; }
    void Reflect(engine::FieldVisitor& v) override {
        v.Field("entered", entered);
        v.Field("exited", exited);
    }
    bool Dumped() const override { return true; }
};

// Every half second copies the crate template a little higher, five times, then stops.
class DemoSpawner : public ComponentOf<DemoSpawner> {
  public:
    // Must be set before the first copy, half a second after the routine starts, because it is
    // dereferenced without a test.
    engine::ObjectRef crate;
    int spawned = 0;
    void Start() override { StartRoutine(SpawnCrates()); }
    void Reflect(engine::FieldVisitor& v) override { v.Field("spawned", spawned); }
    bool Dumped() const override { return true; }

  private:
    engine::Routine SpawnCrates() {
        while (spawned < 5) {
            co_await engine::WaitSeconds{0.5f};
            // The count also sets the place: x runs -1.5, -0.8, -0.1, 0.6, 1.3, all at height 4
            // and within the ground's width. Counting up before the copy would shift the whole row
            // by 0.7.
            scene().Instantiate(*crate, {-1.5f + static_cast<float>(spawned) * 0.7f, 4, 0});
            ++spawned;
        }
    }
};

// The falling ball's height, for the dump.
class DemoProbe : public ComponentOf<DemoProbe> {
  public:
    void Reflect(engine::FieldVisitor& v) override {
        v.ReadOnly("y", transform().position().y);
        auto* body = GetComponent<engine::Rigidbody>();
        // Without a rigidbody the speed reads as 0.
        v.ReadOnly("vy", body ? body->velocity().y : 0.0f);
    }
    bool Dumped() const override { return true; }
};

// A rounded block of one colour, sized in world units (100 SVG units to the unit).
engine::SpriteRef Block(const char* name, engine::Vec2 size, const char* colour) {
    // The cast drops fractions, so sizes finer than a hundredth of a unit are lost; a width of 5
    // becomes 500.
    std::string w = std::to_string(static_cast<int>(size.x * 100));
    std::string h = std::to_string(static_cast<int>(size.y * 100));
    return engine::MakeSprite(name, "<svg xmlns='http://www.w3.org/2000/svg' width='" + w +
                                        "' height='" + h + "' viewBox='0 0 " + w + " " + h +
                                        "'><rect width='" + w + "' height='" + h +
                                        "' rx='8' fill='" + colour + "'/></svg>");
}

GameObject& Box(Scene& scene, const char* name, Vec3 position, engine::Vec2 size,
                const char* colour) {
    GameObject& box = scene.Create(name);
    box.SetTag("Terrain");
    box.transform().SetPosition(position);
    // There is a collider but no rigidbody, so gravity leaves the box where it was put.
    box.AddComponent<engine::BoxCollider>().size = size;
    box.AddComponent<engine::SpriteRenderer>(Block(name, size, colour));
    return box;
}

}  // namespace

void BuildDemoScene(Scene& scene) {
    GameObject& camera = scene.Create("Main Camera");
    camera.transform().SetPosition({0, 0, -10});
    camera.AddComponent<engine::Camera>().orthographicSize = 4.5f;
    auto& world = camera.AddComponent<engine::Light>();
    world.kind = engine::Light::kWorld;
    world.intensity = 0.6f;

    Box(scene, "Ground", {0, -3, 0}, {5, 0.5f}, "#3d5a80");

    GameObject& ball = scene.Create("Ball");
    ball.SetTag("Player");
    ball.transform().SetPosition({0, 3, 0});
    auto& body = ball.AddComponent<engine::Rigidbody>();
    body.gravityScale = 1;
    ball.AddComponent<engine::BoxCollider>().size = {0.4f, 0.4f};
    ball.AddComponent<DemoProbe>();
    ball.AddComponent<engine::SpriteRenderer>(Block("Ball", {0.4f, 0.4f}, "#f4d35e"));
    ball.AddComponent<engine::Light>().intensity = 1.2f;

    GameObject& area = scene.Create("Area");
    area.transform().SetPosition({0, 0, 0});
    auto& sensor = area.AddComponent<engine::BoxCollider>();
    sensor.size = {1, 1};
    // As a trigger, the area reports the ball and crates without stopping them.
    sensor.isTrigger = true;
    area.AddComponent<DemoTrigger>();
    auto& look = area.AddComponent<engine::SpriteRenderer>(Block("Area", {1, 1}, "#98c1d9"));
    look.color.a = 0.35f;

    // The template gets no position, since the spawner passes one for each copy.
    GameObject& crate = scene.CreateTemplate("Crate");
    crate.SetTag("Terrain");
    crate.AddComponent<engine::Rigidbody>();
    crate.AddComponent<engine::BoxCollider>().size = {0.5f, 0.5f};
    crate.AddComponent<engine::SpriteRenderer>(Block("Crate", {0.5f, 0.5f}, "#ee6c4d"));

    GameObject& spawner = scene.Create("Spawner");
    spawner.AddComponent<DemoSpawner>().crate = &crate;
}

}  // namespace game
