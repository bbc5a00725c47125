#pragma once

#include <array>
#include <cstdint>

#include "engine/core/component.h"

namespace engine {

class GameObject;

// A row of items (the object's children, in order) one `spacing` apart, one of them
// centred. It moves by swipes (the UiSystem passes the pointer in) or by calls, and
// animates moves with a short ease-out over scaled time. Items are counted from 1 in the
// calls that take an item number, as the menus count them; `item(i)` takes a child index.
// Each item's UiElement is placed by the carousel: its x offset from the anchor.
class Carousel : public ComponentOf<Carousel> {
  public:
    static constexpr float kTweenSeconds = 0.3f;
    // A release faster than this (reference pixels per second) carries one item further.
    static constexpr float kFlickSpeed = 1500;
    // How far past the first or last item a drag may pull the row, in items.
    static constexpr float kOverscroll = 0.3f;

    float spacing = 400;  // reference pixels between item centres
    int startItem = 1;    // centred whenever the carousel is shown
    bool swipeEnabled = true;

    // Centres item n (clamped to 1..itemCount), animated or at once.
    void GoToItem(int n, bool tween);
    // Moves by `delta` items from the item nearest the centre, animated, clamped.
    void Move(int delta);
    // The item nearest the centre, from 1; 0 without items.
    int currentItem() const;
    bool isAnimating() const { return tweening_; }
    bool isDragging() const { return dragging_; }

    int itemCount() const;
    GameObject* item(int index) const;
    // An item's distance from the centre, in reference pixels (negative: left).
    float itemOffset(int index) const;
    // Where the row is: the child index at the centre, fractional between items.
    float scrollPosition() const { return position_; }
    // Puts the row there at once (clamped to the items), ending any move under way.
    void ScrollTo(float position);

    // --- the pointer, from the UiSystem (x in reference pixels, unscaled seconds) --
    void BeginDrag(float x, double time);
    void DragTo(float x, double time);
    // Snaps to the nearest item, or one further in the direction of a flick.
    void EndDrag(float x, double time);
    // Lets go without a flick (swipes switched off, the pointer went elsewhere).
    void CancelDrag();
    // Told every frame whether the carousel is shown; centres the start item whenever it
    // comes into view.
    void Observe(bool shown);

    void Update() override;
    void Reflect(FieldVisitor& visitor) override;

  private:
    struct Sample {
        float x = 0;
        double time = 0;
    };
    int ClampIndex(int64_t index) const;
    void SnapTo(int index, bool tween);
    void ApplyLayout();
    void AddSample(float x, double time);
    float ReleaseSpeed(float x, double time) const;

    float position_ = 0;
    bool tweening_ = false;
    float tweenFrom_ = 0;
    float tweenTo_ = 0;
    float tweenElapsed_ = 0;

    bool dragging_ = false;
    float dragStartPosition_ = 0;
    float dragStartX_ = 0;
    std::array<Sample, 16> samples_{};
    int sampleCount_ = 0;
    int sampleNext_ = 0;

    bool wasShown_ = false;
    int64_t lastSeenFrame_ = -2;
};

}  // namespace engine
