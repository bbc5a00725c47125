#include "game/localisation/linea_score_trad.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/ui/world_text.h"
#include "game/localisation/traductions.h"

namespace game {
namespace {

void SetChildText(const engine::Transform& marker, int index, const std::string& text) {
    engine::GameObject* child = marker.GetChild(index);
    engine::WorldText* label = child ? child->GetComponent<engine::WorldText>() : nullptr;
    if (!label) {
        engine::LogWarning("LineaScoreTrad: child " + std::to_string(index) + " of '" +
                           marker.gameObject().name() + "' has no world text");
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
    SetChildText(transform(), 0, trad->lastScore);
    SetChildText(transform(), 1, trad->maxScore);
}

}  // namespace game
