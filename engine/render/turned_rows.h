#pragma once

#include <cstdint>

namespace engine {

// A drawing turned as SDL's software renderer turns one it copies at its own size, nearest
// pixel: the same bounding box, the same 16.16 steps through the source, so that blending
// these rows over the screen draws the picture SDL draws. Angles are degrees clockwise on
// screen; `centerX`, `centerY` the turning point from the drawing's corner (SDL takes half the
// drawn size). Angles that are whole quarter turns are SDL's other path and not done here
// (Handles() says so).
class TurnedRows {
  public:
    TurnedRows(int width, int height, float centerX, float centerY, double angleDegrees,
               bool flipX);

    static bool Handles(double angleDegrees);

    // The turned picture's box, from the drawing's truncated corner.
    int left() const { return left_; }
    int top() const { return top_; }
    int width() const { return boxWidth_; }
    int height() const { return boxHeight_; }

    // Of `count` pixels of the box's row `y` from its column `x`, the span [first, end) that
    // the drawing covers: out[first..end) gets the source pixel that lands there. Outside it
    // the turned picture is see-through and out is left alone. `source` has `pitch` pixels a
    // row.
    struct Span {
        int first = 0;
        int end = 0;
    };
    Span Row(int y, int x, int count, const uint32_t* source, int pitch, uint32_t* out) const;

  private:
    int width_;
    int height_;
    bool flipX_;
    double centerX_;
    double centerY_;
    int left_ = 0;
    int top_ = 0;
    int boxWidth_ = 0;
    int boxHeight_ = 0;
    int sine_ = 0;  // 16.16, of the angle turned back
    int cosine_ = 0;
};

}  // namespace engine
