// The sky behind a run: whatever is drawn at the sky's layers either fills the view or stays
// out of it, so that no edge of a backdrop crosses the sky the player climbs through.
#include <string>

#include "engine/render/sprite_renderer.h"
#include "game/common/draw_layers.h"
#include "game/shop/shop_tuning.h"
#include "tests/scenario/scenario_fixture.h"

namespace scenario {
namespace {

// Past the shop's height, which stands in the same world as the run.
constexpr float kClimbTo = 2 * game::tuning::kShopCameraY;
constexpr float kClimbSpeed = 12;
constexpr int kFrameLimit = 3000;
constexpr int kShopLimit = 600;

struct Span {
    float from;
    float to;
};

// The first sprite at the sky's layers (below the star field) that is drawn with one of its
// edges inside the view, or an empty string.
std::string SkyEdgeInView(engine::Scene& scene, const engine::Camera& view) {
    const float size = view.orthographicSize;
    const Span height{view.transform().position().y - size, view.transform().position().y + size};
    for (engine::Component* c : scene.ComponentsOfType(typeid(engine::SpriteRenderer))) {
        auto* look = static_cast<engine::SpriteRenderer*>(c);
        if (!look->sprite || !look->visible || look->sortingOrder >= game::layer::kStarField)
            continue;
        if (!look->gameObject().activeInHierarchy() || look->color.a <= 0) continue;
        const float y = look->transform().position().y;
        const float half = look->sprite->size.y * look->transform().lossyScale().y / 2;
        const Span drawn{y - half, y + half};
        const bool outside = drawn.to <= height.from || drawn.from >= height.to;
        const bool fills = drawn.from <= height.from && drawn.to >= height.to;
        if (!outside && !fills) return look->gameObject().name();
    }
    return {};
}

class Sky : public ScenarioTest {};

TEST_F(Sky, NoBackdropEdgeCrossesTheViewOnTheWayPastTheShop) {
    Game& g = Launch(5);
    ASSERT_NO_FATAL_FAILURE(g.StartRun());
    engine::Camera* view = engine::Camera::main(g.scene());
    ASSERT_NE(view, nullptr);
    int frames = 0;
    while (g.camera().position().y < kClimbTo && frames++ < kFrameLimit) {
        g.body().SetVelocity({0, kClimbSpeed});
        g.Frame();
        const std::string edge = SkyEdgeInView(g.scene(), *view);
        ASSERT_EQ(edge, "") << "its edge crosses the view at camera y " << g.camera().position().y;
    }
    ASSERT_GE(g.camera().position().y, kClimbTo) << "the climb stalled";
}

TEST_F(Sky, TheShopShowsItsOwnSky) {
    Game& g = Launch(5);
    g.Frame();
    ASSERT_TRUE(g.Press("Shop"));
    ASSERT_TRUE(g.FramesUntil([&] { return g.Shown("ShopMenu"); }, kShopLimit));
    engine::GameObject* sky = g.Find("ShopSky");
    ASSERT_NE(sky, nullptr);
    EXPECT_TRUE(sky->activeInHierarchy());
    engine::Camera* view = engine::Camera::main(g.scene());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(SkyEdgeInView(g.scene(), *view), "");
}

}  // namespace
}  // namespace scenario
