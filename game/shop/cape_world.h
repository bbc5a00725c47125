#pragma once

namespace game {

// The world's side of the capes: leaving the cape shop asks it to take the equipped cape's
// sprites. The sprite swapper answers; a scene without one keeps its look.
class CapeWorld {
  public:
    virtual ~CapeWorld() = default;
    virtual void DoSwipe() = 0;
};

}  // namespace game
