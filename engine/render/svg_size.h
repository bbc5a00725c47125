#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace engine {

// The size of a drawing in SVG user units, from the root element's viewBox or else its
// width/height (plain numbers or px). Nothing when neither is usable: the drawing has no
// size to be drawn at.
std::optional<Vec2> SvgSize(std::string_view svg);

// The same drawing with its root element set to fill exactly width x height pixels, stretched
// if the aspect differs (a sprite scaled more in x than in y). SDL_image alone keeps the
// aspect and would hand back a smaller picture to be stretched when drawn. A text without a
// usable size comes back as it was.
std::string SvgAtPixelSize(std::string_view svg, int width, int height);

}  // namespace engine
