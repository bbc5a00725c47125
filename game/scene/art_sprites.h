#pragma once

#include <string_view>

#include "game/common/engine_types.h"

namespace game {

// A drawing of the art set as a sprite, for a cape (or unthemed with -1). Sprites are made
// once and shared, so every object showing the same drawing shares its raster cache.
SpriteRef ArtSprite(std::string_view drawing, int cape = -1);

}  // namespace game
