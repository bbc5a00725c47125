#pragma once

#include "engine/core/field_table.h"
#include "game/common/engine_types.h"
#include "game/common/partner.h"

namespace game {

class Traductions;

// The score marker of the run start: its first child's world text names the last score,
// its second the best one, in the language applied when the marker was made.
class LineaScoreTrad : public engine::ComponentWithFields<LineaScoreTrad> {
  public:
    // Named slots, filled by the scene builder: the first child's world text (the last
    // score) and the second's (the best score).
    ObjectRef lastScoreText;
    ObjectRef maxScoreText;

    static constexpr auto Fields();
    void Start() override;

  private:
    Partner<Traductions> trad = nullptr;
};

constexpr auto LineaScoreTrad::Fields() {
    using C = LineaScoreTrad;
    using engine::Reference;
    return std::tuple{
        Reference("lastScoreText", &C::lastScoreText),
        Reference("maxScoreText", &C::maxScoreText),
    };
}

}  // namespace game
