#pragma once

#include <array>

#include "engine/core/field_table.h"
#include "game/common/field_types.h"

namespace game {

// A death, felt: the death sound, the world fading to black as the Shadow's overlay darkens,
// and the Shadow's cover rising over the black before the death screen shows through. The
// death screen is there all along, as the run flow made it; its drawing waits until the
// cover has risen, and while it is not in sight it answers nothing.
//
// The Shadow's black overlay showing is the sign of a catch: it shows for a death and not
// for the hollow rescue, and the revival hides it again.
class DeathSwallow : public engine::ComponentWithFields<DeathSwallow> {
  public:
    enum Phase { kIdle = 0, kRising = 1, kRevealing = 2, kDone = 3 };

    ImageRef blackFade;
    // The cover screen, its rim (the Shadow's drawing) and the solid dark below it.
    ObjectRef cover;
    ImageRef rim;
    ImageRef body;
    // The screens drawn only once the cover has risen: the death screens.
    std::array<ObjectRef, 2> held;
    AudioSourceRef voice;
    ClipRef deathAudio;

    void Update() override;
    bool Dumped() const override { return true; }
    static constexpr auto Fields();

    int phase() const { return phase_; }
    // 0 when the cover starts to rise, 1 once it fills the screen.
    float progress() const;

  private:
    void Begin();
    void Reveal();
    void End();
    bool Darkened() const;
    void Hold(bool holding);
    void Place(float eased);
    void SetAlpha(float alpha);

    int phase_ = kIdle;
    float age_ = 0;
    int swallows_ = 0;
    bool wasCaught_ = false;
};

constexpr auto DeathSwallow::Fields() {
    using C = DeathSwallow;
    using engine::Asset, engine::Figure, engine::Reference, engine::Shown;
    return std::tuple{
        Reference("blackFade", &C::blackFade),
        Reference("cover", &C::cover),
        Reference("rim", &C::rim),
        Reference("body", &C::body),
        Reference("held", &C::held),
        Reference("voice", &C::voice),
        Asset("deathAudio", &C::deathAudio),
        Shown("phase", &C::phase_),
        Shown("age", &C::age_),
        Shown("swallows", &C::swallows_),
        Figure("progress", [](const C& c) { return c.progress(); }),
    };
}

}  // namespace game
