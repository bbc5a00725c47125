/*
 * Builds a shared sprite whose world size comes from its SVG text, so a width and height of 250 x
 * 100 without a viewBox give 2.5 x 1.
 */
#include "engine/render/sprite.h"

#include "engine/core/log.h"
#include "engine/render/svg_size.h"

namespace engine {
namespace {

// 100 SVG user units make one world unit.
constexpr float kUnitsPerWorldUnit = 100;

}  // namespace

SpriteRef MakeSprite(std::string name, std::string svg) {
    Vec2 size{1, 1};
    if (std::optional<Vec2> units = SvgSize(svg)) {
        size = *units * (1 / kUnitsPerWorldUnit);
    } else {
        LogWarning("sprite '" + name +
                   "': the SVG has no usable viewBox or width/height; drawing it 1 x 1");
    }
    // The moves come last because the size lookup and the warning still read both strings.
    return std::make_shared<const Sprite>(Sprite{std::move(name), std::move(svg), size});
}

}  // namespace engine
