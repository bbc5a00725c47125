#pragma once

#include "engine/core/math.h"

namespace game::tuning {

// A replay's band at the foot of the screen: tall enough for a control a thumb can hit,
// short enough to leave the final death screen's Watch buttons above it at 1080 x 1920.
inline constexpr float kReplayStripHeight = 120;
inline constexpr engine::Color kReplayStripColor{0.05f, 0.06f, 0.16f, 0.85f};

// The best run's character is kept every this many frames for its ghost: a third of a second
// at 60 fps is still smooth once the ghost glides between the points (it moves at most a
// couple of metres in that time), and a point costs about three bytes: 0.5 kB a minute.
inline constexpr int kGhostStride = 20;
// Faint enough not to be taken for the character, clear enough to race against.
inline constexpr float kGhostAlpha = 0.35f;
// The height label floats just over the ghost's hood (the character is about 1.2 m tall),
// where it stays clear of the run screen's score and stars at the top corners.
inline constexpr float kGhostLabelOffsetX = 0;
inline constexpr float kGhostLabelOffsetY = 0.85f;
inline constexpr float kGhostLabelSize = 40;
// Room made once per run for its input, so a run records without asking for memory in its
// frames: an hour of the autoplayer's play takes about a third of it.
inline constexpr int kRecordingReserveBytes = 64 * 1024;
// The most input a run records: about 12 hours of a window's idling (a few bytes a frame
// where its frame time varies), 600 hours of the autoplayer's climb, and well inside what
// the recording's reader accepts.
inline constexpr size_t kRecordingMaxBytes = 8 * 1024 * 1024;
inline constexpr int kGhostReserveSamples = 60 * 60 * 60 / kGhostStride;

}  // namespace game::tuning
