#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/render_backend.h"
#include "engine/ui/canvas_layout.h"

namespace engine {

// A rectangle of the user interface, in reference pixels of the 1080 x 1920 canvas (y
// down). Elements nest by the object hierarchy: an element's anchor picks a point of its
// parent element's rectangle (of the whole canvas for a root), `position` offsets its
// pivot from there. An object's local scale scales its rectangle about the pivot, and its
// children with it; the object's position is not used by the interface.
class UiElement : public ComponentOf<UiElement> {
  public:
    Vec2 anchor{0.5f, 0.5f};  // 0..1 of the parent rectangle
    Vec2 position;            // pivot offset from the anchor point
    Vec2 size{100, 100};
    Vec2 pivot{0.5f, 0.5f};  // 0..1 of the own rectangle
    // Covers the parent's whole rectangle (the whole canvas for a root), whatever `size`
    // says: a screen fills a tall phone to its edges, so what is anchored to its top sits at
    // the top of the display. Set when the element is built.
    bool fillParent = false;
    // Whether an image or control here catches the pointer (and counts as "over the UI").
    // Text alone never does.
    bool raycastTarget = true;
    // Among canvas roots (elements without an element above them): higher draws on top.
    int sortOrder = 0;
    // On a canvas root: laid out and shown as usual, but not drawn, children and all, while
    // a presentation effect stands in front of it for a moment. A screen not in sight
    // answers nothing: no pointer, touch, key, pad or driver's press reaches it.
    bool drawHeld = false;
    // On a canvas root: for this many seconds (real time) after it comes into sight (shown
    // and not held back) it answers nothing either, so that a player still mashing a key or
    // the screen from what came before does not press through it unseen.
    float quietSeconds = 0;
    // A panel that asks for the player's whole attention: what is drawn before it is dimmed,
    // and while several are shown only the topmost is drawn and answers the pointer; the
    // others wait, shown, underneath, and come back as it goes.
    bool modal = false;
    // A modal panel that does not dim what is behind it: a question the screen may be used
    // around, which only steps aside for the others.
    bool dimsBehind = true;

    // A rectangle in reference pixels and the scale its children inherit.
    struct Layout {
        PixelRect rect;
        Vec2 scale{1, 1};
    };
    // The layout of this element inside the given parent layout.
    Layout LayoutIn(const Layout& parent) const;
    // The layout on the canvas of the scene's UiSystem (a 1080 x 1920 screen without one).
    Layout ReferenceLayout() const;
    PixelRect ScreenRect() const;

    // The nearest element above this one, or null for a canvas root.
    UiElement* parentElement() const;
    // Enabled and on a shown object.
    bool shown() const;

    void Reflect(FieldVisitor& visitor) override;

  private:
    friend class UiSystem;
    // Real time at which it came into sight, or below 0 while it is not in sight.
    double inSightSince_ = -1;
};

// The canvas of the object's scene: its UiSystem's, or a 1080 x 1920 screen without one.
const CanvasLayout& CanvasOf(const Component& component);

}  // namespace engine
