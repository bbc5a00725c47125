#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/standard_systems.h"

namespace engine {
namespace {

// Along y = 0, left to right: a trigger zone, a thin pane of glass on its own layer, a wall
// and a back wall. Along y = 3: a switched-off box, a hidden box, then a far box.
class PhysicsRaycast : public ::testing::Test {
  protected:
    void SetUp() override {
        scene.Register(0, [this](Scene& s) {
            glassLayer = s.LayerFromName("Glass");
            Box("Zone", {1.5f, 0}, {1, 1}).isTrigger = true;
            Box("Glass", {2, 0}, {0.2f, 1}).gameObject().SetLayer(glassLayer);
            wall = &Box("Wall", {3, 0}, {1, 1});
            Box("Back", {6, 0}, {1, 1});
            Box("Off", {3, 3}, {1, 1}).enabled = false;
            Box("Ghost", {5, 3}, {1, 1}).gameObject().SetActive(false);
            Box("Far", {8, 3}, {1, 1});
        });
        scene.Load(0);
        scene.Tick(1.0f / 60);
        scene.Tick(1.0f / 60);
    }

    BoxCollider& Box(const std::string& name, Vec2 at, Vec2 size) {
        GameObject& object = scene.Create(name);
        object.transform().SetPosition({at.x, at.y, 0});
        auto& collider = object.AddComponent<BoxCollider>();
        collider.size = size;
        return collider;
    }

    std::optional<RaycastHit> Cast(Vec2 origin, Vec2 direction, float distance, int mask) {
        return scene.System<PhysicsWorld>().Raycast(origin, direction, distance, mask);
    }

    static std::string NameOf(const std::optional<RaycastHit>& hit) {
        return hit ? hit->collider->gameObject().name() : "nothing";
    }

    int NoGlass() const { return ~(1 << glassLayer); }

