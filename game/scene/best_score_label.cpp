/*
 * Copies the player's best score into the label on the same object whenever it differs from the
 * number last written.
 */
#include "game/scene/best_score_label.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/label.h"
#include "game/common/character_state.h"

namespace game {

void BestScoreLabel::Start() {
    player = FindCharacter(scene());
    Update();
}

void BestScoreLabel::Update() {
    auto* label = GetComponent<engine::Label>();
    // The shown value starts at -1, so a best score of 0 is still written.
    if (!label || !player || player->maxScore == shown) return;
    shown = player->maxScore;
    label->text = std::to_string(shown);
}

}  // namespace game
