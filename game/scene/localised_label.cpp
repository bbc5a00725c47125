#include "game/scene/localised_label.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/label.h"
#include "game/player/player_controller.h"

namespace game {

void LocalisedLabel::Start() {
    player = scene().FindObjectOfType<PlayerController>();
    Update();
}

void LocalisedLabel::Update() {
    auto* label = GetComponent<engine::Label>();
    if (!label || !player) return;
    // The codes of the text table; anything else reads as English, as the device's choice does.
    const std::string& wanted = player->idioma == "Spanish"   ? spanish
                                : player->idioma == "Deutsch" ? german
                                                              : english;
    if (label->text != wanted) label->text = wanted;
}

}  // namespace game
