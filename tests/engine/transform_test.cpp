/*
 * Checks the object hierarchy: positions under moved and scaled parents, reparenting, sibling
 * order, and whether an object counts as shown. The first three cases use small trees with
 * positions and indices worked out by hand. The last one runs a list of changes on a single scene
 * and, after each change, compares the answer of every tracked object with a fresh walk up its
 * parents.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/scene.h"

namespace {

using engine::GameObject;
using engine::Scene;
using engine::Vec3;

TEST(Transform, WorldPositionFollowsParentsAndScale) {
    Scene scene;
    GameObject& parent = scene.Create("parent");
    parent.transform().SetLocalPosition({1, 2, 0});
    parent.transform().SetLocalScale({2, 2, 1});
    GameObject& child = scene.Create("child", &parent);
    child.transform().SetLocalPosition({1, 1, 0});
    // The parent's position plus its scale times the local position: 1 + 2 * 1 = 3 and 2 + 2 * 1 =
    // 4.
    EXPECT_EQ(child.transform().position(), (Vec3{3, 4, 0}));
    // Setting a world position solves for the local one: (5 - 1) / 2 = 2 and (2 - 2) / 2 = 0.
    child.transform().SetPosition({5, 2, 0});
    EXPECT_EQ(child.transform().localPosition(), (Vec3{2, 0, 0}));
    parent.transform().Translate({1, 0, 0});
    // The local position stays (2, 0, 0) while the parent is now at (2, 2, 0), so x is 2 + 2 * 2 =
    // 6.
    EXPECT_EQ(child.transform().position(), (Vec3{6, 2, 0}));
}

TEST(Transform, ReparentingKeepsTheWorldPositionAndRefusesCycles) {
    Scene scene;
    GameObject& a = scene.Create("a");
    a.transform().SetLocalPosition({10, 0, 0});
    GameObject& b = scene.Create("b");
    b.transform().SetLocalPosition({1, 1, 0});
    b.transform().SetParent(&a);
    EXPECT_EQ(b.transform().position(), (Vec3{1, 1, 0}));
    // The local position absorbs the new parent's place: 1 - 10 = -9.
    EXPECT_EQ(b.transform().localPosition(), (Vec3{-9, 1, 0}));
    a.transform().SetParent(&b);  // would make a cycle
    EXPECT_EQ(a.transform().parent(), nullptr);
    b.transform().DetachFromParent();
    EXPECT_EQ(b.transform().position(), (Vec3{1, 1, 0}));
    EXPECT_EQ(a.transform().childCount(), 0);
}

TEST(Transform, SiblingIndexReordersChildren) {
    Scene scene;
    GameObject& parent = scene.Create("parent");
    GameObject& first = scene.Create("first", &parent);
    GameObject& second = scene.Create("second", &parent);
    GameObject& third = scene.Create("third", &parent);
    // The order is now third, first, second, which puts first at index 1.
    third.transform().SetSiblingIndex(0);
    EXPECT_EQ(parent.transform().GetChild(0), &third);
    EXPECT_EQ(first.transform().GetSiblingIndex(), 1);
    first.transform().SetSiblingIndex(99);  // clamped to the last place
    EXPECT_EQ(parent.transform().GetChild(2), &first);
    EXPECT_EQ(second.transform().GetSiblingIndex(), 1);
}

// Whether an object is shown in the hierarchy is kept up to date rather than walked up each
// time it is asked: every change of an object's own flag, of an ancestor's or of its place
// must reach it and the whole tree below it, and a copy must start right.
TEST(Transform, ShownInTheHierarchyFollowsEveryChangeAboveIt) {
    Scene scene;
    GameObject& root = scene.Create("root");
    GameObject& mid = scene.Create("mid", &root);
    GameObject& leaf = scene.Create("leaf", &mid);
    GameObject& other = scene.Create("other");
    GameObject& prototype = scene.CreateTemplate("prototype");
    GameObject& prototypePart = scene.Create("part", &prototype);
    // Hidden by its own flag inside the template, so its copies must start out hidden even under a
    // shown parent.
    prototypePart.SetActive(false);
    std::vector<GameObject*> objects{&root, &mid, &leaf, &other};
    // The reference answer: an object is shown only if its own flag and those of all its ancestors
    // are set.
    auto walked = [](const GameObject& o) {
        for (const GameObject* p = &o; p; p = p->transform().parent())
            if (!p->activeSelf()) return false;
        return true;
    };
    struct Step {
        const char* what;
        std::function<void()> act;
    };
    // The steps build on each other, so their order matters. For example, other is hidden and then
    // moved under mid, so detaching it later leaves it hidden by its own flag. Showing it then
    // brings back both it and the leaf below it, while root and mid stay hidden.
    const Step steps[] = {
        {"the middle hidden", [&] { mid.SetActive(false); }},
        {"the root hidden too", [&] { root.SetActive(false); }},
        {"the root shown, the middle still hidden", [&] { root.SetActive(true); }},
        {"the leaf moved under a shown root", [&] { leaf.transform().SetParent(&other); }},
        {"that root hidden", [&] { other.SetActive(false); }},
        {"the middle shown again under its root", [&] { mid.SetActive(true); }},
        {"the hidden root moved under the middle", [&] { other.transform().SetParent(&mid); }},
        {"the root above them all hidden", [&] { root.SetActive(false); }},
        {"the hidden root detached", [&] { other.transform().DetachFromParent(); }},
        {"it shown on its own", [&] { other.SetActive(true); }},
        {"a shown object hidden twice, then shown",
         [&] {
             leaf.SetActive(false);
             // Hiding again must change nothing: a single show has to be enough to undo both.
             leaf.SetActive(false);
             leaf.SetActive(true);
         }},
        {"a copy of a template with a hidden part, under a shown parent",
         [&] {
             GameObject& copy = scene.Instantiate(prototype, {}, &other);
             objects.push_back(&copy);
             // The part goes in after its copy, so the final step can reach the newest copy's part
             // as the last entry.
             objects.push_back(copy.transform().GetChild(0));
         }},
        {"the copy's parent hidden", [&] { other.SetActive(false); }},
        {"a second copy under the hidden parent",
         [&] {
             // Here the copy's own flag is set but its parent is hidden, so it must start as not
             // shown and appear once the parent does. Its part stays hidden until its own flag is
             // set.
             GameObject& copy = scene.Instantiate(prototype, {}, &other);
             objects.push_back(&copy);
             objects.push_back(copy.transform().GetChild(0));
         }},
        {"the parent shown again", [&] { other.SetActive(true); }},
        {"the last copy's hidden part shown", [&] { objects.back()->SetActive(true); }},
    };
    for (const Step& step : steps) {
        // The step runs before the loop over the objects begins, so it may add to that list
        // without invalidating the iteration, and new copies are checked at once.
        step.act();
        for (const GameObject* o : objects)
            EXPECT_EQ(o->activeInHierarchy(), walked(*o)) << step.what << ": " << o->name();
    }
}

}  // namespace
