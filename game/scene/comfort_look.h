#pragma once

#include "engine/core/field_table.h"

namespace game {

// Follows the comfort setting for high contrast: with it the sky steps back (darker, and
// without the lantern's glow) behind the platforms, and modal panels dim more.
class ComfortLook : public engine::ComponentWithFields<ComfortLook> {
  public:
    static constexpr auto Fields();
    void Start() override;
    void Update() override;

  private:
    void Apply();
    bool highContrast = false;
    bool applied = false;
};

constexpr auto ComfortLook::Fields() {
    using C = ComfortLook;
    using engine::Shown;
    return std::tuple{
        Shown("highContrast", &C::highContrast),
    };
}

}  // namespace game
