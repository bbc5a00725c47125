#include "engine/render/turned_rows.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <utility>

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

// The steps i in [0, count) for which 0 <= start + i x step < limit: one run, as the value
// moves one way. Found from the division, then set right by the exact test.
TurnedRows::Span Within(int64_t start, int64_t step, int64_t limit, int count) {
    const auto in = [&](int64_t i) {
        const int64_t v = start + i * step;
        return v >= 0 && v < limit;
    };
    if (step == 0) return in(0) ? TurnedRows::Span{0, count} : TurnedRows::Span{0, 0};
    // Where the value crosses 0 and the limit, in steps.
    double a = -static_cast<double>(start) / static_cast<double>(step);
    double b = static_cast<double>(limit - start) / static_cast<double>(step);
    if (a > b) std::swap(a, b);
    int64_t first = std::clamp<int64_t>(static_cast<int64_t>(std::floor(a)) - 1, 0, count);
    int64_t end = std::clamp<int64_t>(static_cast<int64_t>(std::ceil(b)) + 1, 0, count);
    while (first < end && !in(first)) ++first;
    while (end > first && !in(end - 1)) --end;
    // The estimate is within a step of the true ends, so nothing inside was left behind.
    return {static_cast<int>(first), static_cast<int>(end)};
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

TurnedRows::Span TurnedRows::Row(int y, int x, int count, const uint32_t* source, int pitch,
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
    // A source pixel is hit while 0 <= s >> 16 < size, that is 0 <= s < size << 16.
    const Span across = Within(sx, cosine_, int64_t{width_} << 16, count);
    const Span down = Within(sy, sine_, int64_t{height_} << 16, count);
    const Span span{std::max(across.first, down.first), std::min(across.end, down.end)};
    sx += cosine_ * span.first;
    sy += sine_ * span.first;
    for (int i = span.first; i < span.end; ++i, sx += cosine_, sy += sine_) {
        const int px = flipX_ ? width_ - 1 - (sx >> 16) : sx >> 16;
        out[i] = source[static_cast<ptrdiff_t>(sy >> 16) * pitch + px];
    }
    return span.first < span.end ? span : Span{};
}

}  // namespace engine
