#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/offscreen_window.h"
#include "game/player/feedback_swallow.h"
#include "tests/scenario/drawn_pixels.h"
#include "tests/scenario/scenario_fixture.h"

namespace scenario {
namespace {

constexpr int kWidth = 270;
constexpr int kHeight = 480;

struct Brightness {
    double mean = 0;  // of the three channels, 0..255
    int brightest = 0;
};

// The catch seen for real: the run drawn on SDL's software renderer in a hidden window.
class DeathFade : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(window_.Open(kWidth, kHeight, error)) << error;
        game_ = std::make_unique<Game>(1, dir_.path());
        ASSERT_TRUE(game_->app().AttachWindow(window_.window(), /*software=*/true, error)) << error;
    }

    Brightness Drawn() {
        const std::vector<uint32_t> pixels = DrawnPixels(*game_, kWidth, kHeight);
        Brightness b;
        for (uint32_t p : pixels) {
            const int r = static_cast<int>(p >> 16 & 255), g = static_cast<int>(p >> 8 & 255),
                      bl = static_cast<int>(p & 255);
            b.mean += (r + g + bl) / 3.0;
            b.brightest = std::max({b.brightest, r, g, bl});
        }
        b.mean /= static_cast<double>(pixels.size());
        return b;
    }

    DataDir dir_;
    app::OffscreenWindow window_;
    std::unique_ptr<Game> game_;
};

// From the frame of the catch the screen darkens by a tenth a frame and is black on the
// tenth; only then does the Shadow's cover rise, and the death screen shows after it.
TEST_F(DeathFade, TheScreenDarkensATenthAFrameAndIsBlackOnTheTenth) {
    Game& game = *game_;
    ASSERT_NO_FATAL_FAILURE(game.StartRun());
    ASSERT_TRUE(game.FramesUntil([&] { return game.shadow().dead; }, Game::kIdleDeathLimit))
        << "the Shadow never caught the idle character";
    std::vector<Brightness> seen;
    for (int frame = 1; frame <= 10; ++frame) {
        if (frame > 1) game.Frame();
        seen.push_back(Drawn());
    }
    EXPECT_GT(seen[0].mean, 10) << "the catch's frame is already dark";
    for (size_t k = 1; k < seen.size(); ++k)
        EXPECT_LT(seen[k].mean, seen[k - 1].mean) << "frame " << k + 1 << " is no darker";
    EXPECT_GT(seen[8].brightest, 8) << "black before the tenth frame";
    EXPECT_LE(seen[9].brightest, 2) << "not black on the tenth frame";
    // A tenth a frame: on the fifth the world shows at about half its light.
    EXPECT_NEAR(seen[4].mean / seen[0].mean, 0.5 / 0.9, 0.12);

    auto* swallow = game.scene().FindObjectOfType<game::DeathSwallow>();
    ASSERT_NE(swallow, nullptr);
    ASSERT_TRUE(
        game.FramesUntil([&] { return swallow->phase() == game::DeathSwallow::kDone; }, 120))
        << "the cover never rose and lifted";
    EXPECT_GT(Drawn().brightest, 100) << "the death screen never showed through";
}

}  // namespace
}  // namespace scenario
