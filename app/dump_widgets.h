#pragma once

#include <vector>

#include "app/dump_fields.h"

namespace engine {
class Scene;
}

namespace app {

// The interface pieces by object name, in drawing order: every image (sprite, tint) and
// every label (text, colour), each with its own shown flag ("active") beside whether it
// is seen with its panels ("shown").
std::vector<Entry> ImageEntries(engine::Scene& scene);
std::vector<Entry> LabelEntries(engine::Scene& scene);

}  // namespace app
