#include "game/scene/localised_label.h"

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/scene.h"
#include "engine/ui/label.h"
#include "game/common/character_state.h"

namespace game {

void LocalisedLabel::Start() {
    player = FindCharacter(scene());
    Update();
}

void LocalisedLabel::Update() {
    auto* label = GetComponent<engine::Label>();
    // Texts given between the label's showing and its first frame are applied at once too.
    if (!player) player = FindCharacter(scene());
    if (!label || !player) return;
    // A code no language has reads as the first language, as the device's choice does.
    const Language* language = LanguageByCode(player->idioma);
    const std::string& wanted = texts.In(language ? *language : kLanguages.front());
    if (label->text != wanted) label->text = wanted;
}

void LocalisedLabel::Reflect(engine::FieldVisitor& visitor) {
    for (const Language& language : kLanguages)
        visitor.Field(language.column, texts[ColumnOf(language)]);
}

LocalisedLabel& Localise(engine::Label& label, InEachLanguage<std::string> texts) {
    auto* words = label.GetComponent<LocalisedLabel>();
    if (!words) words = &label.gameObject().AddComponent<LocalisedLabel>();
    words->texts = std::move(texts);
    // Once the label has found the player, at once; before that its first frame does it.
    words->Update();
    return *words;
}

}  // namespace game
