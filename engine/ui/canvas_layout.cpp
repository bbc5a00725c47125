/*
 * Fits the reference canvas to a screen: the smaller of the two ratios gives the scale, and what
 * is left over is split evenly.
 */
#include "engine/ui/canvas_layout.h"

#include <algorithm>

namespace engine {

CanvasLayout CanvasLayout::For(int screenW, int screenH, CanvasScaleMode mode) {
    // A minimised window reports 0 x 0; keep the arithmetic finite.
    float w = static_cast<float>(std::max(screenW, 1));
    float h = static_cast<float>(std::max(screenH, 1));
    CanvasLayout layout;
    layout.scale = std::min(w / kReferenceWidth, h / kReferenceHeight);
    layout.size = {kReferenceWidth, kReferenceHeight};
    // At 1080 x 2400 the scale is 1 and the height grows from 1920 to 2400.
    if (mode == CanvasScaleMode::kMatchWidth)
        layout.size.y = std::max(kReferenceHeight, h / layout.scale);
    layout.origin = {(w - layout.size.x * layout.scale) / 2,
                     (h - layout.size.y * layout.scale) / 2};
    return layout;
}

}  // namespace engine
