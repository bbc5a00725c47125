#pragma once

#include <cstdint>

#include "engine/core/field_table.h"
#include "game/common/field_types.h"
#include "game/common/partner.h"

namespace game {

class CharacterState;
class RunScreens;

// The final death screen's best score, and its "new best" mark when this run beat the best
// the player came in with. The best is read before the run's first death, since the death
// itself raises it to the run's score: equalling the old best is no new best.
class BestScoreMark : public engine::ComponentWithFields<BestScoreMark> {
  public:
    LabelRef bestText;
    // The screens whose death screens end the best's watch, handed by the scene builder.
    Partner<RunScreens> screens = nullptr;
    ObjectRef newBestMark;

    void Start() override;
    void Update() override;
    bool Dumped() const override { return true; }
    static constexpr auto Fields();

    bool newBest() const { return newBest_; }

  private:
    bool DeathShown() const;

    Partner<CharacterState> player = nullptr;
    int64_t bestBefore_ = 0;
    int64_t shownBest_ = -1;
    bool deathSeen_ = false;
    bool newBest_ = false;
};

constexpr auto BestScoreMark::Fields() {
    using C = BestScoreMark;
    using engine::Figure, engine::Reference, engine::Shown;
    return std::tuple{
        Reference("bestText", &C::bestText),
        Reference("newBestMark", &C::newBestMark),
        Shown("bestBefore", &C::bestBefore_),
        Shown("deathSeen", &C::deathSeen_),
        Shown("newBest", &C::newBest_),
        Figure("bestShown", [](const C& c) { return TextOf(c.bestText); }),
    };
}

}  // namespace game
