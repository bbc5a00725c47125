#pragma once

#include <string>

#include "engine/core/field_table.h"
#include "game/common/partner.h"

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
