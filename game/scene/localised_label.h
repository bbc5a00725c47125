#pragma once

#include <string>

#include "engine/core/component.h"
#include "game/common/partner.h"
#include "game/localisation/languages.h"

namespace engine {
class Label;
}

namespace game {

class CharacterState;

// A text of the screens' own, beyond the shared text table (the pause panel's title), in
// the language the player chose: it follows the player's `idioma` as the table's labels do.
// Its fields are its texts, named by the languages' columns ("english", "spanish", ...).
class LocalisedLabel : public engine::ComponentOf<LocalisedLabel> {
  public:
    InEachLanguage<std::string> texts;

    void Start() override;
    void Update() override;
    void Reflect(engine::FieldVisitor& visitor) override;

  private:
    Partner<CharacterState> player = nullptr;
};

// Gives `label` its texts, one per language (adding the component if it has none yet); the
// label shows the one of the player's language at once once the scene has a player, else
// from its first frame on.
LocalisedLabel& Localise(engine::Label& label, InEachLanguage<std::string> texts);

}  // namespace game
