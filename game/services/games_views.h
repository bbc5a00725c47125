#pragma once

#include <array>

#include "engine/core/field_table.h"
#include "game/common/engine_types.h"
#include "game/common/field_types.h"
#include "game/services/games_catalog.h"
#include "game/services/games_provider.h"

namespace game {

// The local games service's own views: the achievements, each locked or unlocked with its
// date, and the leaderboard's best scores. They show whichever view the service has open
// and are filled afresh each time one opens, in the language then applied.
class GamesViews : public engine::ComponentWithFields<GamesViews> {
  public:
    static constexpr size_t kScoreRows = GamesProfile::kKeptScores;

    ObjectRef achievementsView;
    ObjectRef leaderboardView;
    LabelRef achievementsTitle;
    LabelRef leaderboardTitle;
    // The count of unlocked achievements, or why there is nothing to see when signed out.
    LabelRef achievementsNote;
    LabelRef leaderboardNote;
    // Named slots, one per achievement in catalogue order.
    std::array<ObjectRef, kAchievementCount> rows;
    std::array<LabelRef, kAchievementCount> names;
    std::array<LabelRef, kAchievementCount> descriptions;
    std::array<LabelRef, kAchievementCount> states;
    std::array<ImageRef, kAchievementCount> icons;
    // Named slots, one per place of the leaderboard, best first.
    std::array<ObjectRef, kScoreRows> scoreRows;
    std::array<LabelRef, kScoreRows> scores;
    std::array<LabelRef, kScoreRows> scoreDates;

    // An unlocked achievement's icon at full strength; a locked one dimmed.
    static constexpr float kLockedAlpha = 0.3f;

    // Closes the open view (the view's back control).
    void Back();

    void Update() override;
    uint8_t Phases() const override { return kUpdatePhase; }
    bool Dumped() const override { return true; }
    static constexpr auto Fields();

  private:
    void FillAchievements();
    void FillLeaderboard();

    GamesView shown = GamesView::kNone;
    int unlockedShown = 0;
    int scoresShown = 0;
};

constexpr auto GamesViews::Fields() {
    using V = GamesViews;
    using engine::Figure, engine::Reference, engine::Shown;
    return std::tuple{
        Figure("shown",
               [](const V& v) {
                   return v.shown == GamesView::kAchievements  ? 1
                          : v.shown == GamesView::kLeaderboard ? 2
                                                               : 0;
               }),
        Shown("unlockedShown", &V::unlockedShown),
        Shown("scoresShown", &V::scoresShown),
        Figure("achievementRowCount", [](const V&) { return static_cast<int>(kAchievementCount); }),
        Figure("scoreRowCount", [](const V&) { return static_cast<int>(kScoreRows); }),
        Figure("lockedAlpha", [](const V&) { return kLockedAlpha; }),
        Reference("achievementsView", &V::achievementsView),
        Reference("leaderboardView", &V::leaderboardView),
        Reference("achievementsTitle", &V::achievementsTitle),
        Reference("leaderboardTitle", &V::leaderboardTitle),
        Reference("achievementsNote", &V::achievementsNote),
        Reference("leaderboardNote", &V::leaderboardNote),
        Reference("rows", &V::rows),
        Reference("names", &V::names),
        Reference("descriptions", &V::descriptions),
        Reference("states", &V::states),
        Reference("icons", &V::icons),
        Reference("scoreRows", &V::scoreRows),
        Reference("scores", &V::scores),
        Reference("scoreDates", &V::scoreDates),
    };
}

}  // namespace game
