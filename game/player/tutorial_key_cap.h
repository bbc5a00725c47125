#pragma once

#include <string>

#include "engine/core/field_table.h"
#include "game/common/field_types.h"

namespace engine {
class Scene;
}

namespace game {

// How the tutorial names the key `action` (an engine::KeyAction) is on now: the arrows as
// arrows, the keys that are words in the language shown, an unbound action by the key that
// still does it (Enter jumps, A and D move).
std::string KeyWord(const engine::Scene& scene, int action);

// A keycap of a tutorial panel that stands for one of the player's keys: it names the key
// the action is on now, so a key chosen in the options, in this run or an earlier one, is
// the key the tutorial tells the player to press.
class TutorialKeyCap : public engine::ComponentWithFields<TutorialKeyCap> {
  public:
    LabelRef word;
    int action = 0;  // an engine::KeyAction
    // The size the cap's word is drawn at when it fits; a longer name is drawn smaller.
    float fontSize = 40;
    float width = 100;

    // Writes the key's name on the cap; the tutorial calls it as the panel shows.
    void Refresh();

    static constexpr auto Fields();
    void Start() override;
};

constexpr auto TutorialKeyCap::Fields() {
    using C = TutorialKeyCap;
    using engine::Figure, engine::Field, engine::Reference;
    return std::tuple{
        Reference("word", &C::word),
        Field("action", &C::action),
        Field("fontSize", &C::fontSize),
        Field("width", &C::width),
        Figure("key", [](const C& c) { return TextOf(c.word); }),
    };
}

}  // namespace game
