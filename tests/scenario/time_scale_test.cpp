#include <cmath>
#include <limits>

#include "tests/scenario/scenario_fixture.h"

namespace scenario {
namespace {

using TimeScale = ScenarioTest;

// A time scale no clock can run at, set in the middle of a run (as `set timeScale` may):
// every frame still comes back with the steps bounded, and the game plays on once the
// scale is sane again.
TEST_F(TimeScale, AnImpossibleScaleMidRunNeverHangsAFrame) {
    Game& game = Launch(2);
    ASSERT_NO_FATAL_FAILURE(game.StartRun());
    for (float scale :
         {std::numeric_limits<float>::infinity(), 1e30f, std::numeric_limits<float>::quiet_NaN()}) {
        game.scene().time().timeScale = scale;
        for (int i = 0; i < 3; ++i) {
            game.Frame();
            EXPECT_LE(game.scene().stepsLastFrame(), engine::Time::kMaxStepsPerFrame);
        }
        EXPECT_TRUE(std::isfinite(game.scene().time().time));
    }
    game.scene().time().timeScale = 1;
    const double before = game.scene().time().time;
    game.Frames(60);
    EXPECT_NEAR(game.scene().time().time - before, 1.0, 1e-4);
    EXPECT_TRUE(std::isfinite(game.player().transform().position().y));
}

}  // namespace
}  // namespace scenario
