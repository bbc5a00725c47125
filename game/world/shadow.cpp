/*
 * Raises the Shadow each frame and ends the run when it reaches the character. Update moves it
 * first, then tests for a catch by height, and otherwise sets the speed for the next frame from
 * the gap and lets Rumble throb. Trigger contacts remove what the Shadow swallows and are a second
 * way to a catch; the dead flag keeps the two ways from catching twice.
 */
#include "game/world/shadow.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/ui/image.h"
#include "game/common/character_state.h"
#include "game/world/star.h"
#include "game/world/terrain_generator.h"

namespace game {
void Shadow::Start() {
    player = FindCharacter(scene());
    if (!player) engine::LogWarning("Shadow: no PlayerController in the scene");
    dead = false;
    if (blackFade) blackFade->gameObject().SetActive(false);
    hollowLimit = false;
}

void Shadow::Update() {
    float rise = shadowSpeed * scene().time().deltaTime;
    if (player && player->inMenu) {
        const float highest = player->transform().position().y - menuGap;
        // The inner max stops the clamp from pulling the Shadow down: with the limit at 10, a
        // Shadow at 9.5 rises at most 0.5, and one at 11 stays put.
        rise = std::min(rise, std::max(0.0f, highest - transform().position().y));
    }
    transform().Translate({0, rise, 0});
    if (!player || player->inMenu || dead) return;
    if (Below(*player)) {
        Catch(*player);
        return;
    }
    float gap = engine::PlanarDistance(transform().position(), player->transform().position());
    if (gap > farDistance)
        shadowSpeed = farSpeed;
    else
        shadowSpeed = player->points > highScore ? nearSpeedHigh : nearSpeed;
    Rumble(gap);
}

void Shadow::Rumble(float gap) {
    // The wait counts scaled time, so a paused game does not throb.
    rumbleWait = std::max(0.0f, rumbleWait - scene().time().deltaTime);
    // Ruling out a hearing range of zero or less here also protects the division below.
    if (gap >= rumbleHearing || rumbleWait > 0 || rumbleHearing <= 0) return;
    engine::AudioSource* own = GetComponent<engine::AudioSource>();
    if (!own || !own->clip) return;
    const float near = std::clamp(1 - gap / rumbleHearing, 0.0f, 1.0f);
    // At a quarter of the hearing range near is 0.75, so loudness and wait both lie three quarters
    // of the way to their closest values.
    rumbleLoudness = engine::Lerp(rumbleQuietest, 1.0f, near);
    rumbleWait = engine::Lerp(rumbleSlowest, rumbleFastest, near);
    own->PlayOneShot(*own->clip, rumbleLoudness);
}

void Shadow::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& entered = other.gameObject();
    if (entered.CompareTag("Terrain")) RemovePlatform(entered);
    if (entered.GetComponent<Star>()) scene().Remove(entered);
    if (entered.CompareTag("Mountain")) {
        if (engine::GameObject* scenery = entered.transform().parent())
            scene().Remove(*scenery);
        else
            engine::LogWarning("Shadow: a \"Mountain\" collider without a scenery parent");
    }
    if (entered.CompareTag("Thunder")) scene().Remove(entered);
    if (entered.CompareTag("Player") && !dead) {
        // Start may have found no character, so the one that touched the Shadow is taken instead.
        if (!player) player = entered.GetComponent<CharacterState>();
        if (player) Catch(*player);
    }
}

void Shadow::Catch(CharacterState& caught) {
    if (!caught.Wears(Cape::hollow) || hollowLimit) {
        dead = true;
        StartRoutine(Fade());
        caught.Death();
    } else {
        shadowSpeed = 0;
        // Setting dead makes Update return before it can work out a new speed, so the zero above
        // holds while the flag stays set.
        dead = true;
        hollowLimit = true;
        engine::LogInfo("power: hollow rescue");
        caught.StartRoutine(caught.HollowDead(tuning::kRescueForce));
    }
}

// Adds the box's offset and half its height to the Shadow's y: at y 2, offset 1 and height 6 the
// edge is at 6. Without a box the Shadow's own y counts.
bool Shadow::Below(const CharacterState& character) const {
    float top = transform().position().y;
    if (const auto* mouth = GetComponent<engine::BoxCollider>())
        top += mouth->offset.y + mouth->size.y / 2;
    return character.transform().position().y < top;
}

engine::Routine Shadow::Fade() {
    if (!blackFade) co_return;
    blackFade->gameObject().SetActive(true);
    engine::Color color = blackFade->color;
    // The image is tested again after every frame's wait, since it may be gone by then.
    while (blackFade && color.a < 1) {
        color.a += tuning::kShadowFadeStep;
        blackFade->color = color;
        co_await engine::NextFrame{};
    }
}

}  // namespace game
