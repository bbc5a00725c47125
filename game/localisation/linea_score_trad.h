#pragma once

#include "engine/core/component.h"
#include "game/common/engine_types.h"
#include "game/common/partner.h"

namespace game {

class Traductions;

// The score marker of the run start: its first child's world text names the last score,
// its second the best one, in the language applied when the marker was made.
class LineaScoreTrad : public engine::ComponentOf<LineaScoreTrad> {
  public:
    // Named slots, filled by the scene builder: the first child's world text (the last
    // score) and the second's (the best score).
    ObjectRef lastScoreText;
    ObjectRef maxScoreText;
    void RemapRefs(const engine::CloneMap& map) override;

    void Start() override;

  private:
    Partner<Traductions> trad = nullptr;
};

}  // namespace game
