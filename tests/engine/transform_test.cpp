#include <gtest/gtest.h>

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
    EXPECT_EQ(child.transform().position(), (Vec3{3, 4, 0}));
    child.transform().SetPosition({5, 2, 0});
    EXPECT_EQ(child.transform().localPosition(), (Vec3{2, 0, 0}));
    parent.transform().Translate({1, 0, 0});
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
    third.transform().SetSiblingIndex(0);
    EXPECT_EQ(parent.transform().GetChild(0), &third);
    EXPECT_EQ(first.transform().GetSiblingIndex(), 1);
    first.transform().SetSiblingIndex(99);  // clamped to the last place
    EXPECT_EQ(parent.transform().GetChild(2), &first);
    EXPECT_EQ(second.transform().GetSiblingIndex(), 1);
}

}  // namespace
