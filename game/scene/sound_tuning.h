#pragma once

// The sounds' numbers. See scene_tuning.h for what "rule" and "scene" mean.
namespace game::tuning {

// The Shadow's throb (scene, chosen by ear on captured runs). It is heard once the Shadow
// is within 12 units, about when its glow climbs into the bottom of the view, and throbs
// quicker and louder as it comes: every 1.4 s at the edge of hearing, every 0.5 s when it
// is about to swallow the character; from three tenths of the effects volume to all of it.
// The throb clip lasts 0.7 s, so at the closest two throbs just touch and never pile up.
inline constexpr float kRumbleHearing = 12;
inline constexpr float kRumbleSlowest = 1.4f;
inline constexpr float kRumbleFastest = 0.5f;
inline constexpr float kRumbleQuietest = 0.3f;

}  // namespace game::tuning