    Scene scene{engine::AddStandardSystems};
    int glassLayer = 0;
    BoxCollider* wall = nullptr;
};

TEST_F(PhysicsRaycast, FindsTheClosestSolidColliderInTheMask) {
    const int all = ~0;
    struct Case {
        const char* name;
        Vec2 origin;
        Vec2 direction;
        float distance;
        bool glass;
        const char* hit;
        float at;
    };
    const Case cases[] = {
        {"the trigger is looked through", {0, 0}, {1, 0}, 10, false, "Wall", 2.5f},
        {"the nearest of two wins", {0, 0}, {1, 0}, 10, true, "Glass", 1.9f},
        {"too short", {0, 0}, {1, 0}, 1.8f, true, "nothing", 0},
        {"a long direction still measures metres", {0, 0}, {5, 0}, 10, false, "Wall", 2.5f},
        {"starting inside a solid", {3.2f, 0.1f}, {1, 0}, 10, false, "Wall", 0},
        {"starting inside a trigger", {1.5f, 0}, {1, 0}, 10, false, "Wall", 1},
        {"starting inside a masked-out solid", {2, 0}, {1, 0}, 10, false, "Wall", 0.5f},
        {"from above", {3, 2}, {0, -1}, 10, true, "Wall", 1.5f},
        {"switched off and hidden are missed", {0, 3}, {1, 0}, 10, true, "Far", 7.5f},
        {"going the other way", {7, 0}, {-1, 0}, 10, true, "Back", 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto hit = Cast(c.origin, c.direction, c.distance, c.glass ? all : NoGlass());
        ASSERT_EQ(NameOf(hit), c.hit);
        if (hit) {
            EXPECT_NEAR(hit->distance, c.at, 1e-4f);
        }
    }
}

TEST_F(PhysicsRaycast, ReportsWhereAndWhichWayTheSurfaceFaces) {
    auto side = Cast({0, 0.2f}, {1, 0}, 10, NoGlass());
    ASSERT_TRUE(side);
    EXPECT_NEAR(side->point.x, 2.5f, 1e-4f);
    EXPECT_NEAR(side->point.y, 0.2f, 1e-4f);
    EXPECT_NEAR(side->normal.x, -1, 1e-4f);
    EXPECT_NEAR(side->normal.y, 0, 1e-4f);

    // From inside there is no surface: the hit is at the origin, facing back along the ray.
    auto inside = Cast({3, 0}, {0, -2}, 10, NoGlass());
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside->point, (Vec2{3, 0}));
    EXPECT_EQ(inside->normal, (Vec2{0, 1}));
}

TEST_F(PhysicsRaycast, AColliderSwitchedOffIsMissedAtOnce) {
    for (bool useSetEnabled : {false, true}) {
        SCOPED_TRACE(useSetEnabled ? "SetEnabled" : "enabled field");
        if (useSetEnabled)
            wall->SetEnabled(false);
        else
            wall->enabled = false;
        EXPECT_EQ(NameOf(Cast({0, 0}, {1, 0}, 10, NoGlass())), "Back");
        EXPECT_EQ(NameOf(Cast({3, 0}, {1, 0}, 10, NoGlass())), "Back");
        wall->SetEnabled(true);
        EXPECT_EQ(NameOf(Cast({0, 0}, {1, 0}, 10, NoGlass())), "Wall");
    }
}

// A hidden box resized (or switched off) while hidden is met as it is now once it is shown
// and a step has run, never as it was when it was hidden.
TEST_F(PhysicsRaycast, ABoxChangedWhileHiddenIsMetAsItIsWhenShown) {
    auto* ghost = scene.FindAllNamed("Ghost").front()->GetComponent<BoxCollider>();
    ghost->size = {3, 1};
    scene.Tick(1.0f / 60);
    EXPECT_EQ(NameOf(Cast({0, 3}, {1, 0}, 10, ~0)), "Far");
    ghost->gameObject().SetActive(true);
    scene.Tick(1.0f / 60);
    scene.Tick(1.0f / 60);
    auto hit = Cast({0, 3}, {1, 0}, 10, ~0);
    ASSERT_EQ(NameOf(hit), "Ghost");
    EXPECT_NEAR(hit->point.x, 3.5f, 1e-4f);  // the new left edge, not the old one at 4.5

    ghost->gameObject().SetActive(false);
    scene.Tick(1.0f / 60);
    ghost->enabled = false;
    scene.Tick(1.0f / 60);
    ghost->gameObject().SetActive(true);
    scene.Tick(1.0f / 60);
    scene.Tick(1.0f / 60);
    EXPECT_EQ(NameOf(Cast({0, 3}, {1, 0}, 10, ~0)), "Far");
}

// Rays cast together share one query of the world; each must still meet exactly what it
// meets alone, whatever the other one meets, however long or bad the other one is.
TEST_F(PhysicsRaycast, RaysCastTogetherMeetWhatEachMeetsAlone) {
    struct Case {
        const char* name;
        Ray first;
        Ray second;
        int mask;
    };
    const Case cases[] = {
        {"two feet on one box", {{2.8f, 0.8f}, {0, -1}, 0.5f}, {{3.2f, 0.8f}, {0, -1}, 0.5f}, ~0},
        {"one foot over the edge",
         {{3.4f, 0.8f}, {0, -1}, 0.5f},
         {{3.6f, 0.8f}, {0, -1}, 0.5f},
         ~0},
        {"one inside, one before the same box", {{3, 0}, {0, -1}, 2}, {{0, 0}, {1, 0}, 10}, ~0},
        {"different lengths, different boxes", {{0, 0}, {1, 0}, 10}, {{6, 2}, {0, -3}, 4}, ~0},
        {"the mask leaves the glass out of both",
         {{0, 0}, {1, 0}, 10},
         {{2, 1}, {0, -1}, 2},
         NoGlass()},
        {"between two boxes that neither reaches", {{-1, 3}, {1, 0}, 1}, {{9, 3}, {1, 0}, 5}, ~0},
        {"a bad ray beside a good one", {{0, 0}, {0, 0}, 10}, {{0, 0}, {1, 0}, 10}, ~0},
        {"the switched-off and the hidden box",
         {{3, 5}, {0, -1}, 2.2f},
         {{5, 5}, {0, -1}, 2.2f},
         ~0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto together = scene.System<PhysicsWorld>().Raycasts<2>({c.first, c.second}, c.mask);
        const Ray* rays[] = {&c.first, &c.second};
        for (size_t i = 0; i < 2; ++i) {
            SCOPED_TRACE(i == 0 ? "first ray" : "second ray");
            const auto alone = Cast(rays[i]->origin, rays[i]->direction, rays[i]->distance, c.mask);
            ASSERT_EQ(NameOf(together[i]), NameOf(alone));
            if (!alone) continue;
            EXPECT_EQ(together[i]->collider, alone->collider);
            EXPECT_EQ(together[i]->point, alone->point);
            EXPECT_EQ(together[i]->normal, alone->normal);
            EXPECT_EQ(together[i]->distance, alone->distance);
        }
    }
}

// The box grows with its object's world scale, its own or a parent's, once a step has run.
TEST_F(PhysicsRaycast, ABoxFollowsItsWorldScale) {
    struct Case {
        const char* name;
        bool parentScaled;
    };
    const Case cases[] = {{"its own scale", false}, {"its parent's scale", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& holder = scene.Create("Holder");
        holder.transform().SetPosition({0, -6, 0});
        BoxCollider& box = Box("Scaled", {0, -6}, {1, 1});
        box.transform().SetParent(&holder);
        scene.Tick(1.0f / 60);
        EXPECT_EQ(NameOf(Cast({1.5f, -4}, {0, -1}, 3, ~0)), "nothing");
        GameObject& scaled = c.parentScaled ? holder : box.gameObject();
        scaled.transform().SetLocalScale({4, 1, 1});
        // Two frames of 1/60 s hold at least one physics step.
        scene.Tick(1.0f / 60);
        scene.Tick(1.0f / 60);
        auto hit = Cast({1.5f, -4}, {0, -1}, 3, ~0);
        ASSERT_EQ(NameOf(hit), "Scaled");
        EXPECT_NEAR(hit->point.y, -5.5f, 1e-4f);
        scene.Remove(holder);
        scene.Tick(1.0f / 60);
    }
}

TEST_F(PhysicsRaycast, ABadRayHitsNothing) {
    std::vector<std::string> warnings;
    LogSink previous = SetLogSink([&](LogLevel level, std::string_view message) {
        if (level == LogLevel::kWarning) warnings.emplace_back(message);
    });
    EXPECT_FALSE(Cast({0, 0}, {0, 0}, 10, ~0));
    EXPECT_FALSE(Cast({0, 0}, {1, 0}, 0, ~0));
    EXPECT_FALSE(Cast({0, 0}, {1, 0}, -5, ~0));
    EXPECT_EQ(NameOf(Cast({0, 0}, {1, 0}, 1e30f, NoGlass())), "Wall");
    // So far out that a short ray has no length in floats (Box2D would assert).
    EXPECT_FALSE(Cast({1e12f, 1e12f}, {0, -1}, 0.08f, ~0));
    SetLogSink(previous);
    EXPECT_EQ(warnings.size(), 1u);
}

}  // namespace
}  // namespace engine
