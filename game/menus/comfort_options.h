#pragma once

#include <array>
#include <string>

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
    // Behind the run's score and its star count; shown with high contrast. Each is fitted to
    // what it backs, as that shows and grows: its text, and the picture beside the text (the
    // star before the count; none for the score).
    std::array<ImageRef, 2> hudPlates;
    std::array<LabelRef, 2> plateTexts;
    std::array<ObjectRef, 2> plateIcons;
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
    bool Dumped() const override { return true; }
    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    enum class Note { kNone, kCleared };
    void FinishCapture();
    void ApplyComfort();
    void RimPlatforms();
    void RefreshTexts();
    void FitPlates();
    engine::Vec2 TextSize(size_t plate);

    Note note = Note::kNone;
    int clearedAction = -1;
    // The text each plate was last measured for, and its size in reference pixels: a score
    // is measured when it changes, not every frame.
    std::array<std::string, 2> measuredText;
    std::array<engine::Vec2, 2> measuredSize{};
};

// A plate's size in reference pixels, as the dump shows it.
engine::Vec2 PlateSize(const ImageRef& plate);

constexpr auto ComfortOptions::Fields() {
    using C = ComfortOptions;
    using engine::Asset, engine::Figure, engine::Reference, engine::Shown;
    return std::tuple{
        Reference("panel", &C::panel),
        Reference("keyLabels", &C::keyLabels),
        Reference("reducedMotionValue", &C::reducedMotionValue),
        Reference("highContrastValue", &C::highContrastValue),
        Reference("prompt", &C::prompt),
        Reference("hudPlates", &C::hudPlates),
        Reference("plateTexts", &C::plateTexts),
        Reference("plateIcons", &C::plateIcons),
        Figure("scorePlate.width", [](const C& c) { return PlateSize(c.hudPlates[0]).x; }),
        Figure("scorePlate.height", [](const C& c) { return PlateSize(c.hudPlates[0]).y; }),
        Figure("starsPlate.width", [](const C& c) { return PlateSize(c.hudPlates[1]).x; }),
        Figure("starsPlate.height", [](const C& c) { return PlateSize(c.hudPlates[1]).y; }),
        Asset("rimSprite", &C::rimSprite),
        Shown("capturing", &C::capturing),
    };
}

}  // namespace game
