/*
 * Keeps a row of items at one fractional position and derives each item's x from it. Drags write
 * the position directly; releases and calls pass through SnapTo, which either places the row at
 * once or starts a tween that Update advances. A new drag stops the tween, and a call to go
 * elsewhere ends the drag, so the two don't compete for the position.
 */
#include "engine/ui/carousel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/ui_element.h"

namespace engine {
namespace {

// The stretch of a drag that decides whether its release was a flick.
constexpr double kFlickWindow = 0.1;

float EaseOutCubic(float t) {
    // Fast at first, then slowing: halfway through the time (t = 0.5) the result is already 0.875.
    float u = 1 - Clamp01(t);
    return 1 - u * u * u;
}

}  // namespace

int Carousel::itemCount() const {
    return transform().childCount();
}

GameObject* Carousel::item(int index) const {
    return transform().GetChild(index);
}

float Carousel::itemOffset(int index) const {
    // With position 1.5 and spacing 400, child 1 sits at -200 and child 2 at 200.
    return (static_cast<float>(index) - position_) * spacing;
}

int Carousel::ClampIndex(int64_t index) const {
    // Callers do their sums in 64 bits, so an extreme item number or delta can't overflow before
    // it is clamped. The inner max keeps the upper bound at 0 for an empty row.
    return static_cast<int>(std::clamp<int64_t>(index, 0, std::max(itemCount() - 1, 0)));
}

int Carousel::currentItem() const {
    if (itemCount() == 0) return 0;
    return ClampIndex(std::lround(position_)) + 1;
}

void Carousel::GoToItem(int n, bool tween) {
    if (itemCount() == 0) return;
    // The drag has to end first, or its next DragTo would overwrite the position. The snap that
    // CancelDrag starts is replaced by the one below.
    CancelDrag();
    SnapTo(ClampIndex(int64_t{n} - 1), tween);
}

void Carousel::Move(int delta) {
    if (itemCount() == 0) return;
    CancelDrag();
    SnapTo(ClampIndex(int64_t{ClampIndex(std::lround(position_))} + delta), true);
}

void Carousel::SnapTo(int index, bool tween) {
    auto target = static_cast<float>(index);
    if (!tween || std::fabs(target - position_) < 1e-4f) {
        tweening_ = false;
        position_ = target;
        ApplyLayout();
        return;
    }
    tweening_ = true;
    tweenFrom_ = position_;
    tweenTo_ = target;
    tweenElapsed_ = 0;
}

void Carousel::ApplyLayout() {
    const auto& children = transform().children();
    for (size_t i = 0; i < children.size(); ++i)
        if (auto* element = children[i]->GetComponent<UiElement>())
            element->SetPosition({itemOffset(static_cast<int>(i)), element->position().y});
}

void Carousel::AddSample(float x, double time) {
    // A ring: once 16 samples are in, the next overwrites the oldest. Array order is then no
    // longer time order, which is why ReleaseSpeed compares times.
    samples_[static_cast<size_t>(sampleNext_)] = Sample{x, time};
    sampleNext_ = (sampleNext_ + 1) % static_cast<int>(samples_.size());
    sampleCount_ = std::min(sampleCount_ + 1, static_cast<int>(samples_.size()));
}

float Carousel::ReleaseSpeed(float x, double time) const {
    const Sample* oldest = nullptr;
    for (int i = 0; i < sampleCount_; ++i) {
        const Sample& s = samples_[static_cast<size_t>(i)];
        // Older movement is left out, so a pointer that rested before letting go doesn't flick.
        // The 1e-9 keeps a sample lying right on the window's edge despite rounding.
        if (s.time + kFlickWindow + 1e-9 < time) continue;
        if (!oldest || s.time < oldest->time) oldest = &s;
    }
    // With only the release sample itself in the window there is no time span to divide by.
    if (!oldest || time - oldest->time < 1e-6) return 0;
    return static_cast<float>((x - oldest->x) / (time - oldest->time));
}

void Carousel::BeginDrag(float x, double time) {
    if (!swipeEnabled || itemCount() == 0) return;
    dragging_ = true;
    tweening_ = false;
    dragStartPosition_ = position_;
    dragStartX_ = x;
    sampleCount_ = 0;
    sampleNext_ = 0;
    AddSample(x, time);
}

void Carousel::DragTo(float x, double time) {
    if (!dragging_) return;
    if (!swipeEnabled || spacing <= 0) {
        CancelDrag();
        return;
    }
    // Dragging the row to the left brings the later items in.
    float last = static_cast<float>(std::max(itemCount() - 1, 0));
    // From position 1 with spacing 400, a pull 100 to the right gives 0.75.
    position_ = std::clamp(dragStartPosition_ - (x - dragStartX_) / spacing, -kOverscroll,
                           last + kOverscroll);
    AddSample(x, time);
    ApplyLayout();
}

void Carousel::EndDrag(float x, double time) {
    if (!dragging_) return;
    DragTo(x, time);
    // DragTo cancels the drag when swiping has been switched off or the spacing is unusable; the
    // row is then already snapping.
    if (!dragging_) return;
    dragging_ = false;
    float speed = ReleaseSpeed(x, time);
    int target = static_cast<int>(std::lround(position_));
    // At 1.2 a flick to the left goes to index 2 and one to the right to index 1. From exactly 1
    // they go to 2 and 0, so a flick carries on even from a centred item.
    if (speed <= -kFlickSpeed) target = static_cast<int>(std::floor(position_)) + 1;
    if (speed >= kFlickSpeed) target = static_cast<int>(std::ceil(position_)) - 1;
    SnapTo(ClampIndex(target), true);
}

void Carousel::CancelDrag() {
    if (!dragging_) return;
    dragging_ = false;
    SnapTo(ClampIndex(std::lround(position_)), true);
}

void Carousel::Observe(bool shown) {
    if (!shown) {
        wasShown_ = false;
        return;
    }
    int64_t frame = scene().time().frameCount;
    // A frame without a look means the carousel was hidden in between.
    if (!wasShown_ || frame > lastSeenFrame_ + 1) {
        // Cleared directly, not through CancelDrag, as the row goes to the start item and not to
        // the nearest one.
        dragging_ = false;
        if (itemCount() > 0)
            SnapTo(ClampIndex(int64_t{startItem} - 1), false);
        else
            tweening_ = false;
    }
    wasShown_ = true;
    lastSeenFrame_ = frame;
}

void Carousel::ScrollTo(float position) {
    const float last = static_cast<float>(std::max(itemCount() - 1, 0));
    // NaN would pass through clamp unchanged, so a position that isn't finite becomes 0.
    position_ = std::isfinite(position) ? std::clamp(position, 0.0f, last) : 0.0f;
    tweening_ = false;
    ApplyLayout();
}

void Carousel::Update() {
    // Comes before the tween step, so a row just come into view starts at its start item with no
    // old tween running on.
    Observe(true);
    if (tweening_) {
        tweenElapsed_ += scene().time().deltaTime;
        float t = tweenElapsed_ / kTweenSeconds;
        position_ = tweenFrom_ + (tweenTo_ - tweenFrom_) * EaseOutCubic(t);
        if (t >= 1) {
            position_ = tweenTo_;
            tweening_ = false;
        }
    }
    // Runs even when nothing moves, so that children added or reordered since the last frame get
    // their places.
    ApplyLayout();
}

void Carousel::Reflect(FieldVisitor& visitor) {
    visitor.Field("startItem", startItem);
    visitor.Field("swipeEnabled", swipeEnabled);
    visitor.ReadOnlyInteger("currentItem", currentItem());
    visitor.ReadOnlyFlag("isAnimating", isAnimating());
    visitor.ReadOnlyFlag("isDragging", isDragging());
    visitor.ReadOnlyInteger("itemCount", itemCount());
    // Where the row stands (the child index at the centre, fractional between items), and
    // so where each item is: `set` moves the row, the items follow it.
    float wanted = position_;
    visitor.Field("scrollPosition", wanted);
    // The visitor works on a copy, so a changed value goes through ScrollTo, which clamps it and
    // ends a running tween.
    if (wanted != position_) ScrollTo(wanted);
    for (int i = 0; i < itemCount(); ++i)
        if (const auto* element = item(i)->GetComponent<UiElement>())
            visitor.ReadOnly("items." + std::to_string(i) + ".x", element->position().x);
}

}  // namespace engine
