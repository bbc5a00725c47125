/*
 * Checks how Rigidbody, BoxCollider and PhysicsWorld keep Box2D bodies and object transforms in
 * step, through impulses, gravity, moved transforms, parenting, template copies and removal. Tests
 * create objects in a Stage, either inside a builder run by Build or directly in its scene, and
 * advance time with Steps, which counts physics steps and not frames. Results are read from
 * velocities and transforms and, where the place of the collision shape matters, from a Raycast,
 * because a transform can be right while its shape stands elsewhere.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/standard_systems.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60;
// The length of one physics step. The expected speeds and distances below are computed from it, so
// it has to match the step the scene uses.
constexpr float kStep = 0.02f;

// Pushes its body once, in its first physics step.
class Push : public ComponentOf<Push> {
  public:
    explicit Push(Vec2 force) : force_(force) {}
    void FixedUpdate() override {
        // Without this guard the body would be pushed in every step, and the test could not tell
        // whether a force outlives the step it was added in.
        if (done_) return;
        GetComponent<Rigidbody>()->AddForce(force_);
        done_ = true;
    }

  private:
    Vec2 force_;
    bool done_ = false;
};

struct Stage {
    // Makes an object with a Rigidbody, and with a BoxCollider only if size is given. The scene
    // owns the object, so the returned reference is good only while the object exists in it.
    Rigidbody& Body(const char* name, Vec2 at, std::optional<Vec2> size,
                    GameObject* parent = nullptr) {
        GameObject& object = scene.Create(name, parent);
        object.transform().SetPosition({at.x, at.y, 0});
        auto& body = object.AddComponent<Rigidbody>();
        if (size) object.AddComponent<BoxCollider>().size = *size;
        return body;
    }

    // The builder runs inside Load, so pointers it fills in can be used as soon as Build returns.
    void Build(const Scene::Builder& builder) {
        scene.Register(0, builder);
        scene.Load(0);
    }

    // Runs whole frames until `steps` physics steps have passed.
    void Steps(int steps) {
        // A frame of 1/60 s is shorter than a step of 0.02 s, so some frames run no step at all:
        // six frames make 0.1 s, which is five steps. Counting frames would therefore run too few.
        int done = 0;
        while (done < steps) {
            scene.Tick(kFrame);
            done += scene.stepsLastFrame();
        }
    }

    PhysicsWorld& physics() { return scene.System<PhysicsWorld>(); }

    Scene scene{engine::AddStandardSystems};
};

TEST(PhysicsBody, AnImpulseChangesVelocityByImpulseOverMassWhateverTheColliders) {
    struct Case {
        const char* name;
        float mass;
        std::optional<Vec2> size;
        float scale;
    };
    // The expected speed depends on mass alone: 30 / 2 = 15 for the three boxes, although their
    // areas differ, and 30 / 0.5 = 60 without a collider. A mass worked out from the shape's area
    // would fail here.
    const Case cases[] = {
        {"unit box", 2, Vec2{1, 1}, 1},
        {"wide box", 2, Vec2{3, 0.5f}, 1},
        {"the character's box, object scaled up", 2, Vec2{0.36f, 1}, 2.5f},
        {"no collider", 0.5f, std::nullopt, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage;
        Rigidbody* body = nullptr;
        stage.Build([&](Scene&) {
            body = &stage.Body("Crate", {0, 0}, c.size);
            body->mass = c.mass;
            body->gravityScale = 0;
            body->transform().SetLocalScale({c.scale, c.scale, 1});
        });
        body->AddImpulse({0, 30});
        // Checked before any step has run: an impulse shows in the velocity at once. With gravity
        // off, the three steps that follow must not change it.
        EXPECT_NEAR(body->velocity().y, 30 / c.mass, 1e-4f);
        stage.Steps(3);
        EXPECT_NEAR(body->velocity().y, 30 / c.mass, 1e-4f);
    }
}

TEST(PhysicsBody, AFlatBoxIsReportedAndStillWeighsItsMass) {
    std::vector<std::string> warnings;
    LogSink previous = SetLogSink([&](LogLevel level, std::string_view message) {
        // The message is only a view, so it is copied into a string that can outlive the call.
        if (level == LogLevel::kWarning) warnings.emplace_back(message);
    });
    Stage stage;
    Rigidbody* body = nullptr;
    stage.Build([&](Scene&) {
        // A box of zero width encloses no area, so no mass could come from its shape; the expected
        // 30 / 2 = 15 has to come from the mass field.
        body = &stage.Body("Crate", {0, 0}, Vec2{0, 1});
        body->mass = 2;
        body->gravityScale = 0;
    });
    stage.Steps(2);
    body->AddImpulse({0, 30});
    EXPECT_NEAR(body->velocity().y, 15, 1e-4f);
    SetLogSink(previous);
    // One warning in spite of two steps: the report is not repeated with every step.
    EXPECT_EQ(warnings.size(), 1u);
}

TEST(PhysicsBody, AMassChangedAfterAwakeCountsForTheNextImpulse) {
    Stage stage;
    Rigidbody& body = stage.Body("Crate", {0, 0}, Vec2{1, 1});
    body.gravityScale = 0;
    // The body already exists at this point and no step runs before the impulse, so the new mass
    // has to be picked up by AddImpulse itself.
    body.mass = 2;
    body.AddImpulse({0, 30});
    EXPECT_NEAR(body.velocity().y, 15, 1e-4f);
}

TEST(PhysicsBody, GravityScaleSetsHowFastABodyFalls) {
    for (float scale : {0.0f, 1.0f, 3.0f}) {
        SCOPED_TRACE(scale);
        Stage stage;
        Rigidbody* body = nullptr;
        stage.Build([&](Scene&) {
            body = &stage.Body("Crate", {1, 2}, Vec2{0.5f, 0.5f});
            body->gravityScale = scale;
        });
        stage.Steps(10);
        // Ten steps are 0.2 s of falling, so the speed is gravity times the scale times 0.2.
        EXPECT_NEAR(body->velocity().y, PhysicsWorld::kGravity * scale * 10 * kStep, 1e-4f);
        if (scale == 0) {
            // Compared exactly: a body without gravity must not drift, not even by rounding when
            // its position is written back.
            EXPECT_EQ(body->transform().position(), (Vec3{1, 2, 0}));
        } else {
            EXPECT_LT(body->transform().position().y, 2);
        }
    }
}

TEST(PhysicsBody, AForceActsForOneStep) {
    Stage stage;
    Rigidbody* body = nullptr;
    stage.Build([&](Scene&) {
        body = &stage.Body("Crate", {0, 0}, Vec2{1, 1});
        body->mass = 2;
        body->gravityScale = 0;
        body->gameObject().AddComponent<Push>(Vec2{10, 0});
    });
    stage.Steps(1);
    // 10 / 2 * 0.02 = 0.1. The same value after five more steps shows that the force was dropped
    // after its step; had it stayed, the speed would have reached 0.6.
    EXPECT_NEAR(body->velocity().x, 10.0f / 2 * kStep, 1e-5f);
    stage.Steps(5);
    EXPECT_NEAR(body->velocity().x, 10.0f / 2 * kStep, 1e-5f);
}

TEST(PhysicsBody, MovingTheTransformMovesTheBodyAndKeepsItsVelocity) {
    Stage stage;
    Rigidbody* body = nullptr;
    stage.Build([&](Scene&) {
        body = &stage.Body("Crate", {0, 0}, Vec2{1, 1});
        body->gravityScale = 0;
        body->SetVelocity({2, 0});
    });
    stage.Steps(3);
    // Set from outside between steps, so physics has to take over this position instead of
    // overwriting it with its own.
    body->transform().SetPosition({10, 5, 0});
    stage.Steps(1);
    // The body continues from the new place within the same step: 10 + 2 * 0.02 = 10.04.
    EXPECT_NEAR(body->transform().position().x, 10 + 2 * kStep, 1e-4f);
    EXPECT_NEAR(body->transform().position().y, 5, 1e-4f);
    EXPECT_EQ(body->velocity(), (Vec2{2, 0}));
    auto hit = stage.physics().Raycast({10, 8}, {0, -1}, 10, ~0);
    ASSERT_TRUE(hit);
    // The box is 1 high and centred at y 5, so its top is at 5.5, and a ray from y 8 meets it
    // after 2.5. This shows that the shape moved along with the transform.
    EXPECT_NEAR(hit->distance, 2.5f, 1e-3f);
}

TEST(PhysicsBody, ABodyOnAPlatformIsCarriedWhenMadeItsChild) {
    for (bool kinematic : {true, false}) {
        SCOPED_TRACE(kinematic ? "kinematic platform" : "platform without a Rigidbody");
        Stage stage;
        GameObject* platform = nullptr;
        Rigidbody* character = nullptr;
        stage.Build([&](Scene& s) {
            platform = &s.Create("Platform");
            platform->AddComponent<BoxCollider>().size = {1.2f, 0.28f};
            if (kinematic) platform->AddComponent<Rigidbody>().type = BodyType::kKinematic;
            character = &stage.Body("Character", {0.2f, 0.8f}, Vec2{0.36f, 1});
            character->gravityScale = 3;
        });
        // Time for the character to fall onto the platform. The platform's top is at 0.28 / 2 =
        // 0.14 and half the character is 0.5, so it rests near 0.64.
        stage.Steps(40);
        const float restY = character->transform().position().y;
        ASSERT_NEAR(restY, 0.14f + 0.5f, 0.03f);

        // The character keeps its place in the world when it gets its parent; only from here on do
        // the platform's moves carry it.
        character->transform().SetParent(platform);
        for (int frame = 0; frame < 60; ++frame) {
            platform->transform().Translate({0.02f, 0, 0});
            stage.scene.Tick(kFrame);
        }
        Vec3 at = character->transform().position();
        // 60 frames of 0.02 move the platform by 1.2, its full width, so the character should be
        // at 1.4. Left behind at 0.2, it would have nothing under it and would fall, which the
        // check on y would catch.
        EXPECT_NEAR(at.x, 0.2f + 60 * 0.02f, 0.02f);
        EXPECT_NEAR(at.y, restY, 0.01f);
        EXPECT_NEAR(character->transform().localPosition().x, 0.2f, 0.02f);
    }
}

TEST(PhysicsBody, AColliderOnAChildFollowsItsFallingParent) {
    Stage stage;
    GameObject* child = nullptr;
    stage.Build([&](Scene& s) {
        Rigidbody& parent = stage.Body("Character", {0, 0}, Vec2{0.36f, 1});
        child = &s.Create("Feet", &parent.gameObject());
        // Far enough to the side that a ray at x 3 can meet only the child's box and not the
        // parent's, which is 0.36 wide.
        child->transform().SetLocalPosition({3, 0, 0});
        child->AddComponent<BoxCollider>().size = {0.5f, 0.5f};
    });
    stage.Steps(20);
    const float y = child->transform().position().y;
    ASSERT_LT(y, -0.5f);
    // The ray starts 2 above the child's centre and the box reaches 0.25 above it, which gives the
    // 1.75 expected below.
    auto hit = stage.physics().Raycast({3, y + 2}, {0, -1}, 10, ~0);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->gameObject(), child);
    // One step behind the parent at most: the child follows when its transform has moved.
    EXPECT_NEAR(hit->distance, 1.75f, 0.1f);
}

TEST(PhysicsBody, ADynamicBodyUnderAnotherFallsOnlyAsFarAsPhysicsSays) {
    Stage stage;
    Rigidbody* child = nullptr;
    Rigidbody* parent = nullptr;
    stage.Build([&](Scene&) {
        // The child's body comes first, so a naive write-back would move it before its
        // parent and let the parent's fall carry it a second time.
        child = &stage.Body("Child", {3, 0}, Vec2{1, 1});
        parent = &stage.Body("Parent", {0, 0}, Vec2{1, 1});
        child->transform().SetParent(&parent->gameObject());
    });
    stage.Steps(20);
    const float y = parent->transform().position().y;
    ASSERT_LT(y, -0.5f);
    // Both bodies fall alike from the same height. If the parent's fall were added to the child's
    // own, the child would be near 2 * y.
    EXPECT_NEAR(child->transform().position().y, y, 1e-4f);
    auto hit = stage.physics().Raycast({3, y + 2}, {0, -1}, 10, ~0);
    ASSERT_TRUE(hit);
    // The top of the child's box, so the shape agrees with the transform and not just the
    // transform with the parent.
    EXPECT_NEAR(hit->point.y, y + 0.5f, 1e-4f);
}

TEST(PhysicsBody, ATemplateCopyHasItsBodyAtOnce) {
    Stage stage;
    GameObject& crate = stage.scene.CreateTemplate("Crate");
    crate.transform().SetPosition({0, 5, 0});
    auto& settings = crate.AddComponent<Rigidbody>();
    settings.mass = 3;
    settings.gravityScale = 0;
    crate.AddComponent<BoxCollider>();
    // A template is only a pattern: its components are set up, but it has no body in the physics
    // world.
    EXPECT_EQ(stage.physics().bodyCount(), 0);

    GameObject& copy = stage.scene.Instantiate(crate, {4, 0, 0});
    GameObject& second = stage.scene.Instantiate(crate, {8, 0, 0});
    EXPECT_EQ(stage.physics().bodyCount(), 2);
    // The template stands at y 5, and a ray along that height finds nothing. The copies stand
    // where Instantiate put them, without a step having run.
    EXPECT_EQ(stage.physics().Raycast({0, 5}, {1, 0}, 20, ~0), std::nullopt);
    auto hit = stage.physics().Raycast({0, 0}, {1, 0}, 20, ~0);
    ASSERT_TRUE(hit);
    // Both copies lie on this ray, at x 4 and x 8, and the nearer one is reported.
    EXPECT_EQ(&hit->collider->gameObject(), &copy);

    copy.GetComponent<Rigidbody>()->AddImpulse({30, 0});
    // 30 / 3 = 10 shows that the template's mass reached the copy. The second copy staying at 0
    // shows that each has a body of its own.
    EXPECT_NEAR(copy.GetComponent<Rigidbody>()->velocity().x, 10, 1e-4f);
    EXPECT_EQ(second.GetComponent<Rigidbody>()->velocity().x, 0);
}

TEST(PhysicsBody, ARigidbodyAddedAfterItsColliderTakesItOver) {
    Stage stage;
    GameObject& crate = stage.scene.Create("Crate");
    crate.AddComponent<BoxCollider>();
    // A collider without a Rigidbody gets a static body of its own.
    ASSERT_EQ(stage.physics().bodyCount(), 1);
    crate.AddComponent<Rigidbody>();
    // Still one body: the Rigidbody replaces the static one. A leftover would keep the collider in
    // place and let the ray from below hit something that no longer moves.
    EXPECT_EQ(stage.physics().bodyCount(), 1);
    stage.Steps(10);
    EXPECT_LT(crate.transform().position().y, -0.1f);
    auto hit = stage.physics().Raycast({0, -5}, {0, 1}, 10, ~0);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->gameObject(), &crate);
}

// An object without a Rigidbody whose colliders have no solid shape (switched off, or a
// trigger) moves without its body following in Box2D; a solid shape it is given later must
// stand where the object stands then, not where the body last was.
TEST(PhysicsBody, ASolidShapeGivenToAMovedObjectStandsWhereTheObjectIs) {
    struct Case {
        const char* name;
        bool trigger;  // a trigger, then a second, solid collider; else one switched on again
    };
    const Case cases[] = {{"switched on by its field", false},
                          {"a solid collider beside its trigger", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage;
        GameObject& block = stage.scene.Create("Block");
        auto& first = block.AddComponent<BoxCollider>();
        if (c.trigger)
            first.isTrigger = true;
        else
            first.enabled = false;
        // Lets physics settle with the block at the origin, so that the moves below really start
        // from an older place.
        stage.Steps(2);
        // Moved in five stages with a step after each, so a body that does not follow is left well
        // behind, at x 0.
        for (float x = 1; x <= 5; ++x) {
            block.transform().SetPosition({x, 0, 0});
            stage.Steps(1);
        }
        if (c.trigger)
            block.AddComponent<BoxCollider>();
        else
            first.enabled = true;
        stage.Steps(1);
        // Nothing may be left at the old place. The second ray looks for the block at x 5, where
        // the underside of its box, 1 high, is at -0.5.
        EXPECT_EQ(stage.physics().Raycast({0, -5}, {0, 1}, 10, ~0), std::nullopt);
        auto hit = stage.physics().Raycast({5, -5}, {0, 1}, 10, ~0);
        ASSERT_TRUE(hit);
        EXPECT_EQ(&hit->collider->gameObject(), &block);
        EXPECT_NEAR(hit->point.y, -0.5f, 1e-4f);
    }
}

TEST(PhysicsBody, RemovingAnObjectTakesItsBodyAway) {
    for (bool withRigidbody : {true, false}) {
        SCOPED_TRACE(withRigidbody ? "Rigidbody" : "implicit static body");
        Stage stage;
        GameObject& crate = stage.scene.Create("Crate");
        if (withRigidbody) crate.AddComponent<Rigidbody>().gravityScale = 0;
        crate.AddComponent<BoxCollider>();
        crate.AddComponent<BoxCollider>().offset = {0, 2};
        stage.Steps(2);
        // Two colliders on one object share a single body, with or without a Rigidbody.
        ASSERT_EQ(stage.physics().bodyCount(), 1);
        stage.scene.Remove(crate);
        stage.Steps(2);
        EXPECT_EQ(stage.physics().bodyCount(), 0);
        // The ray runs up from -5 to 5 and so crosses the places of both boxes, at y 0 and y 2.
        EXPECT_EQ(stage.physics().Raycast({0, -5}, {0, 1}, 10, ~0), std::nullopt);
    }
}

TEST(PhysicsBody, MovePositionArrivesInOneStepAndStops) {
    Stage stage;
    Rigidbody* lift = nullptr;
    stage.Build([&](Scene&) {
        lift = &stage.Body("Lift", {0, 0}, Vec2{1, 0.2f});
        lift->type = BodyType::kKinematic;
    });
    stage.Steps(1);
    lift->MovePosition({1, 0.5f});
    stage.Steps(1);
    EXPECT_NEAR(lift->transform().position().x, 1, 1e-4f);
    EXPECT_NEAR(lift->transform().position().y, 0.5f, 1e-4f);
    // Covering 1 unit in a step of 0.02 s takes a speed of 50. If that speed stayed on the lift,
    // the three steps below would carry it 3 units further.
    EXPECT_EQ(lift->velocity(), (Vec2{0, 0}));
    stage.Steps(3);
    EXPECT_NEAR(lift->transform().position().x, 1, 1e-4f);
}

}  // namespace
}  // namespace engine
