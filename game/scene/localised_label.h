#pragma once

#include <string>

#include "engine/core/field_table.h"
#include "game/common/partner.h"

namespace engine {
class Label;
}

namespace game {

class PlayerController;

// A text of the screens' own, beyond the shared text table (the pause panel's title), in
// the language the player chose: it follows the player's `idioma` as the table's labels do.
class LocalisedLabel : public engine::ComponentWithFields<LocalisedLabel> {
  public:
    std::string english;
    std::string spanish;
    std::string german;

    static constexpr auto Fields();
    void Start() override;
    void Update() override;

  private:
    Partner<PlayerController> player = nullptr;
};

// Gives `label` its texts in the three languages (adding the component if it has none yet);
// the label shows the one of the player's language at once once the scene has a player,
// else from its first frame on.
LocalisedLabel& Localise(engine::Label& label, std::string english, std::string spanish,
                         std::string german);

constexpr auto LocalisedLabel::Fields() {
    using C = LocalisedLabel;
    using engine::Field;
    return std::tuple{
        Field("english", &C::english),
        Field("spanish", &C::spanish),
        Field("german", &C::german),
    };
}

}  // namespace game
