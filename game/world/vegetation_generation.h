#pragma once

#include <string_view>
#include <vector>

#include "engine/core/field_table.h"
#include "game/common/engine_types.h"
#include "game/common/partner.h"

namespace game {

class CharacterState;
class SpriteSelector;

// Scatters a random number of the plants an object carries along it and dresses them in
// the equipped cape's vegetation. Each copy of a platform grows its own handful.
class VegetationGeneration : public engine::ComponentWithFields<VegetationGeneration> {
  public:
    // The plants of this object, hidden until the first frame shows some of them.
    std::vector<ObjectRef> vegetationSprites;
    // The local x range each shown plant is put down in (scene values).
    float minX = 0;
    float maxX = 0;

    // What the first frame chose, for the dump: how many plants show (-1 before it) and
    // whose world's set dressed them (the cape number, -1 when nothing could be dressed).
    int shownCount = -1;
    int vegetationCape = -1;

    static constexpr auto Fields();
    void Start() override;

    // Gives each object the sprite of the set that has its sprite's name; a set holding a
    // name twice gives the later one, and an object whose name is not in the set keeps its
    // sprite.
    void ChangeVegetation(const std::vector<ObjectRef>& sprites,
                          const std::vector<SpriteRef>& spriteSelectorSprite);

  private:
    Partner<CharacterState> player = nullptr;
    Partner<SpriteSelector> spriteSelector = nullptr;
};

// The name a drawing goes by in every cape's set: a sprite's name without its "@cape".
std::string_view VegetationName(std::string_view spriteName);

constexpr auto VegetationGeneration::Fields() {
    using C = VegetationGeneration;
    using engine::Field, engine::Reference, engine::Shown;
    return std::tuple{
        Reference("vegetationSprites", &C::vegetationSprites),
        Field("minX", &C::minX),
        Field("maxX", &C::maxX),
        Shown("shownCount", &C::shownCount),
        Shown("vegetationCape", &C::vegetationCape),
    };
}

}  // namespace game
