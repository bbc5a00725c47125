/*
 * Copies scale, angle, flip and tint from the parent platform's sprite each frame, after the high
 * contrast setting has decided whether the rim may show.
 */
#include "game/world/contrast_rim.h"

#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "game/common/comfort.h"
#include "game/common/comfort_tuning.h"

namespace game {

void ContrastRim::Update() {
    auto* look = GetComponent<engine::SpriteRenderer>();
    if (!look) return;
    look->visible = ComfortOf(scene()).highContrast;
    engine::GameObject* platform = transform().parent();
    auto* rock = platform ? platform->GetComponent<engine::SpriteRenderer>() : nullptr;
    if (!rock) return;
    look->drawScale = rock->drawScale;
    look->drawAngle = rock->drawAngle;
    look->flipX = rock->flipX;
    // The platform's fade-in and its crumble darken the rim with it.
    const engine::Color& c = rock->color;
    const engine::Color& rim = tuning::kContrastRim;
    // Channels multiply: a rock at alpha 0.5 halves the rim's alpha, while a white, opaque rock
    // leaves the tuned colour unchanged.
    look->color = {rim.r * c.r, rim.g * c.g, rim.b * c.b, rim.a * c.a};
    look->visible = look->visible && rock->visible;
}

}  // namespace game
