#pragma once

// The feel of jumps, landings and deaths: presentation only, none of it changes a rule. The
// values were picked by eye on headless screenshots at 540 x 960 and in a window at 60 fps;
// times are scaled game seconds, so a pause holds them.
namespace game::tuning {

// A landing counts when the character comes to the ground falling at least this fast
// (world units a second): the foot rays still touch the platform for a step or two after
// a take-off, and that rising contact is no landing.
inline constexpr float kLandingFallSpeed = 0.5f;

// Squash and stretch of the character's drawing. A landing squashes it onto its feet, a
// jump stretches it; each eases back to the plain drawing. A tenth of a second and a bit
// reads as weight without hiding the sprite's own animation.
inline constexpr float kLandingSquash = 0.24f;  // x grows and y shrinks by this much
inline constexpr float kLandingSquashSeconds = 0.16f;
inline constexpr float kJumpStretch = 0.16f;  // x shrinks and y grows by this much
inline constexpr float kJumpStretchSeconds = 0.18f;

// Landing dust: a small puff at the feet, drawn from a source of its own so that the
// game's chance (the column a seed builds) never sees it.
inline constexpr int kDustPerLanding = 8;
inline constexpr float kDustLifetime = 0.45f;
inline constexpr float kDustFeetBelow = 0.5f;  // the feet, below the character's centre
inline constexpr unsigned kDustSeed = 0x5eedu;

// The perfect-jump pop: world text that rises above the character and fades. The chain
// sound climbs a step of the scale with each perfect jump in a row, up to the last recipe.
inline constexpr float kPopSeconds = 0.8f;
inline constexpr float kPopAbove = 0.9f;  // world units above the character's centre
inline constexpr float kPopRise = 0.6f;   // world units it rises over its life
inline constexpr int kChainSounds = 5;

// Camera shake, a presentation offset of the view in world units. The thunder jump is the
// stronger jolt; the journey launch a shorter rumble. A quarter of a world unit is about
// five per cent of the column's width: felt, not disorienting.
inline constexpr float kThunderShake = 0.22f;
inline constexpr float kThunderShakeSeconds = 0.35f;
inline constexpr float kJourneyShake = 0.16f;
inline constexpr float kJourneyShakeSeconds = 0.45f;
// Two frequencies that never line up, so the shake does not read as a steady wobble.
inline constexpr float kShakeFrequencyX = 37;  // radians a second
inline constexpr float kShakeFrequencyY = 29;

// The death: the Shadow's cover rises over the screen, then withdraws to show the death
// screen, which waits behind it. Six tenths of a second is long enough to be seen and short
// enough not to keep a player from the revival.
inline constexpr float kSwallowSeconds = 0.6f;
inline constexpr float kSwallowRevealSeconds = 0.25f;
// The cover's rim drawing (the Shadow's own) in reference pixels; the solid part follows.
inline constexpr float kSwallowRimWidth = 1300;
inline constexpr float kSwallowRimHeight = 900;
// The rim drawing is solid from this fraction of its height down.
inline constexpr float kSwallowRimSolidFrom = 0.3f;
inline constexpr int kSwallowSortOrder = 65;  // over the death screens (60), under dialogs

}  // namespace game::tuning
