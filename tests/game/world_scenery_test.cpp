#include "game/world/planets.h"
#include "tests/game/world_fixture.h"

namespace world_test {
namespace {

class PlanetsTest : public WorldFixture {};

TEST_F(PlanetsTest, PlacedAtRandomThenDriftsWithTheCamera) {
    engine::GameObject& camera = AddCamera({0, 4, -10});
    for (int i = 0; i < 50; ++i) {
        engine::GameObject& planet = Make("Planet", {9, 12, 0.1f}, "Untagged", &Backdrop(camera));
        planet.AddComponent<game::Planets>();
    }
    Tick();

    for (engine::GameObject* planet : Backdrop(camera).transform().children()) {
        engine::Vec3 at = planet->transform().position();
        EXPECT_GE(at.x, -2.75f);
        EXPECT_LE(at.x, 2.6f);
        EXPECT_FLOAT_EQ(at.y, 12);
        EXPECT_NEAR(at.z, 0.1f, 1e-5f);
        engine::Vec3 scale = planet->transform().localScale();
        EXPECT_GE(scale.x, 0.1f);
        EXPECT_LE(scale.x, 0.35f);
        EXPECT_EQ(scale.y, scale.x);
        EXPECT_EQ(scale.z, scale.x);
    }

    camera.transform().SetPosition({0, 14, -10});
    Tick();
    for (engine::GameObject* planet : Backdrop(camera).transform().children())
        EXPECT_NEAR(planet->transform().position().y, 12 + 10 * 0.85f, 1e-4f);
}

TEST_F(PlanetsTest, GoesOnceItCanNeverBeSeenAgain) {
    engine::GameObject& camera = AddCamera({0, 4, -10});
    engine::GameObject& planet = Make("Planet", {0, 4, 0.1f}, "Untagged", &Backdrop(camera));
    planet.AddComponent<game::Planets>();
    engine::ObjectRef ref(&planet);
    Tick();
    // Each unit of climb leaves the planet 0.15 further behind: 30 below takes 200 units.
    camera.transform().SetPosition({0, 4 + 190, -10});
    Tick();
    EXPECT_TRUE(ref);
    camera.transform().SetPosition({0, 4 + 210, -10});
    Tick();
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace world_test
