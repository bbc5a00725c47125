/*
 * Builds the objects behind jump and death feedback and wires them into two components,
 * JumpFeedback and DeathSwallow. The jump half can be built without a camera or a menu; the death
 * half takes its fade and both death screens from the MenuManager, so those have to be in place
 * first. Sounds, dust, text and cover pictures are made up front and handed over by reference,
 * leaving the components to decide when they play or show.
 */
#include "game/scene/feedback_builder.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/render/particle_system.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_element.h"
#include "engine/ui/world_text.h"
#include "game/menus/menu_manager.h"
#include "game/player/feedback_jump.h"
#include "game/player/feedback_shake.h"
#include "game/player/feedback_swallow.h"
#include "game/player/feedback_tuning.h"
#include "game/scene/scene_assets.h"
#include "game/scene/scene_parts.h"
#include "game/scene/ui_kit.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Scene;

// Makes one reusable dust puff. A rate of 0 and playOnAwake off keep it quiet until it is played,
// and then the dust comes from the burst count alone. The particle cap is twice a landing's count,
// so a second landing's dust fits while the first is still fading.
engine::ParticleSystem& LandingDust(Scene& scene) {
    GameObject& puff = scene.Create("Landing Dust");
    auto& dust = Emitter(puff,
                         {.drawing = "dust",
                          .rate = 0,
                          .lifetime = tuning::kDustLifetime,
                          .shape = {0.5f, 0.04f},
                          .directionMin = 10,
                          .directionMax = 170,
                          .speedMin = 0.4f,
                          .speedMax = 1.1f,
                          .startSize = 0.26f,
                          .endSize = 0.08f,
                          .startColor = {0.92f, 0.93f, 1, 0.75f},
                          .endColor = {0.92f, 0.93f, 1, 0},
                          .additive = false,
                          .playOnAwake = false,
                          .maxParticles = tuning::kDustPerLanding * 2},
                         layer::kEffect);
    dust.burstCount = tuning::kDustPerLanding;
    dust.loop = false;
    dust.duration = tuning::kDustLifetime;
    dust.gravity = {0, -1.5f};
    // Its own seeded random source keeps the scatter independent of other random draws in the
    // game.
    dust.UseOwnRandom(tuning::kDustSeed);
    return dust;
}

// Returns the text component, not the object; the object starts inactive, so the word stays hidden
// until it is activated.
engine::WorldText& PerfectPop(Scene& scene) {
    GameObject& pop = scene.Create("Perfect Pop");
    auto& text = pop.AddComponent<engine::WorldText>();
    text.text = "Perfect!";
    text.fontSize = 52;
    text.bold = true;
    text.color = {1, 0.9f, 0.55f, 1};
    text.boxSize = {600, 90};
    pop.SetActive(false);
    return text;
}

void BuildJumpFeedback(Scene& scene, SceneParts& parts) {
    // The shake is the only part that needs the camera; without one the sound, dust and pop are
    // still built.
    if (parts.camera) parts.camera->AddComponent<CameraShake>();
    GameObject& object = scene.Create("Jump Feedback");
    auto& feedback = object.AddComponent<JumpFeedback>();
    feedback.voice = &object.AddComponent<engine::AudioSource>();
    feedback.landAudio = Clip(scene, "landing");
    // Indices start at 0 but clip names at 1: step 0 loads "perfect_chain_1". Raising kChainSounds
    // needs a matching clip and room in chainAudio.
    for (int step = 0; step < tuning::kChainSounds; ++step)
        feedback.chainAudio[static_cast<size_t>(step)] =
            Clip(scene, "perfect_chain_" + std::to_string(step + 1));
    feedback.dust = &LandingDust(scene);
    feedback.pop = &PerfectPop(scene);
}

void BuildSwallow(Scene& scene, SceneParts& parts) {
    MenuManager* menu = parts.menuManager;
    // Leaving before anything is created means no DeathSwallow exists with its screens unset.
    if (!menu) return;
    GameObject& object = scene.Create("Death Swallow");
    auto& swallow = object.AddComponent<DeathSwallow>();
    swallow.voice = &object.AddComponent<engine::AudioSource>();
    swallow.deathAudio = Clip(scene, "death");
    swallow.blackFade = menu->blackFadeDeath;

    GameObject& cover = ui::Screen(scene, "Swallow", false, tuning::kSwallowSortOrder);
    const float width = tuning::kSwallowRimWidth;
    // Positions count downwards from the anchor, so half the rim's height below the bottom edge
    // puts its top exactly on that edge: the rim starts just out of view.
    const float rimHeight = tuning::kSwallowRimHeight;
    // Pictures only: the death screen under the cover answers the pointer as usual.
    auto& rim = ui::Picture(scene, "SwallowRim", cover,
                            {ui::kBottom, {0, rimHeight / 2}, {width, rimHeight}}, "shadow");
    // Centred on the bottom edge, the body reaches 2000 above it, more than the 1920 reference
    // height. Created after the rim, it draws over it where they overlap.
    auto& body = ui::Picture(scene, "SwallowBody", cover, {ui::kBottom, {}, {width, 4000}}, "",
                             {0, 0, 0, 1});
    for (engine::Image* part : {&rim, &body})
        part->GetComponent<engine::UiElement>()->raycastTarget = false;
    swallow.cover = &cover;
    swallow.rim = &rim;
    swallow.body = &body;
    // The menu's fields are read here, so both death screens must be built by now.
    swallow.held[0] = menu->deathMenu;
    swallow.held[1] = menu->finalDeathMenu;
}

}  // namespace

void BuildFeedback(Scene& scene, SceneParts& parts) {
    BuildJumpFeedback(scene, parts);
    BuildSwallow(scene, parts);
}

}  // namespace game
