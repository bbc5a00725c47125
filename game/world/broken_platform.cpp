/*
 * Crumbles a platform in timed steps. Start gives the animator the break animations of the first
 * worn cape; BreakPlatform launches the routine, which plays the sound, sets the "Break" flag,
 * turns the standing surface off and hands the object to RemovePlatform, with a wait before each
 * step after the sound.
 */
#include "game/world/broken_platform.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/render/animator.h"
#include "game/common/cape.h"
#include "game/common/character_state.h"
#include "game/world/terrain_generator.h"
#include "game/world/world_tuning.h"

namespace game {
namespace {

// The surface the character stands on: the first solid box (a template may add trigger
// areas beside it).
engine::BoxCollider* Surface(const engine::GameObject& object) {
    // Remembers the first trigger box as a fallback, returned only when no solid box exists;
    // without any box the result is null.
    engine::BoxCollider* first = nullptr;
    for (const auto& component : object.components()) {
        auto* box = dynamic_cast<engine::BoxCollider*>(component.get());
        if (!box) continue;
        if (!box->isTrigger) return box;
        if (!first) first = box;
    }
    return first;
}

}  // namespace

void BrokenPlatform::Start() {
    player = FindCharacter(scene());
    if (!player) return;
    int cape = FirstSet(player->capeWorn);
    // A negative index means no cape is worn; leaving here keeps the animator's present controller
    // and avoids indexing the array with it.
    if (cape < 0) return;
    const AnimationSetRef& set = animations[static_cast<size_t>(cape)];
    auto* animator = GetComponent<engine::Animator>();
    if (!set || !animator) {
        engine::LogWarning("BrokenPlatform: no break animation for the equipped cape");
        return;
    }
    animator->SetController(set);
}

void BrokenPlatform::BreakPlatform() {
    auto* current = FindCharacter(scene());
    if (current && current->isRecovering) return;
    StartRoutine(BreakPlat());
}

engine::Routine BrokenPlatform::BreakPlat() {
    if (auto* sound = GetComponent<engine::AudioSource>()) {
        if (player && player->myAudio) sound->volume = player->myAudio->volume;
        sound->Play();
    }
    co_await engine::WaitSeconds{tuning::kCrackDelay};
    if (auto* animator = GetComponent<engine::Animator>()) animator->SetBool("Break", true);
    co_await engine::WaitSeconds{tuning::kCollapseDelay};
    // Only the collider is switched off here, so the object itself stays through the last wait
    // before it is removed.
    if (auto* surface = Surface(gameObject())) surface->SetEnabled(false);
    co_await engine::WaitSeconds{tuning::kVanishDelay};
    RemovePlatform(gameObject());
}

}  // namespace game
