#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "tests/scenario/scenario_fixture.h"

namespace scenario {
namespace {

// Far past the 100 m where the chain once stopped, and past several blocks of it.
constexpr float kClimbTo = 1200;
// A steady climb, faster than jumping but slow enough for the column to keep ahead.
constexpr float kClimbSpeed = 40;
constexpr int kFrameLimit = 4000;
// Where two blocks meet they may leave a sliver of sky (the chain places each block from
// the moment its sensor is met, which varies by a fraction of a platform).
constexpr float kSeamAllowance = 0.5f;
// Blocks the view has passed go when the chain makes the next one: until then the view may
// leave one more behind.
constexpr size_t kBlocksBehindTheView = 2;

// The vertical stretches of the world the star field draws.
std::vector<std::pair<float, float>> StarFieldSpans(engine::Scene& scene) {
    std::vector<std::pair<float, float>> spans;
    for (engine::Component* c : scene.ComponentsOfType(typeid(engine::SpriteRenderer))) {
        auto* look = static_cast<engine::SpriteRenderer*>(c);
        if (!look->sprite || look->sprite->name.rfind("star_field", 0) != 0) continue;
        if (!look->gameObject().activeInHierarchy()) continue;
        const float y = look->transform().position().y;
        const float half = look->sprite->size.y * look->transform().lossyScale().y / 2;
        spans.emplace_back(y - half, y + half);
    }
    std::sort(spans.begin(), spans.end());
    return spans;
}

// The longest part of [bottom, top] that no span covers.
float LongestGap(std::vector<std::pair<float, float>> spans, float bottom, float top) {
    float longest = 0;
    float reached = bottom;
    for (const auto& [from, to] : spans) {
        if (from > reached) longest = std::max(longest, std::min(from, top) - reached);
        reached = std::max(reached, to);
        if (reached >= top) return longest;
    }
    return std::max(longest, top - reached);
}

// The star-field blocks that lie wholly below the height `bottom`.
size_t BlocksBelow(engine::Scene& scene, float bottom) {
    size_t below = 0;
    for (engine::GameObject* sensor : scene.FindAllWithTag("Stars")) {
        engine::GameObject* block = sensor->transform().parent();
        if (!block) continue;
        bool drawsAbove = false;
        for (int i = 0; i < block->transform().childCount(); ++i) {
            const auto* look =
                block->transform().GetChild(i)->GetComponent<engine::SpriteRenderer>();
            if (look && look->sprite &&
                look->transform().position().y + look->sprite->size.y / 2 >= bottom)
                drawsAbove = true;
        }
        below += drawsAbove ? 0 : 1;
    }
    return below;
}

// The star-field sensors still waiting for the generator.
std::vector<engine::BoxCollider*> LiveSensors(engine::Scene& scene) {
    std::vector<engine::BoxCollider*> live;
    for (engine::GameObject* sensor : scene.FindAllWithTag("Stars"))
        if (auto* box = sensor->GetComponent<engine::BoxCollider>(); box && box->enabled)
            live.push_back(box);
    return live;
}

struct ClimbCase {
    const char* name;
    int fps;
    int screenWidth;
    int screenHeight;
    // From this height on the generator looks as far ahead as the journey boost makes it,
    // racing one platform a frame past the sensors.
    float farLookAheadFrom;
};

class StarField : public ScenarioTest, public ::testing::WithParamInterface<ClimbCase> {};

TEST_P(StarField, TheBackdropChainGoesOnForTheWholeClimb) {
    const ClimbCase& c = GetParam();
    Game& game = Launch(3);
    game.scene().System<engine::RenderSystem>().SetScreenSize(c.screenWidth, c.screenHeight);
    ASSERT_NO_FATAL_FAILURE(game.StartRun());
    engine::Camera* view = engine::Camera::main(game.scene());
    ASSERT_NE(view, nullptr);
    const float size = view->orthographicSize;
    size_t blocksMade = 0;
    size_t mostBehind = 0;
    const engine::BoxCollider* waiting = nullptr;
    float worstGap = 0;
    float worstAt = 0;
    int frames = 0;
    while (game.camera().position().y < kClimbTo && frames < kFrameLimit * c.fps / 60) {
        if (game.camera().position().y >= c.farLookAheadFrom) game.generator().distance = 100;
        game.body().SetVelocity({0, kClimbSpeed});
        game.app().Frame(1.0f / static_cast<float>(c.fps));
        ++frames;
        const float cameraY = game.camera().position().y;
        const float gap = LongestGap(StarFieldSpans(game.scene()), cameraY - size, cameraY + size);
        if (gap > worstGap) {
            worstGap = gap;
            worstAt = cameraY;
        }
        // One sensor at a time waits, and it waits above the generator, where the climb
        // still brings it.
        const auto live = LiveSensors(game.scene());
        ASSERT_EQ(live.size(), 1u) << "at camera y " << cameraY;
        if (live[0] != waiting) {
            blocksMade += waiting ? 1 : 0;
            waiting = live[0];
        }
        mostBehind = std::max(mostBehind, BlocksBelow(game.scene(), cameraY - size));
        ASSERT_GT(live[0]->transform().position().y + live[0]->size.y / 2,
                  game.generator().transform().position().y - 0.25f)
            << "the live sensor fell behind the generator at camera y " << cameraY;
    }
    ASSERT_GE(game.camera().position().y, kClimbTo) << "the climb stalled";
    EXPECT_LE(worstGap, kSeamAllowance) << "the view lost its stars at camera y " << worstAt;
    // Each block's sensor made the next one, and the blocks the view left behind went.
    EXPECT_GE(blocksMade, 4u);
    EXPECT_LE(mostBehind, kBlocksBehindTheView) << "the blocks the view passed are kept";
    std::printf("star field over %.0f m (%s): %zu blocks made, widest gap in view %.2f\n", kClimbTo,
                c.name, blocksMade, worstGap);
}

constexpr float kNever = 1e9f;

INSTANTIATE_TEST_SUITE_P(Climbs, StarField,
                         ::testing::Values(ClimbCase{"Phone", 60, 1080, 1920, kNever},
                                           ClimbCase{"TallWindowAt144", 144, 360, 1000, kNever},
                                           ClimbCase{"FarLookAhead", 60, 1080, 1920, 300}),
                         [](const auto& test) { return std::string(test.param.name); });

// A revival lifts the character fast through the column: the chain must keep up with the
// rescue as with a climb, whatever the height of the catch.
class StarFieldAfterRevival : public ScenarioTest, public ::testing::WithParamInterface<float> {};

TEST_P(StarFieldAfterRevival, TheViewKeepsItsStarsThroughTheRescue) {
    const float caughtAbove = GetParam();
    Game& game = Launch(3);
    game.scene().System<engine::RenderSystem>().SetScreenSize(1080, 1920);
    ASSERT_NO_FATAL_FAILURE(game.StartRun());
    while (game.camera().position().y < caughtAbove) {
        game.body().SetVelocity({0, kClimbSpeed});
        game.Frame();
    }
    game.player().money = 10;
    ASSERT_TRUE(game.FramesUntil([&] { return game.Shown("DeathMenu"); }, 20 * kFrameLimit));
    ASSERT_TRUE(game.UntilAnswering("DeathMenu"));
    ASSERT_TRUE(game.Press("StarsPay"));
    const float size = engine::Camera::main(game.scene())->orthographicSize;
    float worstGap = 0;
    float worstAt = 0;
    // The rescue's climb and a good while of the run after it.
    for (int frame = 0; frame < 900; ++frame) {
        game.Frame();
        const float cameraY = game.camera().position().y;
        const float gap = LongestGap(StarFieldSpans(game.scene()), cameraY - size, cameraY + size);
        if (gap > worstGap) {
            worstGap = gap;
            worstAt = cameraY;
        }
    }
    EXPECT_LE(worstGap, kSeamAllowance) << "the view lost its stars at camera y " << worstAt;
}

INSTANTIATE_TEST_SUITE_P(CaughtAt, StarFieldAfterRevival, ::testing::Values(150.0f, 450.0f),
                         [](const auto& test) {
                             return "Above" + std::to_string(static_cast<int>(test.param));
                         });

}  // namespace
}  // namespace scenario
