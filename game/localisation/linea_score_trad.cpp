/*
 * Copies the last-score and best-score texts from the scene's Traductions into two world texts,
 * once, at Start.
 */
#include "game/localisation/linea_score_trad.h"

#include <string>
#include <string_view>

#include "engine/core/clone_map.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/ui/world_text.h"
#include "game/common/named_slot.h"
#include "game/localisation/traductions.h"

namespace game {
namespace {

// SlotObject reports an empty slot, and a holder without a world text is reported here; the other
// text is still set.
void SetText(const ObjectRef& slot, std::string_view name, const std::string& text) {
    engine::GameObject* holder = SlotObject(slot, "LineaScoreTrad", name);
    if (!holder) return;
    auto* label = holder->GetComponent<engine::WorldText>();
    if (!label) {
        engine::LogWarning("LineaScoreTrad: the " + std::string(name) + " '" + holder->name() +
                           "' has no world text");
        return;
    }
    label->text = text;
}

}  // namespace

void LineaScoreTrad::Start() {
    trad = scene().FindObjectOfType<Traductions>();
    if (!trad) {
        engine::LogWarning(
            "LineaScoreTrad: no Traductions in the scene; the marker keeps its "
            "texts");
        return;
    }
    // The strings are read once, so Traductions must have applied a language before this runs;
    // nothing here follows a later change.
    SetText(lastScoreText, "last-score text", trad->lastScore);
    SetText(maxScoreText, "best-score text", trad->maxScore);
}

}  // namespace game
