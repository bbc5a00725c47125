#pragma once

#include <vector>

#include "app/dump_fields.h"

namespace engine {
class Scene;
}

namespace app {

// How every object in the world looks, by object name: its sprite renderer (sprite,
// mirror flag, tint, ...) and its animator (state, animation set, flags and numbers).
// Templates are left out; hidden objects are listed with "shown": false.
std::vector<Entry> LookEntries(engine::Scene& scene);

}  // namespace app
