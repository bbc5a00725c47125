#pragma once

#include "engine/core/component.h"

namespace game {

class Traductions;

// The score marker of the run start: its first child's world text names the last score,
// its second the best one, in the language applied when the marker was made.
class LineaScoreTrad : public engine::ComponentOf<LineaScoreTrad> {
  public:
    void Start() override;

  private:
    Traductions* trad = nullptr;
};

}  // namespace game
