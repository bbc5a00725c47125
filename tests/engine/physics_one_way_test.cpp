#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/standard_systems.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60;
constexpr float kPlatformTop = 0.14f;
constexpr float kHalfHeight = 0.5f;
// Box2D keeps resting shapes a skin apart; the character settles within this of touching.
constexpr float kRestSlack = 0.03f;

// A platform like the game's at the origin and the character below or above it.
struct Climb {
    Climb(std::optional<BodyType> platformBody, bool oneWay, float startY, float startVy) {
        scene.Register(0, [&](Scene& s) {
            GameObject& platform = s.Create("Platform");
            auto& surface = platform.AddComponent<BoxCollider>();
            surface.size = {1.2f, 0.28f};
            surface.oneWay = oneWay;
            if (platformBody) platform.AddComponent<Rigidbody>().type = *platformBody;

            GameObject& object = s.Create("Character");
            object.SetLayer(s.LayerFromName("Player"));
            object.transform().SetPosition({0, startY, 0});
            character = &object.AddComponent<Rigidbody>();
            character->gravityScale = 3;
            character->SetVelocity({0, startVy});
            object.AddComponent<BoxCollider>().size = {0.36f, 2 * kHalfHeight};
            groundMask = s.LayerMaskExcept({"Player"});
        });
        scene.Load(0);
    }

    // Runs `frames` frames and returns the highest the character's feet got.
    float Run(int frames) {
        float highest = feet();
        for (int i = 0; i < frames; ++i) {
            scene.Tick(kFrame);
            highest = std::max(highest, feet());
        }
        return highest;
    }

    float feet() const { return character->transform().position().y - kHalfHeight; }

    bool Resting() const {
        return std::abs(feet() - kPlatformTop) < kRestSlack &&
               std::abs(character->velocity().y) < 0.05f;
    }

    Scene scene{engine::AddStandardSystems};
    Rigidbody* character = nullptr;
    int groundMask = 0;
};

TEST(PhysicsOneWay, ACharacterJumpsUpThroughAndLandsOnTop) {
    struct Case {
        const char* name;
        std::optional<BodyType> platform;
        float startY;
        float startVy;
    };
    const Case cases[] = {
        {"from below, static", std::nullopt, -2, 15},
        {"from below, kinematic", BodyType::kKinematic, -2, 15},
        {"from above, static", std::nullopt, 3, 0},
        {"from above, kinematic", BodyType::kKinematic, 3, 0},
        {"dropped from just above", std::nullopt, kPlatformTop + kHalfHeight + 0.05f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Climb climb(c.platform, true, c.startY, c.startVy);
        float highest = climb.Run(180);
        EXPECT_GT(highest, kPlatformTop);
        EXPECT_TRUE(climb.Resting()) << "feet at " << climb.feet();
    }
}

TEST(PhysicsOneWay, AnOrdinaryPlatformStopsAJumpFromBelow) {
    Climb climb(std::nullopt, false, -2, 15);
    float highest = climb.Run(180);
    EXPECT_LT(highest, -0.14f);
    EXPECT_LT(climb.feet(), -0.14f);
}

TEST(PhysicsOneWay, ABodyComingFromTheSidePassesThrough) {
    Climb climb(std::nullopt, true, 0, 0);
    climb.character->gravityScale = 0;
    climb.character->transform().SetPosition({-2, 0.2f, 0});
    climb.character->SetVelocity({3, 0});
    climb.Run(90);
    EXPECT_GT(climb.character->transform().position().x, 2);
}

TEST(PhysicsOneWay, AJumpThatBarelyClearsTheTopLandsOnIt) {
    // Launch speeds whose peaks take the feet from a little short of the top to a few
    // centimetres past it. A jump that clears the top must land, also when it stays close
    // enough to the platform that Box2D never ends the contact it started passing through.
    int landed = 0;
    for (int i = 0; i <= 40; ++i) {
        const float vy = 10.65f + 0.005f * static_cast<float>(i);
        SCOPED_TRACE(vy);
        Climb climb(std::nullopt, true, -1.2f, vy);
        float highest = climb.Run(120);
        if (highest > kPlatformTop + 0.012f) {
            EXPECT_TRUE(climb.Resting()) << "peak " << highest << ", feet at " << climb.feet();
            landed += climb.Resting();
        } else if (highest < kPlatformTop - 0.02f) {
            EXPECT_LT(climb.feet(), -0.14f);
        }
    }
    EXPECT_GT(landed, 0);
}

TEST(PhysicsOneWay, TheFootRaysFindThePlatformUnderARestingCharacter) {
    Climb climb(BodyType::kKinematic, true, 3, 0);
    climb.Run(120);
    ASSERT_TRUE(climb.Resting());
    const PhysicsWorld& physics = climb.scene.System<PhysicsWorld>();
    Vec2 at = climb.character->transform().position().xy();
    for (float side : {-0.09f, 0.09f}) {
        auto hit = physics.Raycast(at + Vec2{side, -0.49f}, {0, -1}, 0.08f, climb.groundMask);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider->gameObject().name(), "Platform");
    }
}

}  // namespace
}  // namespace engine
