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
    // The UI keeps its tree of shown elements, laid out, from frame to frame: what it is laid
    // out from is set through these, which tell it when the tree must be laid out again.
    Vec2 anchor() const { return anchor_; }  // 0..1 of the parent rectangle
    void SetAnchor(Vec2 anchor);
    Vec2 position() const { return position_; }  // pivot offset from the anchor point
    void SetPosition(Vec2 position);
    Vec2 size() const { return size_; }
    void SetSize(Vec2 size);
    Vec2 pivot() const { return pivot_; }  // 0..1 of the own rectangle
    void SetPivot(Vec2 pivot);
    // Covers the parent's whole rectangle (the whole canvas for a root), whatever `size`
    // says: a screen fills a tall phone to its edges, so what is anchored to its top sits at
    // the top of the display. Set when the element is built.
    bool fillParent() const { return fillParent_; }
    void SetFillParent(bool fill);
    // Among canvas roots (elements without an element above them): higher draws on top.
    int sortOrder() const { return sortOrder_; }
    void SetSortOrder(int order);
    // A panel that asks for the player's whole attention: what is drawn before it is dimmed,
    // and while several are shown only the topmost is drawn and answers the pointer; the
    // others wait, shown, underneath, and come back as it goes.
    bool modal() const { return modal_; }
    void SetModal(bool modal);
    // Switched on and off here, never through `enabled` (which an element keeps to itself):
    // a switched-off element hides its whole subtree.
    bool isEnabled() const { return Component::enabled; }
    void SetEnabled(bool on);

    // On a canvas root: laid out and shown as usual, but not drawn, children and all, while
    // a presentation effect stands in front of it for a moment. A screen not in sight
    // answers nothing: no pointer, touch, key, pad or driver's press reaches it.
    bool drawHeld() const { return drawHeld_; }
    void SetDrawHeld(bool held);

    // Read afresh whenever they are needed: plain fields.
    // Whether an image or control here catches the pointer (and counts as "over the UI").
    // Text alone never does.
    bool raycastTarget = true;
    // On a canvas root: for this many seconds (real time) after it comes into sight (shown
    // and not held back) it answers nothing either, so that a player still mashing a key or
    // the screen from what came before does not press through it unseen.
    float quietSeconds = 0;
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

    // Written through the setters, so that a value `set` writes reaches the kept tree.
    void Reflect(FieldVisitor& visitor) override;

  private:
    friend class UiSystem;
    // A write to `enabled` itself would not reach the kept tree: SetEnabled does.
    using Component::enabled;

    // Tells the UI that what it keeps of this element (the laid-out tree, which screens are
    // in sight) may have changed.
    void Changed();

    Vec2 anchor_{0.5f, 0.5f};
    Vec2 position_;
    Vec2 size_{100, 100};
    Vec2 pivot_{0.5f, 0.5f};
    bool fillParent_ = false;
    int sortOrder_ = 0;
    bool modal_ = false;
    bool drawHeld_ = false;
    // Real time at which it came into sight, or below 0 while it is not in sight.
    double inSightSince_ = -1;
};

// The canvas of the object's scene: its UiSystem's, or a 1080 x 1920 screen without one.
const CanvasLayout& CanvasOf(const Component& component);

}  // namespace engine
