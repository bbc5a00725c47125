#pragma once

namespace game {

// A partner found once, before the first frame, that lives exactly as long as its holder:
// the scene's single player, menu, save, Shadow or text table, or a component on the
// holder's own object. They all go in the same scene reload and nothing removes them
// before that, so a plain pointer cannot dangle. A partner that can go first (a platform,
// a star, an effect copy) is held by a handle (ObjectRef, engine::Ref) instead.
template <class T>
using Partner = T*;

}  // namespace game
