#pragma once

#include "engine/core/field_table.h"
#include "game/common/field_types.h"

namespace game {

// Shows another label's text: the final death screen repeats the score the death screen
// was given, without a second label for the run to write.
//
// With a `target` it writes that label instead of one of its own, from an object that stays
// active: a hidden label is then right already in the first frame it shows.
class LabelMirror : public engine::ComponentWithFields<LabelMirror> {
  public:
    LabelRef source;
    LabelRef target;
    static constexpr auto Fields();
    void Update() override;
};

constexpr auto LabelMirror::Fields() {
    using C = LabelMirror;
    using engine::Figure, engine::Reference;
    return std::tuple{
        Reference("source", &C::source),
        Reference("target", &C::target),
        Figure("text", [](const C& c) { return TextOf(c.source); }),
    };
}

}  // namespace game
