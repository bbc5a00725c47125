#include "engine/render/turned_rows.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace engine {
namespace {

struct Point {
    double x;
    double y;
};

Point Turn(double x, double y, double sine, double cosine, double centerX, double centerY) {
    x -= centerX;
    y -= centerY;
    return {cosine * x - sine * y + centerX, sine * x + cosine * y + centerY};
}

}  // namespace

bool TurnedRows::Handles(double angleDegrees) {
    return std::isfinite(angleDegrees) &&
           static_cast<double>(static_cast<int>(angleDegrees / 90)) != angleDegrees / 90;
}

TurnedRows::TurnedRows(int width, int height, float centerX, float centerY, double angleDegrees,
                       bool flipX)
    : width_(width), height_(height), flipX_(flipX), centerX_(centerX), centerY_(centerY) {
    const double radians = angleDegrees * (std::numbers::pi / 180.0);
    const double sine = std::sin(radians);
    const double cosine = std::cos(radians);
    // The box holds the turned centres of the corner pixels.
    const Point corners[] = {
        Turn(0.5, 0.5, sine, cosine, centerX_, centerY_),
        Turn(width - 0.5, 0.5, sine, cosine, centerX_, centerY_),
        Turn(0.5, height - 0.5, sine, cosine, centerX_, centerY_),
        Turn(width - 0.5, height - 0.5, sine, cosine, centerX_, centerY_),
    };
    double minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Point& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    left_ = static_cast<int>(std::floor(minX));
    top_ = static_cast<int>(std::floor(minY));
    boxWidth_ = static_cast<int>(std::ceil(maxX)) - left_;
    boxHeight_ = static_cast<int>(std::ceil(maxY)) - top_;
    // Screen pixels are walked back into the source: the angle turned the other way.
    sine_ = static_cast<int>(-sine * 65536.0);
    cosine_ = static_cast<int>(cosine * 65536.0);
}

void TurnedRows::Row(int y, int x, int count, const uint32_t* source, int pitch,
                     uint32_t* out) const {
    constexpr int kHalf = 1 << 15;
    const double fromX = left_ + 0.5 - centerX_;
    const double fromY = top_ + y + 0.5 - centerY_;
    // The row's first step is taken as SDL takes it, then whole steps, so every pixel lands
    // where SDL's does.
    int sx = static_cast<int>((cosine_ * fromX - sine_ * fromY) +
                              static_cast<int>(centerX_ * 65536.0) - kHalf);
    int sy = static_cast<int>((sine_ * fromX + cosine_ * fromY) +
                              static_cast<int>(centerY_ * 65536.0) - kHalf);
    sx += cosine_ * x;
    sy += sine_ * x;
    for (int i = 0; i < count; ++i, sx += cosine_, sy += sine_) {
        int px = sx >> 16;
        const int py = sy >> 16;
        if (static_cast<unsigned>(px) >= static_cast<unsigned>(width_) ||
            static_cast<unsigned>(py) >= static_cast<unsigned>(height_)) {
            out[i] = 0;
            continue;
        }
        if (flipX_) px = width_ - 1 - px;
        out[i] = source[static_cast<ptrdiff_t>(py) * pitch + px];
    }
}

}  // namespace engine
