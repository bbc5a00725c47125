/*
 * Checks how a scene turns a template into live copies. A shared fixture builds a template with
 * one child and a component that holds two references, one to that child and one to an object
 * outside the tree. The tests instantiate the template and look at the copy's references, position
 * and tag, and at its independence from the template. The last case makes one copy inside the
 * making of another, from an Awake.
 */
#include <gtest/gtest.h>

#include "engine/core/clone_map.h"
#include "engine/core/scene.h"

namespace {

using engine::ComponentOf;
using engine::GameObject;
using engine::ObjectRef;
using engine::Scene;

// Points at a child of its own tree, the way a star points at its glow.
class Holder : public ComponentOf<Holder> {
  public:
    int value = 0;
    ObjectRef part;
    ObjectRef outside;
    int awakes = 0;
    void Awake() override { ++awakes; }
    // Both references go through the map alike. The component doesn't know which one lies inside
    // its tree, so telling them apart is left to the map.
    void RemapRefs(const engine::CloneMap& map) override {
        map.Remap(part);
        map.Remap(outside);
    }
};

struct TemplateFixture : ::testing::Test {
    // Members are initialised in the order they are declared, and each line below uses an earlier
    // one, so the scene must stay first and the template must come before its part and holder.
    Scene scene;
    GameObject& world = scene.Create("world");
    GameObject& prototype = scene.CreateTemplate("platform");
    GameObject& part = scene.Create("glow", &prototype);
    Holder& holder = prototype.AddComponent<Holder>();

    void SetUp() override {
        prototype.SetTag("Terrain");
        part.transform().SetLocalPosition({0, 1, 0});
        holder.part = &part;
        holder.outside = &world;
    }
};

TEST_F(TemplateFixture, TemplatesAreInertAndUnindexed) {
    // Running a frame gives a late Awake the chance to show itself in the count below.
    scene.Tick(1.0f / 60);
    EXPECT_TRUE(prototype.isTemplate());
    // The part came from plain Create. It is a template only because its parent is one.
    EXPECT_TRUE(part.isTemplate());
    EXPECT_EQ(holder.awakes, 0);
    EXPECT_EQ(scene.FindWithTag("Terrain"), nullptr);
    EXPECT_EQ(scene.FindObjectOfType<Holder>(), nullptr);
}

TEST_F(TemplateFixture, CopiesAreIndependentDeepCopiesAtTheirPosition) {
    GameObject& copy = scene.Instantiate(prototype, {2, 3, 0});
    auto* copied = copy.GetComponent<Holder>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->awakes, 1);  // Awake ran before Instantiate returned
    EXPECT_FALSE(copy.isTemplate());
    EXPECT_EQ(copy.tag(), "Terrain");
    EXPECT_EQ(copy.transform().position(), (engine::Vec3{2, 3, 0}));
    ASSERT_EQ(copy.transform().childCount(), 1);
    GameObject* copiedPart = copy.transform().GetChild(0);
    EXPECT_EQ(copied->part.get(), copiedPart);  // inside the tree: the copy's own child
    EXPECT_EQ(copied->outside.get(), &world);   // outside: left alone
    // The part's local offset (0, 1, 0) on top of the copy's (2, 3, 0).
    EXPECT_EQ(copiedPart->transform().position(), (engine::Vec3{2, 4, 0}));

    copied->value = 7;
    EXPECT_EQ(holder.value, 0);
    // The template carries the same tag, so a count of one means only the copy was indexed.
    EXPECT_EQ(scene.FindAllWithTag("Terrain").size(), 1u);
}

TEST_F(TemplateFixture, LaterCopiesFollowTemplateChanges) {
    GameObject& before = scene.Instantiate(prototype, {});
    holder.value = 42;
    GameObject& after = scene.Instantiate(prototype, {}, &world);
    EXPECT_EQ(before.GetComponent<Holder>()->value, 0);
    EXPECT_EQ(after.GetComponent<Holder>()->value, 42);
    EXPECT_EQ(after.transform().parent(), &world);
}

// Copies another template from its Awake, as a platform copies its star.
class Spawner : public ComponentOf<Spawner> {
  public:
    const GameObject* other = nullptr;
    GameObject* spawned = nullptr;
    // Runs before the outer Instantiate returns. This class remaps nothing, so a copy keeps
    // pointing at the same other template, which lies outside its tree.
    void Awake() override {
        if (other) spawned = &scene().Instantiate(*other, {5, 0, 0});
    }
};

// A copy made inside another copy's Awake has its own references remapped, and the first
// copy's stay right.
TEST_F(TemplateFixture, ACopyMadeWhileAnotherWakesRemapsBoth) {
    GameObject& outer = scene.CreateTemplate("outer");
    GameObject& outerPart = scene.Create("outer glow", &outer);
    auto& outerHolder = outer.AddComponent<Holder>();
    outerHolder.part = &outerPart;
    outer.AddComponent<Spawner>().other = &prototype;

    GameObject& copy = scene.Instantiate(outer, {0, 0, 0});
    EXPECT_EQ(copy.GetComponent<Holder>()->part.get(), copy.transform().GetChild(0));
    GameObject* inner = copy.GetComponent<Spawner>()->spawned;
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->GetComponent<Holder>()->part.get(), inner->transform().GetChild(0));
    EXPECT_EQ(inner->GetComponent<Holder>()->outside.get(), &world);
    // And the next copy starts from clean lists.
    GameObject& again = scene.Instantiate(prototype, {1, 0, 0});
    EXPECT_EQ(again.GetComponent<Holder>()->part.get(), again.transform().GetChild(0));
}

}  // namespace
