#pragma once

#include <memory>
#include <string>

#include "engine/core/math.h"

namespace engine {

// A drawing: SVG text and the size it takes in the world. 100 SVG user units are one
// world unit, so a viewBox of 120 x 28 is a 1.2 x 0.28 sprite. UI sprites use the same
// numbers as reference pixels of the 1080 x 1920 canvas.
struct Sprite {
    std::string name;
    std::string svg;
    Vec2 size;  // world units (viewBox / 100)
};

using SpriteRef = std::shared_ptr<const Sprite>;

// Reads the size from the SVG's viewBox (or width/height); an SVG without either gets
// 1 x 1 and a logged warning.
SpriteRef MakeSprite(std::string name, std::string svg);

}  // namespace engine
