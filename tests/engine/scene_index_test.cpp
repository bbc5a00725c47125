#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/scene.h"

namespace {

using engine::ComponentOf;
using engine::GameObject;
using engine::Scene;

class Marker : public ComponentOf<Marker> {};
class Other : public ComponentOf<Other> {};

// Counts its frames; as it goes it takes another object with it, which leaves in a second
// round of the same removal.
class Ticker : public ComponentOf<Ticker> {
  public:
    int updates = 0;
    engine::ObjectRef takesAlong;
    void Update() override { ++updates; }
    void OnRemove() override {
        if (takesAlong) scene().Remove(*takesAlong);
    }
};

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
    // A new tag leaves the name's list as it was.
    first.SetTag("Star");
    EXPECT_EQ(scene.FindAllNamed("Panel"), Objects({&first, &other, &second, &copy}));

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

// Every look-up loses exactly what was removed and keeps the order of what stays: the lists
// are not in one order (tags follow the order objects took them in, components the order
// they were added in), and a removal may bring a second one with it.
TEST(SceneRemovals, EveryLookUpLosesWhatWentAndKeepsTheOrderOfTheRest) {
    Scene scene;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 12; ++i) {
        GameObject& o = scene.Create(i % 2 ? "odd" : "even", i % 4 == 3 ? objects[i - 1] : nullptr);
        o.SetTag(i % 3 ? "Terrain" : "Star");
        o.AddComponent<Marker>();
        if (i % 2) o.AddComponent<Ticker>();
        objects.push_back(&o);
    }
    // Retagged and given components late: out of creation order in those lists.
    for (int i : {5, 0, 7}) {
        objects[i]->SetTag("Untagged");
        objects[i]->SetTag(i == 0 ? "Star" : "Terrain");
        objects[i]->AddComponent<Other>();
    }
    objects[9]->GetComponent<Ticker>()->takesAlong = objects[4];

    using Entry = std::pair<engine::Component*, engine::ObjectRef>;
    auto entries = [](const std::vector<engine::Component*>& list) {
        std::vector<Entry> out;
        for (engine::Component* c : list) out.emplace_back(c, &c->gameObject());
        return out;
    };
    auto objectsOf = [](const std::vector<GameObject*>& list) {
        return std::vector<engine::ObjectRef>(list.begin(), list.end());
    };
    auto alive = [](std::vector<Entry> before) {
        std::vector<engine::Component*> out;
        for (auto& [c, owner] : before)
            if (owner) out.push_back(c);
        return out;
    };
    auto aliveObjects = [](const std::vector<engine::ObjectRef>& before) {
        std::vector<GameObject*> out;
        for (const engine::ObjectRef& o : before)
            if (o) out.push_back(o.get());
        return out;
    };
    const auto components = entries(scene.components());
    const auto markers = entries(scene.ComponentsOfType(typeid(Marker)));
    const auto others = entries(scene.ComponentsOfType(typeid(Other)));
    const auto tickers = entries(scene.ComponentsOfType(typeid(Ticker)));
    const auto stars = objectsOf(scene.FindAllWithTag("Star"));
    const auto terrain = objectsOf(scene.FindAllWithTag("Terrain"));
    const auto odd = objectsOf(scene.FindAllNamed("odd"));
    const auto even = objectsOf(scene.FindAllNamed("even"));

    const std::vector<std::vector<int>> removals{{2}, {11, 0}, {9}, {6, 7, 5}};
    for (const auto& removal : removals) {
        std::vector<int> updatesBefore;
        for (const Entry& e : tickers)
            updatesBefore.push_back(e.second ? static_cast<Ticker*>(e.first)->updates : 0);
        for (int i : removal) scene.Remove(*objects[static_cast<size_t>(i)]);
        scene.Tick(kFrame);
        const std::string when = "after removing " + std::to_string(removal.front());
        EXPECT_EQ(scene.components(), alive(components)) << when;
        EXPECT_EQ(scene.ComponentsOfType(typeid(Marker)), alive(markers)) << when;
        EXPECT_EQ(scene.ComponentsOfType(typeid(Other)), alive(others)) << when;
        EXPECT_EQ(scene.ComponentsOfType(typeid(Ticker)), alive(tickers)) << when;
        EXPECT_EQ(scene.FindAllWithTag("Star"), aliveObjects(stars)) << when;
        EXPECT_EQ(scene.FindAllWithTag("Terrain"), aliveObjects(terrain)) << when;
        EXPECT_EQ(scene.FindAllNamed("odd"), aliveObjects(odd)) << when;
        EXPECT_EQ(scene.FindAllNamed("even"), aliveObjects(even)) << when;
        // Every ticker that stays was updated in the frame of the removal.
        for (size_t t = 0; t < tickers.size(); ++t) {
            if (!tickers[t].second) continue;
            EXPECT_EQ(static_cast<Ticker*>(tickers[t].first)->updates, updatesBefore[t] + 1)
                << when;
        }
    }
    EXPECT_EQ(scene.FindAllNamed("odd").size() + scene.FindAllNamed("even").size(), 3u);
}

}  // namespace
