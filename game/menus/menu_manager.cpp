/*
 * Moves the game between the start screen, a run, the pause panel and the death screens by showing
 * and hiding panels, freezing time and changing the music. Awake finds the character and holds it
 * in its menu state until TapToJump starts the climb, at once or through the JourneyJump routine.
 * From then on player->inMenu tells Update and OnAppPause whether a run is under way. Pause and
 * Resume form a pair that shares pausedPanel, while the death screens lead either to Revive or to
 * FinalDeathMenu.
 */
#include "game/menus/menu_manager.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/platform.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "game/common/character_state.h"
#include "game/common/comfort_tuning.h"
#include "game/common/named_slot.h"
#include "game/localisation/traductions.h"
#include "game/menus/menu_tuning.h"
#include "game/persistence/generic_save.h"
#include "game/player/player_tuning.h"
#include "game/services/games_service.h"
#include "game/services/local_ads.h"
#include "game/world/shadow.h"
#include "game/world/terrain_generator.h"
#include "game/world/world_tuning.h"

namespace game {
namespace {

// The source holds one clip at a time, so a new sound takes the place of the last: the journey
// launch replaces the charging sound this way.
void PlayOn(const AudioSourceRef& source, const ClipRef& clip) {
    if (!source) return;
    source->clip = clip;
    source->Play();
}

float RunSpeed(engine::Scene& scene) {
    return scene.System<engine::Platform>().isEditor() ? tuning::kEditorSidewaysSpeed
                                                       : tuning::kDeviceSidewaysSpeed;
}

}  // namespace

void MenuManager::Awake() {
    // The shop, save, advertising, sprite and text components join these look-ups as they
    // become part of the scene; the climb itself needs only the character.
    player = FindCharacter(scene());
    save = GetComponent<GenericSave>();
    trad = scene().FindObjectOfType<Traductions>();
    if (player)
        myAnimator = player->GetComponent<engine::Animator>();
    else
        engine::LogError("MenuManager: no PlayerController in the scene; the menus do nothing");
    if (player) player->inMenu = true;
    scene().time().timeScale = 1;
    // Comes last because it may go straight into another run, which needs the partners found,
    // inMenu set and time running.
    StartFromPreference();
}

engine::AudioSource* MenuManager::Music() const {
    engine::Camera* camera = engine::Camera::main(scene());
    return camera ? camera->GetComponent<engine::AudioSource>() : nullptr;
}

Shadow* MenuManager::ShadowOf() const {
    return shadow ? shadow->GetComponent<Shadow>() : nullptr;
}

// The start of the climb. The sideways speed is set for both kinds of start, so during a journey
// charge it is already in place while inMenu is still true.
void MenuManager::TapToJump() {
    if (!player) return;
    SetShown(tapToJump, false);
    if (player->Wears(Cape::journey)) {
        StartRoutine(JourneyJump());
    } else {
        // The jump is added to the vertical speed the body already has, and the sideways part is
        // kept: from rest the body leaves at exactly jumpSpeed.
        if (auto* body = player->GetComponent<engine::Rigidbody>()) {
            const engine::Vec2 v = body->velocity();
            body->SetVelocity({v.x, v.y + player->jumpSpeed});
        }
        if (Shadow* darkness = ShadowOf()) darkness->shadowSpeed = tuning::kFirstShadowSpeed;
        player->inMenu = false;
        PlayOn(player->playerAudio, player->jumpAudio);
    }
    player->speed = RunSpeed(scene());
    // The aura's object is switched on but its particles are stopped, in that order, so a system
    // that plays on activation does not go on emitting.
    if (player->Wears(Cape::kirby) && player->kirbyParticle) {
        player->kirbyParticle->SetActive(true);
        if (auto* aura = player->kirbyParticle->GetComponent<engine::ParticleSystem>())
            aura->Stop();
    }
}

// Runs in three stages: charge, launch and flight. inMenu stays true through the charge, so
// leaving the app then does not open the pause panel; it turns false just before the impulse.
engine::Routine MenuManager::JourneyJump() {
    engine::LogInfo("power: journey launch");
    engine::Ref<TerrainGenerator> generator = scene().FindObjectOfType<TerrainGenerator>();
    // The column is built far ahead while the boost charges, so the launch never outruns it.
    if (generator) generator->distance = tuning::kJourneyLookAhead;
    if (myAnimator) myAnimator->SetBool("BoostJourney", true);
    PlayOn(player->playerAudio, player->journeyAudio1);
    co_await engine::WaitSeconds{tuning::kJourneyChargeSeconds};

    if (generator) generator->distance = tuning::kLookAheadAfterJourney;
    PlayOn(player->playerAudio, player->journeyAudio2);
    player->inMenu = false;
    if (auto* body = player->GetComponent<engine::Rigidbody>())
        body->AddImpulse({0, tuning::kJourneyImpulse});
    scene().System<engine::Input>().Rumble(tuning::kJourneyRumble);
    engine::Transform& character = player->transform();
    if (player->journeyExit)
        scene()
            .Instantiate(*player->journeyExit, character.position() + engine::Vec3{0, -0.5f, 0})
            .transform()
            .localRotation = 0;
    // Stays empty when the character has no journeyParticle, and the removal after the flight is
    // then skipped.
    ObjectRef trail;
    if (player->journeyParticle) {
        engine::GameObject& copy = scene().Instantiate(*player->journeyParticle,
                                                       character.position(), &player->gameObject());
        copy.transform().localRotation = 0;
        trail = &copy;
    }
    co_await engine::WaitSeconds{tuning::kJourneyFlightSeconds};

    if (myAnimator) myAnimator->SetBool("BoostJourney", false);
    if (trail) scene().Remove(*trail);
    if (auto* look = player->GetComponent<engine::SpriteRenderer>())
        look->sprite = player->capeLooks[Cape::journey];
    if (myAnimator) myAnimator->SetController(player->capeAnimators[Cape::journey]);
    co_await engine::NextFrame{};
}

// Gives the first active panel in the listed order, or null when none is on screen. A panel that
// Pause has hidden is no longer found here, which is why pausedPanel remembers it.
engine::GameObject* MenuManager::PanelBeforeRun() const {
    if (!player) return nullptr;
    for (const ObjectRef* panel :
         {&player->firstTutorialCanvas, &player->secondTutorialCanvas, &player->thirdTutorialCanvas,
          &player->kennenTuto1, &player->kennenTuto2})
        if (*panel && (*panel)->activeSelf()) return panel->get();
    return nullptr;
}

void MenuManager::Pause() {
    if (engine::GameObject* panel = PanelBeforeRun()) {
        pausedPanel = panel;
        panel->SetActive(false);
    }
    SetShown(pause, false);
    SetShown(menuPause, true);
    // Lowers the music to the paused level but never raises it: with a level of 0.3, a volume of
    // 0.8 drops to 0.3 and one of 0.1 stays.
    if (engine::AudioSource* music = Music())
        if (music->volume >= tuning::kPausedMusicVolume) music->volume = tuning::kPausedMusicVolume;
    scene().time().timeScale = 0;
}

void MenuManager::Resume() {
    // Back to a tutorial panel: the run's pause button is not there yet.
    if (pausedPanel) {
        pausedPanel->SetActive(true);
        // Must be emptied, or the next Resume, from a pause during the run, would bring the
        // tutorial panel back instead of the pause button.
        pausedPanel = {};
    } else {
        SetShown(pause, true);
    }
    SetShown(menuPause, false);
    // The revival reward hides these two; coming back from the pause panel shows them again.
    for (const ObjectRef& part : pauseRewardParts)
        ShowSlot(part, true, "MenuManager", "reward part of the pause panel");
    // The slider still holds the player's own volume, so it undoes the lowering done by Pause.
    // Without a slider the music stays at the lowered level.
    if (engine::AudioSource* music = Music(); music && musicSlider)
        music->volume = musicSlider->value;
    scene().time().timeScale = 1;
}

// Revives only once Spend has accepted the price; a refusal leaves the death screen as it is.
void MenuManager::PlayWithStars(int price) {
    if (!player) return;
    if (price < 0) {
        engine::LogWarning("MenuManager: a revival price below 0 is no price; nothing happens");
        return;
    }
    if (!player->progress().Spend(price)) return;
    Revive();
}

void MenuManager::Revive() {
    if (blackFadeDeath) {
        // Back to fully transparent before hiding, so the black does not cover the screen when the
        // image is next shown.
        blackFadeDeath->color = {0, 0, 0, 0};
        SetShown(blackFadeDeath, false);
    }
    SetShown(deathMenu, false);
    SetShown(playMenu, true);
    if (player) {
        player->speed = RunSpeed(scene());
        player->jumpSpeed = tuning::kJumpSpeed;
        player->StartHollow(tuning::kRescueForce);
        player->revived = true;
    }
    SetShown(pause, true);
}

void MenuManager::FinalDeathMenu() {
    SetShown(playMenu, false);
    if (Shadow* darkness = ShadowOf())
        ShowSlot(darkness->glow, false, "MenuManager", "Shadow glow");
    StartRoutine(FadeMusic());
    if (player && player->tutorial) player->FourthTutorial();
    SetShown(deathMenu, false);
    SetShown(finalDeathMenu, true);
    // Doubling nothing is no offer: a run without stars is not asked to watch for it.
    if (x2Button && player) x2Button->gameObject().SetActive(player->inGameStars > 0);
}

// The shadow's own sound is cut at once, while the music sinks by a fixed step each frame: from
// 0.5 with a step of 0.01 it takes about 50 frames. The source is tested again on every pass
// because the routine outlives the frame it started in.
engine::Routine MenuManager::FadeMusic() {
    engine::Ref<engine::AudioSource> music = Music();
    if (shadow)
        if (auto* rumble = shadow->GetComponent<engine::AudioSource>()) rumble->volume = 0;
    while (music && music->volume > 0) {
        // Held at 0 rather than below, where a slider would never reach it again.
        music->volume = std::max(0.0f, music->volume - tuning::kMusicFadeStep);
        co_await engine::NextFrame{};
    }
    co_await engine::NextFrame{};
}

void MenuManager::BackExitMenu() {
    SetShown(exitMenu, false);
    SetShown(blur, false);
}

void MenuManager::Confirm() {
    SetShown(confirmMenu, true);
}

void MenuManager::BackConfirm() {
    SetShown(confirmMenu, false);
}

// The Back key goes to one taker only, in order: the games service's view, an advertisement, then
// the menus.
void MenuManager::Update() {
    if (optionsMenu && optionsMenu->activeSelf()) RefreshOptions();
    if (!player || !scene().System<engine::Input>().backPressed()) return;
    // The games service's view on screen takes the Back key for itself.
    if (scene().System<GamesService>().CloseView()) return;
    // So does an advertisement on screen, which the key closes early, as a phone's would.
    if (scene().System<LocalAds>().CloseShown()) return;
    // The exit menu is offered only on a plain start screen. pausedPanel covers a second Back
    // while a tutorial waits behind the pause panel: the tutorial is hidden by then, and without
    // this test the exit menu would open over the pause.
    if (player->inMenu && !PanelBeforeRun() && !pausedPanel)
        SetShown(exitMenu, true);
    else
        Pause();
}

// Acts only on leaving the app. Coming back does not restart the run; the player does that from
// the pause panel.
void MenuManager::OnAppPause(bool paused) {
    if (paused && player && !player->inMenu) Pause();
}

}  // namespace game
