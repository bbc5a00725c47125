#include <algorithm>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/autoplayer.h"
#include "tests/scenario/scenario_fixture.h"

namespace scenario {
namespace {

constexpr size_t kPlatformsCompared = 20;

// What two games must agree on after the same frames.
struct Outcome {
    nlohmann::json dump;
    int points = 0;
    engine::Vec3 player;
    std::vector<float> platformX;  // the generated platforms, in creation order
};

// Generation moves the generator onto each platform it makes, one at most per frame: its
// track is the column in creation order, even after the Shadow has swallowed the bottom.
class ColumnRecorder {
  public:
    explicit ColumnRecorder(Game& game) : game_(game), lastY_(Y()) {}
    void AfterFrame() {
        engine::Vec3 at = game_.generator().transform().position();
        if (at.y == lastY_) return;
        lastY_ = at.y;
        if (x_.size() < kPlatformsCompared) x_.push_back(at.x);
    }
    const std::vector<float>& x() const { return x_; }

  private:
    float Y() { return game_.generator().transform().position().y; }
    Game& game_;
    float lastY_;
    std::vector<float> x_;
};

enum class Driver { kScripted, kAutoplayer };

struct DeterminismCase {
    const char* name;
    Driver driver;
    int frames;
    size_t minPlatforms;  // how many platforms the run must have made to be worth comparing
};
void PrintTo(const DeterminismCase& c, std::ostream* out) {
    *out << c.name;
}

// The same inputs, frame for frame: wander left, stand, go right, tapping now and then.
void Scripted(Game& game, int frames, ColumnRecorder& column) {
    ASSERT_NO_FATAL_FAILURE(game.StartRun());
    for (int i = 0; i < frames; ++i) {
        game.input().SetTilt(static_cast<float>((i / 45) % 3 - 1));
        if (i % 37 == 0) game.input().KeyTap();
        game.Frame();
        column.AfterFrame();
    }
}

void Autoplayed(Game& game, int frames, ColumnRecorder& column) {
    // One bot seed for every game: only the game's seed differs between them.
    app::Autoplayer bot(game.scene(), 77, 1);
    bot.Play(true);
    for (int i = 0; i < frames; ++i) {
        game.Frame();
        column.AfterFrame();
    }
}

Outcome Play(const DeterminismCase& c, uint64_t seed) {
    DataDir dir;
    Game game(seed, dir.path());
    ColumnRecorder column(game);
    if (c.driver == Driver::kScripted)
        Scripted(game, c.frames, column);
    else
        Autoplayed(game, c.frames, column);
    Outcome outcome;
    outcome.dump = game.app().Dump();
    outcome.points = game.player().points;
    outcome.player = game.player().transform().position();
    outcome.platformX = column.x();
    return outcome;
}

class ScenarioDeterminism : public ::testing::TestWithParam<DeterminismCase> {};

TEST_P(ScenarioDeterminism, OneSeedOneGameAnotherSeedAnotherColumn) {
    const DeterminismCase& c = GetParam();
    Outcome first = Play(c, 3);
    ASSERT_FALSE(HasFatalFailure());
    Outcome again = Play(c, 3);
    Outcome other = Play(c, 4);
    ASSERT_FALSE(HasFatalFailure());

    ASSERT_GE(first.platformX.size(), c.minPlatforms);
    EXPECT_EQ(first.points, again.points);
    EXPECT_EQ(first.player.x, again.player.x);
    EXPECT_EQ(first.player.y, again.player.y);
    EXPECT_EQ(first.platformX, again.platformX);
    // Everything the driver can see, not only what this test thought of.
    EXPECT_EQ(first.dump, again.dump);

    EXPECT_NE(first.platformX, other.platformX);
    std::printf("%s: %d m after %d frames, %zu platforms compared\n", c.name, first.points,
                c.frames, first.platformX.size());
}

INSTANTIATE_TEST_SUITE_P(
    ScenarioDrivers, ScenarioDeterminism,
    ::testing::Values(DeterminismCase{"scripted", Driver::kScripted, 600, 6},
                      DeterminismCase{"autoplayer", Driver::kAutoplayer, 1500, kPlatformsCompared}),
    [](const ::testing::TestParamInfo<DeterminismCase>& param) { return param.param.name; });

}  // namespace
}  // namespace scenario
