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
    // Texts given between the label's showing and its first frame are applied at once too.
    if (!player) player = scene().FindObjectOfType<PlayerController>();
    if (!label || !player) return;
    // The codes of the text table; anything else reads as English, as the device's choice does.
    const std::string& wanted = player->idioma == "Spanish"   ? spanish
                                : player->idioma == "Deutsch" ? german
                                                              : english;
    if (label->text != wanted) label->text = wanted;
}

LocalisedLabel& Localise(engine::Label& label, std::string english, std::string spanish,
                         std::string german) {
    auto* words = label.GetComponent<LocalisedLabel>();
    if (!words) words = &label.gameObject().AddComponent<LocalisedLabel>();
    words->english = std::move(english);
    words->spanish = std::move(spanish);
    words->german = std::move(german);
    // Once the label has found the player, at once; before that its first frame does it.
    words->Update();
    return *words;
}

}  // namespace game
