#pragma once

#include <string_view>

// The dump names the assets a component holds, so their types must be complete.
#include "engine/audio/audio_clip.h"
#include "engine/render/animation_set.h"
#include "engine/render/light.h"
#include "engine/render/sprite.h"
#include "engine/ui/label.h"
#include "game/common/engine_types.h"

namespace game {

// What the dump shows of a label or a light a component holds: nothing without one.
inline std::string_view TextOf(const LabelRef& label) {
    return label ? std::string_view(label->text) : std::string_view();
}

inline float IntensityOf(const LightRef& light) {
    return light ? light->intensity : 0.0f;
}

}  // namespace game
