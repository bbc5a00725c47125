#pragma once

#include <functional>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui_draw.h"
#include "engine/ui/ui_event.h"

namespace engine {

class AudioSource;
class UiSystem;

// How a button looks in one state. Without its own sprite the state uses the sprite of an
// Image on the same object; the tint multiplies that image's colour.
struct ButtonLook {
    SpriteRef sprite;
    Color tint;
};

// A control that calls its listeners when the pointer is pressed and released over it.
// Presses are ignored while it is not interactable or not shown.
class Button : public ComponentOf<Button> {
  public:
    enum class State { kNormal, kPressed, kDisabled };

    bool interactable = true;
    // Reached by keys and the controller's pad on its screen. A control that must not
    // answer the confirm key (one that sits over play, where that key jumps) turns it off.
    bool navigable = true;
    UiEvent<> onClick;
    ButtonLook normal{nullptr, {1, 1, 1, 1}};
    ButtonLook pressed{nullptr, {0.75f, 0.75f, 0.75f, 1}};
    // Clearly out of play: dark grey and half transparent.
    ButtonLook disabled{nullptr, {0.45f, 0.45f, 0.45f, 0.5f}};

    // The click a press makes, played through `clickSound` so that it follows that
    // source's volume and mute (the effects volume); either left empty, presses are silent.
    Ref<AudioSource> clickSound;
    std::shared_ptr<const AudioClip> clickClip;

    void AddListener(std::function<void()> listener) { onClick.AddListener(std::move(listener)); }
    // A finished press: the click, then the listeners.
    void Activate();

    State state() const;
    const ButtonLook& look() const;
    // Draws the state's look in place of the object's Image.
    void Draw(const UiDrawContext& context, const PixelRect& rect) const;
    void Reflect(FieldVisitor& visitor) override;

  private:
    friend class UiSystem;
    // Held down by the pointer, which is still over it.
    bool held_ = false;
};

}  // namespace engine
