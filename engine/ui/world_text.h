#pragma once

#include "engine/core/math.h"
#include "engine/ui/label.h"

namespace engine {

// A label that stands in the world at its object's position, as the main camera sees it,
// and moves with the view (a score marker beside a platform). Sizes are reference pixels.
class WorldText : public ComponentOf<WorldText, Label> {
  public:
    // The text's box, centred on the object's point on the screen (plus the offset).
    Vec2 boxSize{800, 160};
    Vec2 offset;

    // The box in screen pixels, or false when there is no camera to see it through.
    bool ScreenRect(int screenW, int screenH, float canvasScale, PixelRect* rect) const;
};

}  // namespace engine
