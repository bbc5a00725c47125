#pragma once

#include "game/common/engine_types.h"

namespace game {

// The character's states for a cape: idle breathing, rising, falling, the crouch before a
// perfect jump, the thunder launch, and the wake-up at the start of a run.
AnimationSetRef CharacterAnimations(int cape);
// A breaking platform's crumble: a shake, then it sinks and fades. Curves only, so the
// platform keeps whatever sprite the cape gave it.
AnimationSetRef BreakAnimations(int cape);
// The tree on the starting ledge and its leaves, for a cape: each world's wind moves them
// its own way. Curves only; the swapper gives them the cape's drawings.
AnimationSetRef TreeAnimations(int cape);
AnimationSetRef LeafAnimations(int cape);
// The Play button's squeeze when it is pressed (the flag "Pressed").
AnimationSetRef PressedAnimation();

}  // namespace game
