/*
 * Holds the placement of an interface element and computes its rectangle from its parent's. Each
 * setter reports to the scene only when the stored value really changes, which is how UiSystem
 * learns that its kept tree is out of date. LayoutIn does one step from parent to child;
 * ReferenceLayout chains these steps from the canvas down, and ScreenRect converts the result to
 * screen pixels.
 */
#include "engine/ui/ui_element.h"

#include <cstring>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

// Bit for bit, so that a NaN written again does not read as a change every time.
template <class T>
bool Same(const T& a, const T& b) {
    // Compares raw bytes, so T must have no padding. 0 and -0 count as different, which only costs
    // an extra change notice.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Writes the value and says whether it changed.
template <class T>
bool Assign(T& field, const T& value) {
    if (Same(field, value)) return false;
    field = value;
    return true;
}

}  // namespace

void UiElement::SetAnchor(Vec2 anchor) {
    if (Assign(anchor_, anchor)) Changed();
}

void UiElement::SetPosition(Vec2 position) {
    if (Assign(position_, position)) Changed();
}

void UiElement::SetSize(Vec2 size) {
    if (Assign(size_, size)) Changed();
}

void UiElement::SetPivot(Vec2 pivot) {
    if (Assign(pivot_, pivot)) Changed();
}

void UiElement::SetFillParent(bool fill) {
    if (Assign(fillParent_, fill)) Changed();
}

void UiElement::SetSortOrder(int order) {
    if (Assign(sortOrder_, order)) Changed();
}

void UiElement::SetModal(bool modal) {
    if (Assign(modal_, modal)) Changed();
}

void UiElement::SetEnabled(bool on) {
    if (Assign(enabled, on)) Changed();
}

void UiElement::SetDrawHeld(bool held) {
    if (Assign(drawHeld_, held)) Changed();
}

void UiElement::Changed() {
    scene().NoteChange(gameObject());
}

UiElement::Layout UiElement::LayoutIn(const Layout& parent) const {
    Vec3 local = transform().localScale();
    Layout layout;
    layout.scale = {parent.scale.x * local.x, parent.scale.y * local.y};
    Vec2 anchorPoint{parent.rect.x + anchor_.x * parent.rect.w,
                     parent.rect.y + anchor_.y * parent.rect.h};
    // The offset uses the parent's scale, not the element's own, so scaling an element leaves its
    // pivot in place.
    Vec2 pivotPoint{anchorPoint.x + position_.x * parent.scale.x,
                    anchorPoint.y + position_.y * parent.scale.y};
    // The parent's rectangle already includes its scale, so it is divided out before
    // `layout.scale` multiplies it in again: 2160 wide at scale 2 gives 1080, then 2160 once more.
    const Vec2 own =
        fillParent_ ? Vec2{parent.rect.w / parent.scale.x, parent.rect.h / parent.scale.y} : size_;
    float w = own.x * layout.scale.x;
    float h = own.y * layout.scale.y;
    PixelRect rect{pivotPoint.x - pivot_.x * w, pivotPoint.y - pivot_.y * h, w, h};
    // A mirrored element still covers a rectangle with a positive size.
    if (rect.w < 0) {
        // A rectangle at x 100 with width -40 becomes x 60, width 40. `layout.scale` keeps its
        // sign, so children are still mirrored.
        rect.x += rect.w;
        rect.w = -rect.w;
    }
    if (rect.h < 0) {
        rect.y += rect.h;
        rect.h = -rect.h;
    }
    layout.rect = rect;
    return layout;
}

UiElement::Layout UiElement::ReferenceLayout() const {
    if (const UiElement* parent = parentElement()) return LayoutIn(parent->ReferenceLayout());
    const CanvasLayout& canvas = CanvasOf(*this);
    return LayoutIn(Layout{{0, 0, canvas.size.x, canvas.size.y}, {1, 1}});
}

PixelRect UiElement::ScreenRect() const {
    return CanvasOf(*this).ToScreen(ReferenceLayout().rect);
}

UiElement* UiElement::parentElement() const {
    // Objects without an element are passed over, so their local scale plays no part in the
    // layout.
    for (GameObject* o = transform().parent(); o; o = o->transform().parent())
        if (auto* element = o->GetComponent<UiElement>()) return element;
    return nullptr;
}

bool UiElement::shown() const {
    if (!enabled || !gameObject().activeInHierarchy()) return false;
    // activeInHierarchy covers the objects above, but not elements switched off on active objects,
    // hence this walk.
    for (const UiElement* e = parentElement(); e; e = e->parentElement())
        if (!e->enabled) return false;
    return true;
}

void UiElement::Reflect(FieldVisitor& visitor) {
    // The visitor works on copies, so one that only reads leaves them equal and the setters below
    // report nothing.
    Vec2 anchor = anchor_, position = position_, size = size_;
    bool fill = fillParent_;
    int order = sortOrder_;
    visitor.Field("anchor.x", anchor.x);
    visitor.Field("anchor.y", anchor.y);
    visitor.Field("position.x", position.x);
    visitor.Field("position.y", position.y);
    visitor.Field("size.x", size.x);
    visitor.Field("size.y", size.y);
    visitor.Field("fillParent", fill);
    visitor.Field("raycastTarget", raycastTarget);
    visitor.Field("sortOrder", order);
    SetAnchor(anchor);
    SetPosition(position);
    SetSize(size);
    SetFillParent(fill);
    SetSortOrder(order);
}

const CanvasLayout& CanvasOf(const Component& component) {
    // Static because a reference to it is returned.
    static const CanvasLayout kReference =
        CanvasLayout::For(1080, 1920, CanvasScaleMode::kMatchWidth);
    if (const UiSystem* ui = component.scene().FindSystem<UiSystem>()) return ui->canvas();
    return kReference;
}

}  // namespace engine
