/*
 * Copies the source label's text each frame, writing only when it differs and doing nothing while
 * either label is missing.
 */
#include "game/scene/label_mirror.h"

#include "engine/core/game_object.h"
#include "engine/ui/label.h"

namespace game {

void LabelMirror::Update() {
    engine::Label* own = target ? target.get() : GetComponent<engine::Label>();
    if (own && source && own->text != source->text) own->text = source->text;
}

}  // namespace game
