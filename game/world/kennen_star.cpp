#include "game/world/kennen_star.h"

#include <climits>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "game/common/character_state.h"

namespace game {

void KennenStar::Start() {
    auto* player = FindCharacter(scene());
    auto* own = GetComponent<engine::AudioSource>();
    if (own && player && player->myAudio) own->volume = player->myAudio->volume;
}

void KennenStar::OnTriggerEnter(engine::Collider& other) {
    auto* player = FindCharacter(scene());
    if (!player || !other.gameObject().CompareTag("Player")) return;
    // Removal lands at the end of the frame; a second touch before then is the same orb.
    if (gameObject().removalPending()) return;
    if (player->kennenBoostCount < INT_MAX) ++player->kennenBoostCount;
    if (player->myAudio) {
        player->myAudio->clip = player->thunderTouchSound;
        player->myAudio->Play();
    }
    scene().Remove(gameObject());
}

}  // namespace game
