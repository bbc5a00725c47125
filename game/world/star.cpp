/*
 * Pulls a star to a character wearing the kirby cape and carries out its pickup. Update looks the
 * character up by tag each frame, while the pickup works with the pointer kept by Start, or with
 * the toucher when Start found none. A touch hides the star, switches its collider off and refills
 * the lights at once, but the object itself stays until RemoveAfterEffect has given the pickup
 * effect its time.
 */
#include "game/world/star.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/clone_map.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "game/common/calm_effects.h"
#include "game/common/character_state.h"
#include "game/common/named_slot.h"

namespace game {
namespace {

// An empty slot or an object without a particle system is passed over quietly, so callers need not
// check first.
void PlayParticles(engine::GameObject* object, bool play) {
    if (!object) return;
    auto* particles = object->GetComponent<engine::ParticleSystem>();
    if (!particles) return;
    if (play)
        particles->Play();
    else
        particles->Stop();
}

// A copy of an effect template at the character, riding along with it.
void AttachEffect(const ObjectRef& effect, engine::GameObject& character) {
    if (!effect) return;
    HideWhenCalm(
        &character.scene().Instantiate(*effect, character.transform().position(), &character));
}

}  // namespace

void Star::Start() {
    player = FindCharacter(scene());
    if (player && player->Wears(Cape::kirby)) PlayParticles(player->kirbyParticle.get(), true);
}

void Star::Update() {
    engine::GameObject* target = scene().FindWithTag("Player");
    auto* controller = target ? target->GetComponent<CharacterState>() : nullptr;
    if (!controller || !controller->Wears(Cape::kirby)) return;

    engine::Vec3 here = transform().position();
    engine::Vec3 offset = target->transform().position() - here;
    float gap = std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z);
    if (gap < attractDistance && !move) {
        move = true;
        // One line per star pulled in: a long soak shows the power at work.
        engine::LogInfo("power: kirby pulls a star in");
    }
    // Nothing here clears move again, so a star once pulled keeps chasing even if the gap grows
    // past attractDistance. Taking the cape off only pauses it, through the return above.
    if (!move) return;

    float stride = attractSpeed * scene().time().deltaTime;
    // The last step lands on the character instead of overshooting: at speed 6 a frame of 0.02 s
    // gives a stride of 0.12, so a gap of 0.1 is closed outright. A gap of zero ends here too,
    // which keeps zero out of the division below.
    if (gap <= stride || gap == 0)
        transform().SetPosition(target->transform().position());
    else
        transform().SetPosition(here + offset * (stride / gap));
}

void Star::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    auto* collider = GetComponent<engine::BoxCollider>();
    // The pickup switches the collider off; a touch reported after that does not count.
    if (collider && !collider->enabled) return;
    auto* toucher = other.gameObject().GetComponent<CharacterState>();
    if (!player) player = toucher;
    if (!player || !toucher) {
        engine::LogWarning("Star: touched by a \"Player\" object without a PlayerController");
        return;
    }
    engine::GameObject& character = player->gameObject();

    if (player->Wears(Cape::kirby)) PlayParticles(player->kirbyParticle.get(), false);
    if (player->Wears(Cape::link)) {
        AttachEffect(player->linkParticle, character);
        engine::LogInfo("power: link keeps the light");
    }
    int k = scene().random().Range(0, static_cast<int>(player->bowls.size()));
    if (player->myAudio) {
        player->myAudio->clip = player->bowls[static_cast<size_t>(k)];
        player->myAudio->Play();
    }
    AttachEffect(player->haloParticle, character);

    if (auto* sprite = GetComponent<engine::SpriteRenderer>()) sprite->enabled = false;
    // The star stays in the scene while its effect plays, so the collider must go off now: the
    // check at the top then turns away a second touch and the star counts once.
    if (collider) collider->SetEnabled(false);
    ShowSlot(glow, false, "Star", "glow");

    if (toucher->playerLight) toucher->playerLight->intensity = lightIntensity;
    if (toucher->dirLight) toucher->dirLight->intensity = worldLight;
    toucher->progress().EarnRunStars();

    if (engine::GameObject* effect = SlotObject(pickup, "Star", "pickup effect")) {
        effect->SetActive(true);
        HideWhenCalm(effect);
        PlayParticles(effect, true);
    }
    StartRoutine(RemoveAfterEffect());
}

engine::Routine Star::RemoveAfterEffect() {
    co_await engine::WaitSeconds{pickupEffectTime};
    scene().Remove(gameObject());
}

}  // namespace game
