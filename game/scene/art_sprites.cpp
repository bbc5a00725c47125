/*
 * Turns drawings into sprites and keeps them by drawing and cape, so the SVG is themed only on the
 * first request for a pair.
 */
#include "game/scene/art_sprites.h"

#include <map>
#include <string>
#include <utility>

#include "engine/render/sprite.h"
#include "game/scene/art_catalog.h"

namespace game {

SpriteRef ArtSprite(std::string_view drawing, int cape) {
    static std::map<std::pair<std::string, int>, SpriteRef> made;
    auto key = std::make_pair(std::string(drawing), cape);
    auto it = made.find(key);
    if (it != made.end()) return it->second;
    std::string name(drawing);
    // Any negative cape keeps the bare drawing name, without a suffix.
    if (cape >= 0) name += "@" + std::string(CapeName(cape));
    SpriteRef sprite = engine::MakeSprite(name, ArtSvg(drawing, cape));
    made.emplace(std::move(key), sprite);
    return sprite;
}

}  // namespace game
