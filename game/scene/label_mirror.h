#pragma once

#include "engine/core/component.h"
#include "game/common/engine_types.h"

namespace game {

// Shows another label's text: the final death screen repeats the score the death screen
// was given, without a second label for the run to write.
class LabelMirror : public engine::ComponentOf<LabelMirror> {
  public:
    LabelRef source;
    void Update() override;
};

}  // namespace game
