#pragma once

#include "engine/core/component.h"

namespace game {

// The faint figure of the best run, where its character was at this frame of its run, with
// its height beside it. It only shows while a run is live and the options let it.
class Ghost : public engine::ComponentOf<Ghost> {
  public:
    void Update() override;
    // The height its label shows, in whole metres; the label is rewritten only when it
    // changes.
    int height() const { return height_; }

  private:
    int height_ = -1;
};

}  // namespace game
