#pragma once

#include <array>

#include "engine/core/math.h"

// The world's numbers: the column and its odds, stars and orbs, the Shadow, the special
// platforms and the backdrop. "rule" and "scene" as in scene_tuning.h.
namespace game::tuning {

// The column the generator builds; the jump that climbs it is in player_tuning.h.
inline constexpr float kPlatformSeparation = 1.7f;  // scene, by the player's jump
inline constexpr int kLookAhead = 12;               // scene: the column stands this far ahead
inline constexpr float kPlatformWidth = 1.2f;       // scene, the drawing's width
inline constexpr float kPlatformHeight = 0.28f;     // scene, the drawing's height
// Rule: the column's span; platforms and shooting stars are placed across it, a little
// more to the left than to the right.
inline constexpr float kColumnLeft = -1.8f;
inline constexpr float kColumnRight = 1.5f;
// The generator's trigger, which meets the star-field sensors as it climbs.
inline constexpr float kGeneratorSensorSize = 0.5f;
// A star-field sensor is taller than the steps the generator takes between two physics
// steps at any frame rate up to 144 (three platforms), so no step can pass it by.
inline constexpr float kStarFieldSensorHeight = 6;
inline constexpr float kStarFieldSensorWidth = 6;
// How far each star-field block reaches over the one below it.
inline constexpr float kStarFieldOverlap = 0.5f;
// The two starting platforms, invisible until the run begins.
inline constexpr float kFirstPlatformY = 0;
inline constexpr float kSecondPlatformY = kFirstPlatformY + kPlatformSeparation;

// The column's odds (rule). A roll in [0, 100) up to groupMax takes a slot of the group
// 0-2, up to slot3Max slot 3, the rest slot 4.
struct PackOdds {
    bool ice;
    int groupMax;
    int slot3Max;
};
inline constexpr std::array<PackOdds, 6> kPacks{{
    {false, 60, 80},
    {false, 34, 66},
    {false, 15, 55},
    {false, 20, 90},
    {false, 20, 30},
    {true, 45, 80},
}};
// High up the first pack turns icy.
inline constexpr PackOdds kHighFirstPack{true, 20, 80};
// Up to this score the packs do not apply: slots 1 and 2, slot 3 from this roll on.
inline constexpr int kOpeningBandTop = 70;
inline constexpr int kOpeningSlot3Floor = 81;
inline constexpr int kHighBandFloor = 1000;  // above it the high first pack and its snow
// The pack counter grows this much per platform and a new pack is drawn past this:
// 50 platforms a pack.
inline constexpr int kHeightStep = 2;
inline constexpr int kPackLength = 100;
// A new pack adds a planet when a roll in [0, 11) is at least this, this far above the
// anchor, at the backdrop's depth.
inline constexpr int kPlanetMinRoll = 3;
inline constexpr float kPlanetRise = 7;
inline constexpr float kBackdropDepth = 0.1f;
// The mountain ranges are drawn this much wider than their drawings (scene): set off to the
// sides of the start, a range as wide as the column would show its cut-off end.
inline constexpr float kMountainStretch = 1.3f;

// Stars and orbs (rule): one holder in this many reveals its star, this far to each side of
// the column's middle and up to this much higher; one in as many places a thunder orb
// within these offsets of itself.
inline constexpr int kRevealOneIn = 10;
inline constexpr float kRevealedStarHalfSpan = 2;
inline constexpr float kRevealedStarLift = 1;
inline constexpr float kOrbLeft = -0.8f;
inline constexpr float kOrbRight = 1;
inline constexpr float kOrbLow = 0.5f;
inline constexpr float kOrbHigh = 1.3f;
// The kirby cape pulls stars nearer than this, at this speed (rule); a picked star goes
// once its pickup effect has played (scene).
// Rule: a full world light and a freshly refilled carried light, at load and after a star.
inline constexpr float kWorldLight = 1;
inline constexpr float kCarriedLight = 2.5f;
inline constexpr float kStarAttractDistance = 3;
inline constexpr float kStarAttractSpeed = 6;
inline constexpr float kStarPickupEffectSeconds = 0.5f;

// The Shadow's speed rule (rule): far behind it rushes, near it creeps, faster past the
// score mark. Its catch fades the screen to black in steps of this alpha.
inline constexpr float kShadowFarDistance = 18;
inline constexpr float kShadowFarSpeed = 4.2f;
inline constexpr float kShadowNearSpeed = 1.7f;
inline constexpr float kShadowNearSpeedHigh = 2.6f;
inline constexpr int kShadowHighScore = 100;
inline constexpr float kShadowFadeStep = 0.1f;
// Scene: while the character waits in the menus the creep stops this far below it, clear
// of the ledge and the scenery around it, so waiting there never ends a run.
inline constexpr float kShadowMenuGap = 6;
// Scene: at load the Shadow waits this far down and creeps slowly under the menus.
inline constexpr float kShadowStartY = -9;
inline constexpr float kShadowStartSpeed = 0.25f;
// Rule: the force of the hollow rescue, by the Shadow's catch and by a revival.
inline constexpr int kRescueForce = 50;
// The Shadow's throb (scene, chosen by ear on captured runs). It is heard once the Shadow
// is within 12 units, about when its glow climbs into the bottom of the view, and throbs
// quicker and louder as it comes: every 1.4 s at the edge of hearing, every 0.5 s when it
// is about to swallow the character; from three tenths of the effects volume to all of it.
// The throb clip lasts 0.7 s, so at the closest two throbs just touch and never pile up.
inline constexpr float kRumbleHearing = 12;
inline constexpr float kRumbleSlowest = 1.4f;
inline constexpr float kRumbleFastest = 0.5f;
inline constexpr float kRumbleQuietest = 0.3f;

// A breaking platform cracks this long after the touch, lets go this long later and goes
// this long after that (rule).
inline constexpr float kCrackDelay = 1.0f;
inline constexpr float kCollapseDelay = 0.2f;
inline constexpr float kVanishDelay = 1.0f;
// A moving platform turns at this distance from the middle and wakes when the character
// comes this near (rule).
inline constexpr float kMobileBound = 1.75f;
inline constexpr float kMobileWakeDistance = 6;

// Planets (rule): a random place and size in these ranges; they follow this fraction of
// the camera's climb. Scene: this far below the camera one can never come back into view.
inline constexpr float kPlanetMinX = -2.75f;
inline constexpr float kPlanetMaxX = 2.6f;
inline constexpr float kPlanetMinSize = 0.1f;
inline constexpr float kPlanetMaxSize = 0.35f;
inline constexpr float kPlanetParallax = 0.85f;
inline constexpr float kPlanetGoneBelowCamera = 30;

// A shooting star glides down-left at this speed for this long, fading by this alpha a
// frame (rule).
inline constexpr float kShootingStarGlideSpeed = 5;
inline constexpr float kShootingStarLifetime = 2;
inline constexpr float kShootingStarFadeStep = 0.01f;

// The star-field backdrop (rule): a new block is placed this far above the generator, less
// this share of the camera's height, which the backdrop holder's own parallax cancels.
inline constexpr float kStarFieldRise = 20;
inline constexpr float kStarFieldParallax = 0.9f;
// A block this far below the view's bottom edge is never seen again and is removed.
inline constexpr float kStarFieldGoneBelowView = 5;
// Parallax layers (rule) are placed for a camera at this fixed height.
inline constexpr float kParallaxReferenceHeight = 2.8f;

// The opening cover lifts by this alpha a frame (rule): hidden at the 21st frame.
inline constexpr float kStartFadeStep = 0.05f;
// Scene: the cover starts opaque in the colour of the top of the night sky.
inline constexpr engine::Color kStartCoverColor{0.027f, 0.043f, 0.122f, 1};
// Plants (scene). A plain platform carries two, put down within this much of its middle:
// half the drawing's width less half a plant's, so none hangs over the edge. The ledge
// carries four across its width, short of its rounded ends.
inline constexpr float kPlatformPlantHalfSpan = 0.4f;
inline constexpr float kLedgePlantMinX = -1.25f;
inline constexpr float kLedgePlantMaxX = 1.25f;
// A plant's foot sinks this far into the platform's top, so it grows from it.
inline constexpr float kPlantRootDepth = 0.03f;

}  // namespace game::tuning
