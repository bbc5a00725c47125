#pragma once

#include <array>

#include "engine/core/field_table.h"
#include "engine/input/key_map.h"
#include "game/common/field_types.h"

namespace game {

// The controls panel of the options screen: the player's keys with "press a key" capture
// and a reset, and the two comfort switches (reduced motion, high contrast). Every change
// is kept in the preferences at once. It also carries the comfort settings into the scene:
// the character's glow and the high-contrast rims and HUD plates.
class ComfortOptions : public engine::ComponentWithFields<ComfortOptions> {
  public:
    // Named slots, filled by the scene builder.
    ObjectRef panel;
    std::array<LabelRef, engine::kKeyActionCount> keyLabels;  // by action
    LabelRef reducedMotionValue;
    LabelRef highContrastValue;
    // "Press a key" while a capture waits; otherwise what the last change did.
    LabelRef prompt;
    // Behind the run's score and its star count; shown with high contrast.
    std::array<ImageRef, 2> hudPlates;
    SpriteRef rimSprite;

    // The action a capture is waiting a key for, -1 for none.
    int capturing = -1;

    void Open();
    void Close();
    void CaptureKey(int action);
    void ResetKeys();
    void ToggleReducedMotion();
    void ToggleHighContrast();

    static constexpr auto Fields();
    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    enum class Note { kNone, kCleared };
    void FinishCapture();
    void ApplyComfort();
    void RimPlatforms();
    void RefreshTexts();

    Note note = Note::kNone;
    int clearedAction = -1;
};

constexpr auto ComfortOptions::Fields() {
    using C = ComfortOptions;
    using engine::Asset, engine::Reference, engine::Shown;
    return std::tuple{
        Reference("panel", &C::panel),
        Reference("keyLabels", &C::keyLabels),
        Reference("reducedMotionValue", &C::reducedMotionValue),
        Reference("highContrastValue", &C::highContrastValue),
        Reference("prompt", &C::prompt),
        Reference("hudPlates", &C::hudPlates),
        Asset("rimSprite", &C::rimSprite),
        Shown("capturing", &C::capturing),
    };
}

}  // namespace game
