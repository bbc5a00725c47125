/*
 * Derives a button's state from its flags, picks the matching look and draws it over the object's
 * Image, and plays the click and calls the listeners when a press is finished. The state is worked
 * out afresh on each call, so a change to `interactable` or `held_` shows at the next draw.
 */
#include "engine/ui/button.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"

namespace engine {

Button::State Button::state() const {
    // Disabled wins over held, so a button switched off under the pointer doesn't look pressed.
    if (!interactable) return State::kDisabled;
    return held_ ? State::kPressed : State::kNormal;
}

const ButtonLook& Button::look() const {
    switch (state()) {
        case State::kDisabled:
            return disabled;
        case State::kPressed:
            return pressed;
        case State::kNormal:
            break;
    }
    return normal;
}

void Button::Activate() {
    if (AudioSource* sound = clickSound.get(); sound && clickClip) sound->PlayOneShot(*clickClip);
    onClick.Invoke();
}

void Button::Draw(const UiDrawContext& context, const PixelRect& rect) const {
    const ButtonLook& current = look();
    const Image* image = GetComponent<Image>();
    // A switched-off Image counts as none: it lends neither sprite nor colour.
    if (image && !image->enabled) image = nullptr;
    const Sprite* sprite =
        current.sprite ? current.sprite.get() : (image ? image->sprite.get() : nullptr);
    // A bare button (no image, no sprite) is an invisible hit area.
    if (!sprite && !image) return;
    Color base = image ? Drawable(image->color) : Color{};
    DrawSpriteOrFill(context, sprite, rect, Multiply(base, current.tint),
                     image && image->preserveAspect);
}

void Button::Reflect(FieldVisitor& visitor) {
    visitor.Field("interactable", interactable);
    visitor.ReadOnly("listeners", onClick.listenerCount());
    visitor.ReadOnlyFlag("clicks", clickSound && clickClip);
}

}  // namespace engine
