#pragma once

#include "engine/core/math.h"
#include "game/common/draw_layers.h"

// How the game is drawn so that it reads at any light: the lantern's lighting, the strip the
// score sits on, the panels and the start screen. All "scene" values (scene_tuning.h): chosen
// by measuring headless screenshots, free to retune.
namespace game::tuning {

// Sky, star field and planets are far: the carried light only glows on them. Measured on a
// climb left without stars (world light -1.5, carried light 0.6975 at its floor), platform
// against sky in the pool: 1.03:1 with one light map over everything, 3.97:1 with these
// (the DarkClimb test holds it). In full light nothing changes: the art's own 1.89:1.
inline constexpr int kFarBelowOrder = layer::kMountain;
inline constexpr float kSkyGlow = 0.25f;
// Halfway through the fade (world light 0.5) this takes the same figure from 2.70:1 to
// 3.26:1; at full light it changes nothing.
inline constexpr float kSkyDusk = 0.6f;
// With the comfort setting for high contrast the sky keeps only part of the ambient. At a
// world light of 0.5 that takes platform against sky in the pool from 3.26:1 to 3.79:1; at
// the darkest the sky is near black either way and the art's own brightness is the limit.
inline constexpr float kSkyGlowHighContrast = 0;
inline constexpr float kSkyShadeHighContrast = 0.6f;
// Just above the carried light's floor of 0.6975: the dimmest lantern still lights what it
// reaches fully. Its pool's radius still shrinks with it, so the dark still closes in.
inline constexpr float kNearFullAtIntensity = 0.7f;
inline constexpr float kNearPlateau = 0.6f;

// The run screen's strip: score, stars and the pause button sit on the night's own colour,
// so no platform or moon runs under them. Its height takes the pause button (to 180) and
// the score (to 230) with a margin, in reference pixels of the 1080 x 1920 canvas: 13.5 %
// of the screen.
inline constexpr float kHudStripHeight = 260;
inline constexpr engine::Color kHudStripColor{0.03f, 0.04f, 0.10f, 1};
inline constexpr float kHudStripLine = 4;
inline constexpr engine::Color kHudStripLineColor{1.0f, 0.86f, 0.45f, 0.35f};

// Modal panels dim the screen behind them by this veil.
inline constexpr engine::Color kModalVeil{0.01f, 0.01f, 0.05f, 0.6f};
inline constexpr engine::Color kModalVeilHighContrast{0.01f, 0.01f, 0.05f, 0.8f};

// The exit dialog's centre sits this far below the canvas's: its top (at 920) stays clear
// of the title's name, which ends at 700.
inline constexpr float kExitPanelDrop = 280;

// The start screen: the best score over Play, with the title, and the shops and the options as one
// row of round buttons under it, in the order a new player looks for them.
inline constexpr float kBestScoreY = 690;  // from the title's top, 130 below the name
// The start screen's group is laid out from the top of the screen; these are its places
// below the middle of a 1080x1920 screen.
inline constexpr float kStartCentreY = 960;
inline constexpr float kPlayY = 60;
inline constexpr float kStartRowY = 290;
inline constexpr float kStartRowStep = 230;
inline constexpr float kStartRoundSide = 170;

}  // namespace game::tuning
