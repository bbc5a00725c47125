#pragma once

#include "game/common/engine_types.h"

namespace game {

// The character's states for a cape: idle breathing, rising, falling, the crouch before a
// perfect jump, the thunder launch, and the wake-up at the start of a run.
AnimationSetRef CharacterAnimations(int cape);
// A breaking platform's crumble: a shake, then it sinks and fades. Curves only, so the
// platform keeps whatever sprite the cape gave it.
AnimationSetRef BreakAnimations(int cape);
// The Play button's squeeze when it is pressed (the flag "Pressed").
AnimationSetRef PressedAnimation();

}  // namespace game
