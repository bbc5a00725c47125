#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/standard_systems.h"

namespace engine {
namespace {

using Log = std::vector<std::string>;

// Writes "Self+Other" on enter and "Self-Other" on exit.
class TriggerLog : public ComponentOf<TriggerLog> {
  public:
    explicit TriggerLog(Log* log) : log_(log) {}
    void OnTriggerEnter(Collider& other) override {
        log_->push_back(gameObject().name() + "+" + other.gameObject().name());
    }
    void OnTriggerExit(Collider& other) override {
        log_->push_back(gameObject().name() + "-" + other.gameObject().name());
    }

  private:
    Log* log_;
};

// Moves its object by a fixed step every frame, the way the Shadow is moved.
class Slide : public ComponentOf<Slide> {
  public:
    explicit Slide(Vec3 step) : step_(step) {}
    void Update() override { transform().Translate(step_); }

  private:
    Vec3 step_;
};

// Takes itself out of play at the first touch, like a star being picked up.
class PickUp : public ComponentOf<PickUp> {
  public:
    explicit PickUp(bool remove) : remove_(remove) {}
    void OnTriggerEnter(Collider&) override {
        if (remove_)
            scene().Remove(gameObject());
        else
            GetComponent<BoxCollider>()->SetEnabled(false);
    }

  private:
    bool remove_;
};

// A small scene of boxes that log their trigger callbacks into one list.
struct Stage {
    // `body` empty: no Rigidbody, so the object gets an implicit static body.
    GameObject& Box(const std::string& name, Vec2 at, Vec2 size, std::optional<BodyType> body,
                    bool trigger) {
        GameObject& object = scene.Create(name);
        object.transform().SetPosition({at.x, at.y, 0});
        if (body) {
            auto& rigidbody = object.AddComponent<Rigidbody>();
            rigidbody.type = *body;
            rigidbody.gravityScale = 0;
        }
        auto& collider = object.AddComponent<BoxCollider>();
        collider.size = size;
        collider.isTrigger = trigger;
        object.AddComponent<TriggerLog>(&log);
        return object;
    }

    // Builds as a scene load does: every Awake runs once everything exists.
    void Build(const Scene::Builder& builder) {
        scene.Register(0, builder);
        scene.Load(0);
    }

    void Run(int frames) {
        for (int i = 0; i < frames; ++i) scene.Tick(1.0f / 60);
    }

