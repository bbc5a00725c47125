#include <gtest/gtest.h>

#include <vector>

#include "engine/core/scene.h"

namespace {

using engine::ComponentOf;
using engine::GameObject;
using engine::Scene;

class Marker : public ComponentOf<Marker> {};
class Other : public ComponentOf<Other> {};

constexpr float kFrame = 1.0f / 60;

std::vector<GameObject*> Objects(std::initializer_list<GameObject*> objects) {
    return objects;
}

// The name index answers what a walk of every object by name would: live objects only,
// templates left out, in creation order, following renames and removals.
TEST(SceneNameIndex, FollowsCopiesRenamesAndRemovals) {
    Scene scene;
    GameObject& first = scene.Create("Panel");
    GameObject& prototype = scene.CreateTemplate("Panel");
    GameObject& other = scene.Create("Button");
    GameObject& second = scene.Create("Panel");
    EXPECT_EQ(scene.FindAllNamed("Panel"), Objects({&first, &second}));
    EXPECT_TRUE(scene.FindAllNamed("Nothing").empty());

    GameObject& copy = scene.Instantiate(prototype, {0, 0, 0});
    EXPECT_EQ(scene.FindAllNamed("Panel"), Objects({&first, &second, &copy}));

    // A renamed object leaves its old name and takes its place by age under the new one.
    other.SetName("Panel");
    EXPECT_EQ(scene.FindAllNamed("Panel"), Objects({&first, &other, &second, &copy}));
    EXPECT_TRUE(scene.FindAllNamed("Button").empty());
    prototype.SetName("Template");
    EXPECT_TRUE(scene.FindAllNamed("Template").empty());

    scene.Remove(second);
    scene.Tick(kFrame);
    EXPECT_EQ(scene.FindAllNamed("Panel"), Objects({&first, &other, &copy}));
}

// A type asked for before any component of it exists must be found once one does, and a
// type's list must not be mistaken for another's.
TEST(SceneTypeIndex, FindsTypesThatComeAfterTheyWereAskedFor) {
    Scene scene;
    EXPECT_EQ(scene.FindObjectOfType<Marker>(), nullptr);
    GameObject& object = scene.Create("thing");
    Marker& marker = object.AddComponent<Marker>();
    EXPECT_EQ(scene.FindObjectOfType<Marker>(), &marker);
    EXPECT_EQ(scene.FindObjectOfType<Other>(), nullptr);
    Other& other = scene.Create("other").AddComponent<Other>();
    EXPECT_EQ(scene.FindObjectOfType<Other>(), &other);
    EXPECT_EQ(scene.FindObjectOfType<Marker>(), &marker);

    scene.Remove(object);
    scene.Tick(kFrame);
    EXPECT_EQ(scene.FindObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(scene.ComponentsOfType(typeid(Other)).size(), 1u);
}

}  // namespace
