#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/autoplayer.h"
#include "app/offscreen_window.h"
#include "engine/render/light.h"
#include "engine/render/light_map.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_element.h"
#include "game/common/comfort.h"
#include "game/scene/look_tuning.h"
#include "game/world/contrast_rim.h"
#include "game/world/planets.h"
#include "tests/scenario/drawn_pixels.h"
#include "tests/scenario/scenario_fixture.h"

namespace scenario {
namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
// The carried light where it stops after a long climb without stars, and a world light
// far below zero: the darkest the climb gets.
constexpr float kCarriedFloor = 0.6975f;
constexpr float kWorldDark = -1.5f;
// Not what the design promises but what a reader needs: WCAG's figure for large shapes.
constexpr double kReadable = 3.0;

// WCAG's relative luminance of one sRGB pixel.
double Luminance(uint32_t argb) {
    auto linear = [](uint32_t byte) {
        double c = static_cast<double>(byte) / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(argb >> 16 & 255) + 0.7152 * linear(argb >> 8 & 255) +
           0.0722 * linear(argb & 255);
}

double ContrastRatio(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The climb drawn for real on SDL's software renderer, in a hidden offscreen window.
class DarkClimb : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(window_.Open(kWidth, kHeight, error)) << error;
        game_ = std::make_unique<Game>(7, dir_.path());
        ASSERT_TRUE(game_->app().AttachWindow(window_.window(), /*software=*/true, error)) << error;
    }

    // Up into the open column, away from the ledge and its scenery.
    void ClimbAWhile(int frames) {
        ASSERT_NO_FATAL_FAILURE(game_->StartRun());
        app::Autoplayer bot(game_->scene(), 7, 1, game_->app().frameTime());
        bot.Play(true);
        for (int i = 0; i < frames && !bot.finished(); ++i) {
            game_->Frame();
        }
    }

    std::vector<uint32_t> Draw() { return DrawnPixels(*game_, kWidth, kHeight); }

    std::vector<engine::GameObject*> Platforms() {
        return game_->scene().FindAllWithTag("Terrain");
    }

    void ShowPlatforms(bool shown) {
        // A platform goes with its high-contrast rim: the rim is part of what it shows.
        for (engine::GameObject* platform : Platforms()) {
            if (auto* look = platform->GetComponent<engine::SpriteRenderer>())
                look->visible = shown;
            if (auto* rim = platform->GetComponentInChildren<game::ContrastRim>())
                if (auto* look = rim->GetComponent<engine::SpriteRenderer>()) look->visible = shown;
        }
    }

    // The platform nearest the character is set where a jump would aim, half the light's
    // radius up and toward the middle of the column, so that its whole width is lit.
    void PlatformIntoTheLight(float radiusUnits) {
        engine::Vec3 at = game_->player().transform().position();
        engine::GameObject* nearest = nullptr;
        float best = 1e9f;
        for (engine::GameObject* platform : Platforms()) {
            engine::Vec3 there = platform->transform().position();
            float d = std::hypot(there.x - at.x, there.y - at.y);
            if (platform->activeInHierarchy() && d < best) {
                best = d;
                nearest = platform;
            }
        }
        ASSERT_NE(nearest, nullptr);
        float side = at.x > 0 ? -1.0f : 1.0f;
        nearest->transform().SetPosition({at.x + side * 0.3f * radiusUnits,
                                          at.y + 0.5f * radiusUnits,
                                          nearest->transform().position().z});
    }

    // The platforms' pixels inside the carried light's pool, against the same pixels drawn
    // without the platforms: the sky and scenery right behind them.
    double PlatformContrastInTheLight() {
        engine::Scene& scene = game_->scene();
        auto& render = scene.System<engine::RenderSystem>();
        engine::Light& carried = *game_->player().playerLight;
        const engine::Camera& camera = *engine::Camera::main(scene);
        const float ppu = camera.PixelsPerUnit(render.screen().height);
        engine::Vec2 centre = camera.WorldToScreen(carried.transform().position(), kWidth, kHeight);
        engine::LightPool pool =
            engine::PoolFor(centre, carried.range, carried.intensity, ppu, carried.color);
        EXPECT_GT(pool.radius, 0);
        std::vector<uint32_t> with = Draw();
        if (const char* shot = std::getenv("LOOK_SHOT")) render.Screenshot(shot);
        ShowPlatforms(false);
        std::vector<uint32_t> without = Draw();
        ShowPlatforms(true);
        double platform = 0, sky = 0;
        int count = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                engine::Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                if ((p - centre).Length() > pool.radius) continue;
                size_t i = static_cast<size_t>(y) * kWidth + static_cast<size_t>(x);
                if ((with[i] & 0xffffff) == (without[i] & 0xffffff)) continue;
                platform += Luminance(with[i]);
                sky += Luminance(without[i]);
                ++count;
            }
        EXPECT_GT(count, 500) << "too few platform pixels in the light to judge";
        if (count == 0) return 0;
        return ContrastRatio(platform / count, sky / count);
    }

