/*
 * Each frame this asks the replay desk for the ghost's position and shows the sprite and its label
 * there, provided the ghost is enabled and the character's speed is above zero. The look is
 * borrowed from the live character.
 */
#include "game/replay/ghost.h"

#include <cmath>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/world_text.h"
#include "game/common/character_state.h"
#include "game/replay/replay_desk.h"

namespace game {

void Ghost::Update() {
    auto* desk = scene().FindSystem<ReplayDesk>();
    auto* pc = FindCharacter(scene());
    engine::Vec2 at;
    // Hidden from the final death on: the race is over.
    const bool out = desk && pc && desk->ghostEnabled() && desk->GhostAt(at) && pc->speed > 0;
    auto* look = GetComponent<engine::SpriteRenderer>();
    if (look) {
        look->enabled = out;
        if (out)
            if (auto* own = pc->GetComponent<engine::SpriteRenderer>()) {
                if (look->sprite != own->sprite) look->sprite = own->sprite;
                look->flipX = own->flipX;
                // One step lower in the order, so the live character is drawn over its ghost.
                look->sortingOrder = own->sortingOrder - 1;
            }
    }
    engine::Transform& self = transform();
    engine::GameObject* label = self.childCount() > 0 ? self.GetChild(0) : nullptr;
    if (label) label->SetActive(out);
    if (!out) return;
    self.SetPosition({at.x, at.y, 0});
    // Rounded to the nearest metre: 12.4 reads 12m, 12.5 reads 13m.
    const int height = static_cast<int>(std::lround(at.y));
    if (height == height_ || !label) return;
    height_ = height;
    if (auto* text = label->GetComponent<engine::WorldText>()) {
        // The longest int takes 11 characters; with the m and the terminator that is 13 of 16.
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%dm", height);
        // Short enough for the string's own room: no allocation in the frame.
        text->text.assign(buffer);
    }
}

}  // namespace game
