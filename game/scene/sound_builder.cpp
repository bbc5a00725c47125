#include "game/scene/sound_builder.h"

#include <typeinfo>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "game/menus/menu_manager.h"
#include "game/player/player_controller.h"
#include "game/scene/scene_assets.h"
#include "game/scene/scene_parts.h"

namespace game {

void BuildSounds(engine::Scene& scene, SceneParts& parts) {
    PlayerController* player = parts.playerController;
    MenuManager* menu = parts.menuManager;
    if (!player || !player->myAudio) return;
    engine::AudioSource& effects = *player->myAudio;
    if (menu) menu->audioManager = &effects.gameObject();

    // Through the effects source, so the effects slider and the saved volume reach the
    // clicks too. The tap-to-jump area is the jump itself and has the jump's sound.
    ClipRef click = Clip(scene, "ui_click");
    const engine::Button* jumpArea = menu ? menu->tapToJump.get() : nullptr;
    for (engine::Component* component : scene.ComponentsOfType(typeid(engine::Button))) {
        auto* button = static_cast<engine::Button*>(component);
        if (button == jumpArea) continue;
        button->clickSound = &effects;
        button->clickClip = click;
    }
}

}  // namespace game