    DataDir dir_;
    app::OffscreenWindow window_;
    std::unique_ptr<Game> game_;
};

// At the bottom of the fade the pool is small, but what it reaches must still be told from
// the sky at a glance, and in full light the look must not have been lost for it.
TEST_F(DarkClimb, PlatformsInTheCarriedLightStayReadableAtTheDarkest) {
    ASSERT_NO_FATAL_FAILURE(ClimbAWhile(900));
    game_->player().dirLight->intensity = kWorldDark;
    game_->player().playerLight->intensity = kCarriedFloor;
    engine::Light& carried = *game_->player().playerLight;
    PlatformIntoTheLight(carried.range * std::sqrt(carried.intensity));
    const double dark = PlatformContrastInTheLight();
    std::cout << "platform against sky in the carried light at the darkest: " << dark << ":1\n";
    RecordProperty("darkestContrast", std::to_string(dark));
    EXPECT_GE(dark, kReadable);

    // Halfway through the fade the sky is still bright behind the platforms; high contrast
    // sets it back.
    game_->player().dirLight->intensity = 0.5f;
    const double half = PlatformContrastInTheLight();
    game::Comfort& comfort = game_->scene().System<game::ComfortSettings>().current;
    comfort.highContrast = true;
    game_->Frame();
    const double high = PlatformContrastInTheLight();
    comfort.highContrast = false;
    game_->Frame();
    std::cout << "at a world light of 0.5: " << half << ":1, with high contrast " << high << ":1\n";
    EXPECT_GE(half, kReadable);
    EXPECT_GT(high, half + 0.2);

    // In full light the lantern adds nothing over white, lit near or not: the day looks as drawn.
    game_->player().dirLight->intensity = 1;
    carried.intensity = 2.5f;
    auto& render = game_->scene().System<engine::RenderSystem>();
    const std::vector<uint32_t> near = Draw();
    const engine::NearLighting lighting = render.nearLighting();
    render.SetNearLighting({});
    const std::vector<uint32_t> oneMap = Draw();
    render.SetNearLighting(lighting);
    EXPECT_TRUE(near == oneMap);
}

// The score, the stars and the pause button sit on a strip of their own: with every world
// sprite drawn or none, the strip's pixels are the same.
TEST_F(DarkClimb, TheRunsStripKeepsTheWorldOutOfItsRectangle) {
    ASSERT_NO_FATAL_FAILURE(ClimbAWhile(600));
    engine::GameObject* strip = game_->Find("HudStrip");
    ASSERT_NE(strip, nullptr);
    ASSERT_TRUE(strip->activeInHierarchy());
    const engine::PixelRect rect = strip->GetComponent<engine::UiElement>()->ScreenRect();
    EXPECT_NEAR(rect.h, game::tuning::kHudStripHeight * kWidth / 1080.0f, 1);
    EXPECT_NEAR(rect.w, kWidth, 1);
    // What the strip must hold back: a platform and the moon, set right under the score.
    engine::Vec3 eye = engine::Camera::main(game_->scene())->transform().position();
    const float top = eye.y + engine::Camera::main(game_->scene())->orthographicSize - 0.3f;
    Platforms().front()->transform().SetPosition({0, top, 0});
    for (engine::Component* c : game_->scene().ComponentsOfType(typeid(game::Planets)))
        c->transform().SetPosition({0.5f, top, c->transform().position().z});
    const std::vector<uint32_t> world = Draw();
    std::vector<engine::SpriteRenderer*> hidden;
    for (engine::Component* c : game_->scene().ComponentsOfType(typeid(engine::SpriteRenderer))) {
        auto* look = static_cast<engine::SpriteRenderer*>(c);
        if (look->visible) hidden.push_back(look);
        look->visible = false;
    }
    const std::vector<uint32_t> none = Draw();
    for (engine::SpriteRenderer* look : hidden) look->visible = true;
    EXPECT_NE(world, none) << "hiding the world changed nothing: nothing to compare";
    int differ = 0;
    for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.y + rect.h); ++y)
        for (int x = 0; x < kWidth; ++x) {
            size_t i = static_cast<size_t>(y) * kWidth + static_cast<size_t>(x);
            differ += (world[i] & 0xffffff) != (none[i] & 0xffffff);
        }
    EXPECT_EQ(differ, 0) << "world pixels show through the strip";
}

}  // namespace
}  // namespace scenario
