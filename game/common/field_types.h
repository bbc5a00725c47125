#pragma once

// The engine types that components' field tables name, complete: the dump reads them and a
// template copy remaps them. Also what the dump shows of a label, a light or a slider.

#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/render/animation_set.h"
#include "engine/render/light.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "game/common/engine_types.h"

namespace game {

inline std::string_view TextOf(const LabelRef& label) {
    return label ? std::string_view(label->text) : std::string_view();
}

inline float IntensityOf(const LightRef& light) {
    return light ? light->intensity : 0.0f;
}

inline float SliderValue(const SliderRef& slider) {
    return slider ? static_cast<float>(slider->value) : 0.0f;
}

}  // namespace game
