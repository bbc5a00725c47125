#pragma once

#include <vector>

#include "app/dump_fields.h"

namespace engine {
class Scene;
}

namespace app {

// Every swipe carousel by object name: its items, the one nearest the centre (from 1),
// whether it is moving, and the start item and swipe switch that `set` may write.
std::vector<Entry> CarouselEntries(engine::Scene& scene);

}  // namespace app
