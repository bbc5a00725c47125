#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "tests/scenario/scenario_fixture.h"

namespace scenario {
namespace {

// Enough steps for several packs of 50 (a new pack every 50 platforms) and the planets
// they bring.
constexpr int kGeneratedPlatforms = 600;
// The feet must clear the next platform's top by this much at the top of the jump.
constexpr float kApexSafety = 0.3f;
// Box2D's stepping loses a little of the textbook apex; more than this is a fault.
constexpr float kApexTolerance = 0.15f;
constexpr float kEarthGravity = 9.81f;
// The editor's and the device's sideways speeds.
constexpr float kSidewaysSpeeds[] = {6, 12};

// A platform as the character meets it: the walkable box in world units.
struct Ledge {
    float x = 0;
    float top = 0;
    float halfWidth = 0;
};

const engine::BoxCollider* Solid(const engine::GameObject& object) {
    for (const auto& c : object.components())
        if (auto* box = dynamic_cast<const engine::BoxCollider*>(c.get()); box && !box->isTrigger)
            return box;
    return nullptr;
}

Ledge LedgeOf(const engine::GameObject& platform) {
    const engine::BoxCollider* box = Solid(platform);
    engine::Vec3 at = platform.transform().position();
    engine::Vec3 scale = platform.transform().lossyScale();
    Ledge ledge;
    ledge.x = at.x + box->offset.x * scale.x;
    ledge.top = at.y + (box->offset.y + box->size.y / 2) * scale.y;
    ledge.halfWidth = box->size.x / 2 * std::fabs(scale.x);
    return ledge;
}

// The worst case over the column, with the pair where it happened.
struct Worst {
    float margin = 1e9f;
    size_t pair = 0;
    void Take(float candidate, size_t index) {
        if (candidate < margin) {
            margin = candidate;
            pair = index;
        }
    }
};

TEST(ClimbReachability, EveryPlatformIsOneNormalJumpAboveTheOneBelow) {
    DataDir dir;
    Game game(5, dir.path());
    ASSERT_NO_FATAL_FAILURE(game.ReachFirstTap());
    // Nothing is generated in the menus: what stands now is the scene's own scenery.
    const auto& terrain = game.scene().FindAllWithTag("Terrain");
    const std::vector<engine::GameObject*> sceneTerrain = terrain;
    game::PlayerController& player = game.player();
    const float v = player.jumpSpeed;
    const float g = kEarthGravity * game.body().gravityScale;
    const float textbookApex = v * v / (2 * g);
    const engine::BoxCollider* body = Solid(player.gameObject());
    ASSERT_NE(body, nullptr);
    const float characterHalfWidth = body->size.x / 2;

    // The real first jump, measured: the model below must be the game's physics.
    const float startY = player.transform().position().y;
    ASSERT_TRUE(game.Press("TapToJump"));
    float highest = startY;
    for (int i = 0; i < 90; ++i) {
        game.Frame();
        highest = std::max(highest, player.transform().position().y);
    }
    const float measuredApex = highest - startY;
    EXPECT_NEAR(measuredApex, textbookApex, kApexTolerance);
    const float apex = std::min(measuredApex, textbookApex);
    // The flight is timed under whichever gravity gives the lower jump: the stepped physics
    // brings the character down a little sooner than the textbook.
    const float flightGravity = v * v / (2 * apex);

    // Start platforms first, then the column in creation order: what the live run has
    // generated during the jump, then many more steps made here.
    game::MenuManager& menu = game.menu();
    ASSERT_TRUE(menu.plat1 && menu.plat2);
    std::vector<Ledge> column{LedgeOf(*menu.plat1), LedgeOf(*menu.plat2)};
    for (engine::GameObject* platform : terrain)
        if (std::find(sceneTerrain.begin(), sceneTerrain.end(), platform) == sceneTerrain.end())
            column.push_back(LedgeOf(*platform));
    ASSERT_GT(column.size(), 2u) << "the live run generated nothing ahead of the character";
    game::TerrainGenerator& generator = game.generator();
    for (int i = 0; i < kGeneratedPlatforms; ++i) {
        const size_t before = terrain.size();
        generator.Generation();
        ASSERT_EQ(terrain.size(), before + 1) << "step " << i << " made no platform";
        const engine::GameObject& made = *terrain.back();
        ASSERT_NE(Solid(made), nullptr) << made.name() << " has nothing to stand on";
        EXPECT_EQ(made.transform().position().x, generator.transform().position().x);
        EXPECT_EQ(made.transform().position().y, generator.transform().position().y);
        column.push_back(LedgeOf(made));
    }

    Worst vertical;
    Worst sideways[std::size(kSidewaysSpeeds)];
    float widestStep = 0;
    for (size_t i = 1; i < column.size(); ++i) {
        const Ledge& from = column[i - 1];
        const Ledge& to = column[i];
        const float rise = to.top - from.top;
        vertical.Take(apex - kApexSafety - rise, i);
        const float dx = std::fabs(to.x - from.x);
        widestStep = std::max(widestStep, dx);
        // Up past the next top and back down onto it: the later root of the flight.
        const float disc = v * v - 2 * flightGravity * rise;
        const float flight = disc >= 0 ? (v + std::sqrt(disc)) / flightGravity : 0;
        for (size_t s = 0; s < std::size(kSidewaysSpeeds); ++s) {
            const float reach = kSidewaysSpeeds[s] * flight + to.halfWidth + characterHalfWidth;
            sideways[s].Take(reach - dx, i);
        }
    }

    EXPECT_GE(vertical.margin, 0) << "the step up to platform " << vertical.pair
                                  << " is higher than a jump clears";
    for (size_t s = 0; s < std::size(kSidewaysSpeeds); ++s)
        EXPECT_GE(sideways[s].margin, 0)
            << "at sideways speed " << kSidewaysSpeeds[s] << " platform " << sideways[s].pair
            << " is out of reach from the one below";

    std::printf(
        "reachability over %zu platforms: apex %.3f (textbook %.3f), worst vertical margin "
        "%.3f (after %.2f safety), widest step %.3f, worst sideways margin %.3f at speed 6 "
        "and %.3f at speed 12\n",
        column.size(), measuredApex, textbookApex, vertical.margin, kApexSafety, widestStep,
        sideways[0].margin, sideways[1].margin);
}

}  // namespace
}  // namespace scenario