    Scene scene{engine::AddStandardSystems};
    Log log;
};

TEST(PhysicsTriggers, PassingOverABodyEntersOnceAndExitsOnce) {
    struct Case {
        const char* name;
        std::optional<BodyType> trigger;
        std::optional<BodyType> other;
    };
    const Case cases[] = {
        {"kinematic over implicit static", BodyType::kKinematic, std::nullopt},
        {"kinematic over static", BodyType::kKinematic, BodyType::kStatic},
        {"kinematic over kinematic", BodyType::kKinematic, BodyType::kKinematic},
        {"kinematic over dynamic", BodyType::kKinematic, BodyType::kDynamic},
        {"implicit static over static", std::nullopt, BodyType::kStatic},
        {"static over dynamic", BodyType::kStatic, BodyType::kDynamic},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage;
        stage.Build([&](Scene&) {
            GameObject& trigger = stage.Box("Trigger", {-3, 0}, {1, 1}, c.trigger, true);
            trigger.AddComponent<Slide>(Vec3{0.1f, 0, 0});
            stage.Box("Box", {0, 0}, {1, 1}, c.other, false);
        });
        stage.Run(60);
        EXPECT_EQ(stage.log, (Log{"Trigger+Box", "Box+Trigger", "Trigger-Box", "Box-Trigger"}));
    }
}

// Overlaps between two still objects are not looked for again every step; whatever ends
// or begins one without moving either side must still be heard.
TEST(PhysicsTriggers, AnOverlapFollowsChangesThatMoveNeitherSide) {
    struct Case {
        const char* name;
        void (*end)(GameObject& area, GameObject& box);
        void (*begin)(GameObject& area, GameObject& box);
    };
    const Case cases[] = {
        {"the area shrunk and grown in place",
         [](GameObject& area, GameObject&) {
             area.GetComponent<BoxCollider>()->size = {1, 1};
         },
         [](GameObject& area, GameObject&) {
             area.GetComponent<BoxCollider>()->size = {4, 4};
         }},
        {"the box's parent hidden and shown",
         [](GameObject&, GameObject& box) { box.transform().parent()->SetActive(false); },
         [](GameObject&, GameObject& box) { box.transform().parent()->SetActive(true); }},
        {"the box switched off and on by its field",
         [](GameObject&, GameObject& box) { box.GetComponent<BoxCollider>()->enabled = false; },
         [](GameObject&, GameObject& box) { box.GetComponent<BoxCollider>()->enabled = true; }},
        {"the box's shape moved off its object and back",
         [](GameObject&, GameObject& box) {
             box.GetComponent<BoxCollider>()->offset = {5, 0};
         },
         [](GameObject&, GameObject& box) { box.GetComponent<BoxCollider>()->offset = {}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage;
        GameObject* area = nullptr;
        GameObject* box = nullptr;
        stage.Build([&](Scene& scene) {
            area = &stage.Box("Area", {0, 0}, {4, 4}, std::nullopt, true);
            GameObject& holder = scene.Create("Holder");
            box = &stage.Box("Box", {1.5f, 0}, {0.5f, 0.5f}, std::nullopt, false);
            box->transform().SetParent(&holder);
        });
        stage.Run(10);
        EXPECT_EQ(stage.log, (Log{"Area+Box", "Box+Area"}));
        stage.log.clear();
        c.end(*area, *box);
        stage.Run(10);
        EXPECT_EQ(stage.log, (Log{"Area-Box", "Box-Area"}));
        stage.log.clear();
        c.begin(*area, *box);
        stage.Run(10);
        EXPECT_EQ(stage.log, (Log{"Area+Box", "Box+Area"}));
    }
}

// Switches its collider off by the field at a touch and back on in the next Update.
class Blink : public ComponentOf<Blink> {
  public:
    void OnTriggerEnter(Collider&) override { GetComponent<BoxCollider>()->enabled = false; }
    void Update() override { GetComponent<BoxCollider>()->enabled = true; }
};

// The second of two touches in one step never began (the first switched the star off);
// with the star back on before the next step and nothing moved, it begins then.
TEST(PhysicsTriggers, ATouchThatNeverBeganBeginsOnceTheStarIsBack) {
    Stage stage;
    stage.Build([&](Scene&) {
        stage.Box("A", {-0.3f, 0}, {0.5f, 0.5f}, std::nullopt, false);
        stage.Box("B", {0.3f, 0}, {0.5f, 0.5f}, std::nullopt, false);
        GameObject& star = stage.Box("Star", {0, 0}, {1, 1}, std::nullopt, true);
        star.AddComponent<Blink>();
    });
    stage.Run(10);
    EXPECT_EQ(stage.log, (Log{"A+Star", "Star+A", "B+Star", "Star+B"}));
}

TEST(PhysicsTriggers, AFallingBodyPassesThroughATriggerArea) {
    Stage stage;
    GameObject* body = nullptr;
    stage.Build([&](Scene&) {
        stage.Box("Area", {0, 0}, {4, 1}, std::nullopt, true);
        body = &stage.Box("Crate", {0, 3}, {0.5f, 0.5f}, BodyType::kDynamic, false);
        body->GetComponent<Rigidbody>()->gravityScale = 1;
    });
    stage.Run(90);
    EXPECT_EQ(stage.log, (Log{"Area+Crate", "Crate+Area", "Area-Crate", "Crate-Area"}));
    EXPECT_LT(body->transform().position().y, -2);
}

TEST(PhysicsTriggers, SwitchingEitherSideOffEndsTheOverlapAndOnBeginsItAgain) {
    enum class Way { kEnabledField, kSetEnabled, kHideObject };
    struct Case {
        const char* name;
        Way way;
        bool triggerSide;
    };
    const Case cases[] = {
        {"enabled field on the box", Way::kEnabledField, false},
        {"enabled field on the trigger", Way::kEnabledField, true},
        {"SetEnabled on the box", Way::kSetEnabled, false},
        {"SetEnabled on the trigger", Way::kSetEnabled, true},
        {"hiding the box", Way::kHideObject, false},
        {"hiding the trigger", Way::kHideObject, true},
    };
    const Log entered{"Trigger+Box", "Box+Trigger"};
    const Log left{"Trigger-Box", "Box-Trigger"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage;
        GameObject* target = nullptr;
        stage.Build([&](Scene&) {
            GameObject& trigger = stage.Box("Trigger", {0, 0}, {2, 2}, BodyType::kKinematic, true);
            GameObject& box = stage.Box("Box", {0.5f, 0}, {1, 1}, std::nullopt, false);
            target = c.triggerSide ? &trigger : &box;
        });
        auto set = [&](bool on) {
            auto* collider = target->GetComponent<BoxCollider>();
            if (c.way == Way::kEnabledField) collider->enabled = on;
            if (c.way == Way::kSetEnabled) collider->SetEnabled(on);
            if (c.way == Way::kHideObject) target->SetActive(on);
        };
        stage.Run(5);
        EXPECT_EQ(stage.log, entered);
        stage.log.clear();
        set(false);
        stage.Run(5);
        EXPECT_EQ(stage.log, left);
        stage.log.clear();
        set(true);
        stage.Run(5);
        EXPECT_EQ(stage.log, entered);
    }
}

TEST(PhysicsTriggers, AStarSwitchedOffByItsFirstTouchIgnoresTheSecond) {
    Stage stage;
    stage.Build([&](Scene&) {
        stage.Box("A", {-0.3f, 0}, {0.5f, 0.5f}, BodyType::kDynamic, false);
        stage.Box("B", {0.3f, 0}, {0.5f, 0.5f}, BodyType::kDynamic, false);
        GameObject& star = stage.Box("Star", {0, 0}, {1, 1}, BodyType::kKinematic, true);
        star.AddComponent<PickUp>(false);
    });
    stage.Run(10);
    // B touched the star in the same step as A; the star was already gone for it.
    EXPECT_EQ(stage.log, (Log{"A+Star", "Star+A", "A-Star", "Star-A"}));
}

TEST(PhysicsTriggers, AStarRemovedByItsFirstTouchIsHeardOfNoMore) {
    Stage stage;
    stage.Build([&](Scene&) {
        stage.Box("A", {-0.3f, 0}, {0.5f, 0.5f}, BodyType::kDynamic, false);
        stage.Box("B", {0.3f, 0}, {0.5f, 0.5f}, BodyType::kDynamic, false);
        GameObject& star = stage.Box("Star", {0, 0}, {1, 1}, BodyType::kKinematic, true);
        star.AddComponent<PickUp>(true);
    });
    stage.Run(10);
    EXPECT_EQ(stage.log, (Log{"A+Star", "Star+A"}));
    EXPECT_EQ(stage.scene.System<PhysicsWorld>().bodyCount(), 2);
}

TEST(PhysicsTriggers, RemovingEitherSideOfAnOverlapSendsNoExit) {
    for (bool removeTrigger : {false, true}) {
        SCOPED_TRACE(removeTrigger ? "trigger removed" : "box removed");
        Stage stage;
        GameObject* trigger = nullptr;
        GameObject* box = nullptr;
        stage.Build([&](Scene&) {
            trigger = &stage.Box("Trigger", {0, 0}, {2, 2}, BodyType::kKinematic, true);
            box = &stage.Box("Box", {0, 0}, {1, 1}, std::nullopt, false);
        });
        stage.Run(5);
        stage.scene.Remove(removeTrigger ? *trigger : *box);
        stage.Run(5);
        EXPECT_EQ(stage.log, (Log{"Trigger+Box", "Box+Trigger"}));
        EXPECT_EQ(stage.scene.System<PhysicsWorld>().bodyCount(), 1);
    }
}

TEST(PhysicsTriggers, CallbacksFollowCreationOrderWithExitsFirst) {
    Stage stage;
    GameObject* trigger = nullptr;
    stage.Build([&](Scene& s) {
        // The objects are made in one order and their colliders wake up in the reverse one.
        GameObject* boxes[] = {&s.Create("A"), &s.Create("B"), &s.Create("C"), &s.Create("D")};
        trigger = &s.Create("T");
        const float xs[] = {-0.5f, 0, 0.5f, 10};
        trigger->AddComponent<Rigidbody>().type = BodyType::kKinematic;
        auto& collider = trigger->AddComponent<BoxCollider>();
        collider.size = {2, 2};
        collider.isTrigger = true;
        trigger->AddComponent<TriggerLog>(&stage.log);
        for (int i = 3; i >= 0; --i) {
            boxes[i]->transform().SetPosition({xs[i], 0, 0});
            boxes[i]->AddComponent<BoxCollider>().size = {0.3f, 0.3f};
            boxes[i]->AddComponent<TriggerLog>(&stage.log);
        }
    });
    stage.Run(3);
    EXPECT_EQ(stage.log, (Log{"A+T", "T+A", "B+T", "T+B", "C+T", "T+C"}));
    stage.log.clear();
    trigger->transform().SetPosition({10, 0, 0});
    stage.Run(3);
    EXPECT_EQ(stage.log, (Log{"A-T", "T-A", "B-T", "T-B", "C-T", "T-C", "D+T", "T+D"}));
}

TEST(PhysicsTriggers, TwoTriggersMeetOnce) {
    Stage stage;
    stage.Build([&](Scene&) {
        stage.Box("P", {0, 0}, {1, 1}, BodyType::kKinematic, true);
        stage.Box("Q", {0.5f, 0}, {1, 1}, std::nullopt, true);
    });
    stage.Run(5);
    EXPECT_EQ(stage.log, (Log{"P+Q", "Q+P"}));
}

// Which boxes a trigger meets, whatever their heights, sizes and order: edge to edge and
// within the shapes' skins they touch, a little further apart they do not. Each box has a
// skin of 0.01, so cores up to 0.02 apart count as touching.
TEST(PhysicsTriggers, ATriggerMeetsEveryBoxWithinTheSkinsAndNoneBeyond) {
    struct Case {
        const char* name;
        Vec2 at;
        Vec2 size;
        bool trigger;
        bool meets;
    };
    // The trigger is the unit box at the origin.
    const Case cases[] = {
        {"inside", {0.1f, 0.1f}, {0.2f, 0.2f}, false, true},
        {"edge to edge above", {0, 1}, {1, 1}, false, true},
        {"edge to edge left", {-1, 0}, {1, 1}, false, true},
        {"above, within the skins", {0, 1.015f}, {1, 1}, false, true},
        {"above, beyond the skins", {0, 1.03f}, {1, 1}, false, false},
        {"right, beyond the skins", {1.03f, 0}, {1, 1}, false, false},
        {"a tall box starting far below", {0, -5}, {0.2f, 10.5f}, false, true},
        {"a tall box ending just below", {0, -5.53f}, {0.2f, 10}, false, false},
        {"a wide box far out to the side", {30, 0}, {20, 0.2f}, false, false},
        {"corner to corner, within the skins", {1.012f, 1.012f}, {1, 1}, false, true},
        {"corner to corner, beyond the skins", {1.016f, 1.016f}, {1, 1}, false, false},
        {"another trigger overlapping", {0.5f, -0.5f}, {1, 1}, true, true},
        {"another trigger apart", {0, -1.1f}, {1, 1}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage;
        stage.Build([&](Scene&) {
            stage.Box("Far", {0, 40}, {1, 1}, std::nullopt, false);
            stage.Box("Trigger", {0, 0}, {1, 1}, std::nullopt, true);
            stage.Box("Box", c.at, c.size, std::nullopt, c.trigger);
        });
        stage.Run(2);
        const Log met = {"Trigger+Box", "Box+Trigger"};
        EXPECT_EQ(stage.log, c.meets ? met : Log{});
    }
}

// A trigger on a static body is the engine's alone; one that becomes solid must block and
// be seen by rays from the next step on, and a solid box made a trigger must stop doing so.
// A static trigger that is given a Rigidbody keeps reporting as it moves with it.
TEST(PhysicsTriggers, AColliderThatChangesKindActsAsItsNewKind) {
    struct Case {
        const char* name;
        bool startsTrigger;
        void (*change)(GameObject& area);
        bool solidAfter;
    };
    const Case cases[] = {
        {"a trigger made solid", true,
         [](GameObject& area) { area.GetComponent<BoxCollider>()->isTrigger = false; }, true},
        {"a solid box made a trigger", false,
         [](GameObject& area) { area.GetComponent<BoxCollider>()->isTrigger = true; }, false},
        {"a trigger given a kinematic Rigidbody", true,
         [](GameObject& area) {
             area.AddComponent<Rigidbody>().type = BodyType::kKinematic;
             area.transform().SetPosition({0, -0.2f, 0});
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage;
        GameObject* area = nullptr;
        stage.Build([&](Scene&) {
            area = &stage.Box("Area", {0, 0}, {4, 1}, std::nullopt, c.startsTrigger);
            stage.Box("Probe", {1, 0}, {0.5f, 0.5f}, std::nullopt, true);
        });
        stage.Run(2);
        auto& physics = stage.scene.System<PhysicsWorld>();
        // The probe, a trigger itself, meets the area whatever its kind, and keeps meeting it.
        EXPECT_EQ(stage.log, (Log{"Area+Probe", "Probe+Area"}));
        EXPECT_EQ(physics.Raycast({-1, 3}, {0, -1}, 5, ~0).has_value(), !c.startsTrigger);
        stage.log.clear();

        c.change(*area);
        GameObject& crate = stage.Box("Crate", {-1, 2}, {0.5f, 0.5f}, BodyType::kDynamic, false);
        crate.GetComponent<Rigidbody>()->gravityScale = 1;
        stage.Run(90);
        const auto hit = physics.Raycast({-1, 3}, {0, -1}, 5, ~0);
        if (c.solidAfter) {
            // The crate lies on the area.
            EXPECT_NEAR(crate.transform().position().y, 0.75f, 0.05f);
            ASSERT_TRUE(hit.has_value());
            EXPECT_EQ(&hit->collider->gameObject(), &crate);
            EXPECT_EQ(stage.log, Log{});
        } else {
            EXPECT_LT(crate.transform().position().y, -2);
            EXPECT_FALSE(hit.has_value());
            EXPECT_EQ(stage.log, (Log{"Area+Crate", "Crate+Area", "Area-Crate", "Crate-Area"}));
        }
    }
}

}  // namespace
}  // namespace engine
