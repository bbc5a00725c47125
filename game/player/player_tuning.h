#pragma once

// The player's and the run's numbers: the body, movement, jumps, capes, lights, camera,
// the revival and the tutorials. "rule" and "scene" as in scene_tuning.h.
namespace game::tuning {

// The body, which shapes the climb with the world's platforms (world_tuning.h). With gravity
// 9.81 x 3 a jump of 12 rises 2.33 units in 0.41 s (2.45 in the continuous formula; the
// 0.02 s steps lose a little); a platform 1.7 higher is met again 0.63 s after take-off, time
// enough to cross 3.8 units at the desktop's sideways speed of 6 (and 7.6 at a phone's 12),
// while the widest step the generator can make between two platforms' centres is 3.3 units.
inline constexpr float kGravityScale = 3;     // rule: the body starts so; the rescue sets it back
inline constexpr float kPlayerMass = 1;       // scene
inline constexpr float kJumpSpeed = 12;       // rule: also the jump a revival gives back
inline constexpr float kPlayerWidth = 0.36f;  // scene, the drawing's width
inline constexpr float kPlayerHeight = 1.0f;  // scene, the drawing's height

// Sideways speed: the editor reads an axis, a phone its tilt (rule).
inline constexpr float kEditorSidewaysSpeed = 6;
inline constexpr float kDeviceSidewaysSpeed = 12;
// The keys' axis that stands for the tilt on a desktop: how long it takes from still to
// full and from full back to still (scene, by measure). Chosen by the autoplayer with a
// person's limits over seeds 1-40 (scripts/human_measure.sh: median height, share of runs
// past 20 m, first lives under 5 s):
//   rise 0,    fall 0     127 m, 92 %, 0   <- at once, as the keys are held
//   rise 0.05, fall 0     124.5 m, 82 %, 3
//   rise 0,    fall 0.05  97.5 m, 85 %, 3
//   rise 0.05, fall 0.05  61 m, 85 %, 2
//   rise 0.1,  fall 0     104.5 m, 82 %, 0
//   rise 0.15, fall 0.05  122.5 m, 90 %, 1
//   rise 0.1,  fall 0.1   10 m, 35 %, 19
// Every lag on letting go costs the most: a key released is a stop, now.
inline constexpr float kKeyAxisRiseSeconds = 0;
inline constexpr float kKeyAxisFallSeconds = 0;
// Input below these does nothing (rule).
inline constexpr float kEditorTiltThreshold = 0.1f;
inline constexpr float kDeviceTiltThreshold = 0.15f;
// The one-time kick of the first ice step after a jump, times the input (rule).
inline constexpr float kEditorIceKick = 3;
inline constexpr float kDeviceIceKick = 6;
// The two ground rays start at the feet, this far to each side of the centre and this far
// below it, and reach this far down (rule, for a character one unit tall).
inline constexpr float kFootOffsetX = 0.09f;
inline constexpr float kFootOffsetY = -0.49f;
inline constexpr float kFootRayLength = 0.08f;
// A body at rest (vertical speed at most this) with both foot rays past a platform's edge
// and a bottom corner of its box on it slides onto it; the corner is probed this far
// inside the box, and the slide ends with the foot ray this far inside the edge, clear of
// the two shapes' skins (Box2D keeps 0.01 around each) (scene).
inline constexpr float kCornerRestSpeed = 0.01f;
inline constexpr float kCornerProbeInset = 0.002f;
inline constexpr float kCornerSlideClearance = 0.025f;

// Jumps (rule): a tap this soon after the last jump began is a perfect jump; the jump
// timer stops here; every third thunder orb launches a thunder jump of this impulse,
// which lasts this long.
inline constexpr float kPerfectJumpWindow = 0.5f;
inline constexpr float kJumpTimerEnd = 0.7f;
inline constexpr int kThunderCharge = 3;
inline constexpr float kThunderImpulse = 30;
inline constexpr float kThunderSeconds = 0.9f;

// The hollow rescue (rule): the character hangs still, then rises; the lights refill to a
// full world light and a carried light a little under a star's.
inline constexpr float kRescueHangSeconds = 1;
inline constexpr float kRescueLiftSeconds = 1.8f;
inline constexpr float kRescueCarriedLight = 2;

// The journey cape's start boost (rule): the column is built this far ahead while the boost
// charges, then back to this look-ahead; the launch's impulse, and how long the flight lasts.
inline constexpr int kJourneyLookAhead = 100;
inline constexpr int kLookAheadAfterJourney = 8;
inline constexpr float kJourneyChargeSeconds = 1.382f;
inline constexpr float kJourneyImpulse = 80;
inline constexpr float kJourneyFlightSeconds = 2.8f;

// The light fade, per frame rather than per second: the darkness closes in faster at a
// higher frame rate, which is how the climb has always felt (rule).
struct LightFadeSteps {
    float world;
    float carriedFrom;  // the world light at or below which the carried light dims
    float carried;
    float carriedFloor;  // the carried light dims while it is at least this
};
inline constexpr LightFadeSteps kPlainFade{0.0005f, 0.1f, 0.0025f, 0.7f};
inline constexpr LightFadeSteps kLinkFade{0.0001f, 0.1f, 0.0005f, 1.2f};

// Shooting stars (rule): one chance in this many per frame, this many units (at least,
// and one past the most) above the character, at this depth, across the column.
inline constexpr int kShootingStarOdds = 300;
inline constexpr int kShootingStarLowest = 2;
inline constexpr int kShootingStarPastHighest = 9;
inline constexpr float kShootingStarDepth = 0.38f;

// Rule: the price of the revival in stars; with less the death screen's pay button is off.
inline constexpr int kRevivalPrice = 10;

// A tutorial panel is read before its continue control appears: the three before the
// first run longer, the death-screen and thunder-orb panels shorter.
inline constexpr float kFirstTutorialsWait = 3;
inline constexpr float kLaterTutorialsWait = 2;

// The camera looks along depth from here (rule).
inline constexpr float kCameraDepth = -10;
// The camera shows this many reference pixels across at this many pixels per unit, on
// every screen (rule).
inline constexpr double kReferenceWidth = 1080;
inline constexpr double kPixelsPerUnit = 430;
// The column's sides, where the camera's view ends: the character's centre stays within
// them, so that no slide off the ice or tilt carries it out of sight (scene).
inline constexpr float kColumnHalfWidth = static_cast<float>(kReferenceWidth / kPixelsPerUnit);

}  // namespace game::tuning
