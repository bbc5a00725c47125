// High contrast's plates behind the run's score and star count: each backs its own text and
// no more, on a tall and a narrow screen, however long the text grows.
#include <string>

#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_element.h"
#include "game/common/comfort.h"
#include "game/menus/comfort_options.h"
#include "game/player/player_controller.h"
#include "tests/scenario/drawn_text.h"
#include "tests/scenario/scenario_fixture.h"
#include "tests/support/malloc_counter.h"
#include "tests/support/press_in_frame.h"

namespace scenario {
namespace {

struct PlateCase {
    int width;
    int height;
    const char* score;
    const char* stars;
};

engine::PixelRect Grown(const engine::PixelRect& r, float by) {
    return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by};
}

class ContrastPlates : public ScenarioTest, public ::testing::WithParamInterface<PlateCase> {};

TEST_P(ContrastPlates, BackTheirTextAndNoMore) {
    const PlateCase c = GetParam();
    app::Options options = Game::MakeOptions(1, dataDir());
    options.screenWidth = c.width;
    options.screenHeight = c.height;
    options.screenGiven = true;
    app::GameApp app(options);
    auto frame = [&] { app.Frame(app.frameTime()); };
    engine::Scene& scene = app.scene();
    auto& player = *scene.FindObjectOfType<game::PlayerController>();
    player.tutorial = false;
    auto& comfort = *scene.FindObjectOfType<game::ComfortOptions>();
    auto& ui = scene.System<engine::UiSystem>();
    comfort.ToggleHighContrast();
    ASSERT_TRUE(game::ComfortOf(scene).highContrast);
    frame();
    ASSERT_TRUE(test_support::PressInNextFrame(app, "Play"));
    for (int i = 0; i < Game::kRunStartLimit && !player.starsText->gameObject().activeInHierarchy();
         ++i)
        frame();
    ASSERT_TRUE(player.pointsText->gameObject().activeInHierarchy());
    // The character stands on its ledge: nothing writes over the texts given here.
    player.pointsText->text = c.score;
    player.starsText->text = c.stars;
    frame();

    const engine::PixelRect score = TextRect(ui, *player.pointsText);
    const engine::PixelRect stars = TextRect(ui, *player.starsText);
    ASSERT_GT(score.w, 0) << "no font to measure with";
    engine::PixelRect plates[2];
    for (int i = 0; i < 2; ++i) {
        const game::ImageRef& plate = comfort.hudPlates[static_cast<size_t>(i)];
        ASSERT_TRUE(plate);
        EXPECT_TRUE(plate->enabled && plate->gameObject().activeInHierarchy()) << i;
        plates[i] = plate->GetComponent<engine::UiElement>()->ScreenRect();
    }
    SCOPED_TRACE("score plate " + Describe(plates[0]) + " text " + Describe(score));
    SCOPED_TRACE("stars plate " + Describe(plates[1]) + " text " + Describe(stars));
    EXPECT_TRUE(Contains(plates[0], score));
    EXPECT_TRUE(Contains(Grown(score, score.h / 2), plates[0])) << "wider than its score";
    EXPECT_TRUE(Contains(plates[1], stars));
    const engine::PixelRect icon = player.starsText->transform()
                                       .parent()
                                       ->transform()
                                       .GetChild(0)
                                       ->GetComponent<engine::UiElement>()
                                       ->ScreenRect();
    EXPECT_TRUE(Contains(plates[1], icon)) << "the star beside the count " << Describe(icon);
    EXPECT_FALSE(Overlap(plates[0], plates[1]));
    // The plates are drawn before the texts they back, not over them.
    for (const game::ImageRef& plate : comfort.hudPlates)
        EXPECT_EQ(plate->GetComponent<engine::Label>(), nullptr);

    // A score that grows in digits already seen is fitted, without touching the heap where
    // the build can count it. The growth is checked in every build, counted or not.
    player.pointsText->text = std::string(c.score) + c.score;
    if (test_support::MallocCount::available()) {
        test_support::MallocCount mallocs;
        comfort.Update();
        EXPECT_EQ(mallocs.count(), 0);
    } else {
        comfort.Update();
    }
    EXPECT_GT(comfort.hudPlates[0]->GetComponent<engine::UiElement>()->ScreenRect().w, plates[0].w);
}

const PlateCase kPlates[] = {
    {1080, 1920, "7", "0"},
    {1080, 1920, "98765", "120"},
    {360, 1000, "7", "0"},
    {360, 1000, "98765", "120"},
};

INSTANTIATE_TEST_SUITE_P(Screens, ContrastPlates, ::testing::ValuesIn(kPlates),
                         [](const auto& param) {
                             return std::to_string(param.param.width) + "x" +
                                    std::to_string(param.param.height) + "_" + param.param.score;
                         });

}  // namespace
}  // namespace scenario
