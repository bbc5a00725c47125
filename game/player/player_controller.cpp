/*
 * Readies the character for a run and gives its other methods their sideways input and sounds.
 * Start finds the partners, loads the save, and only then settles language and sign-in, since both
 * depend on what was loaded. During the run, InEditor decides between axis and tilt, and the
 * threshold and ice kick are picked by the same test so that they fit the input's scale.
 */
#include "game/player/player_controller.h"

#include "engine/audio/audio_source.h"
#include "engine/core/clone_map.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/platform.h"
#include "engine/render/animator.h"
#include "engine/render/light.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/label.h"
#include "game/localisation/languages.h"
#include "game/localisation/traductions.h"
#include "game/player/player_tuning.h"
#include "game/player/progress_store.h"
#include "game/player/run_screens.h"
#include "game/services/games_service.h"
#include "game/world/shadow.h"

namespace game {
void PlayerController::Start() {
    trad = scene().FindObjectOfType<Traductions>();
    rb = GetComponent<engine::Rigidbody>();
    spRenderer = GetComponent<engine::SpriteRenderer>();
    myAnimator = GetComponent<engine::Animator>();
    shadow = scene().FindObjectOfType<Shadow>();
    if (!rb) engine::LogError("PlayerController: the character has no Rigidbody; it cannot move");
    if (!spRenderer) engine::LogWarning("PlayerController: the character has no SpriteRenderer");
    if (!myAnimator) engine::LogWarning("PlayerController: the character has no Animator");

    // The foot rays and corner probes of the movement code use this mask, so they pass through
    // anything on these two layers.
    layerMask = scene().LayerMaskExcept({"Player", "BG"});
    progress().StartRun();
    t = 1;

    // A scene without a save (a test's small stage) keeps its scene values.
    if (store) store->LoadData();
    // Asked only after the load: a language from the save wins, and the device's is taken when
    // none is set.
    if (idioma.empty()) ChooseLanguageFromDevice();
    SignInByWish();
}

void PlayerController::ChooseLanguageFromDevice() {
    const Language& language =
        LanguageForDevice(scene().System<engine::Platform>().deviceLanguage());
    progress().SetLanguage(std::string(language.code));
    if (trad) trad->Apply(language);
}

CharacterState* FindCharacter(const engine::Scene& scene) {
    return scene.FindObjectOfType<PlayerController>();
}

void PlayerController::SignInByWish() {
    if (!screens || SignedIn()) return;
    // The wish as the save file had it; without a save, the screens' own flag.
    if (store ? store->SignInWish() : screens->SignInWish())
        screens->LogIn();
    else
        screens->LogOut();
}

bool PlayerController::SignedIn() const {
    return scene().System<GamesService>().IsAuthenticated();
}

bool PlayerController::InEditor() const {
    return scene().System<engine::Platform>().isEditor();
}

float PlayerController::SidewaysInput() const {
    const auto& input = scene().System<engine::Input>();
    return InEditor() ? input.horizontalAxis() : input.acceleration().x;
}

float PlayerController::InputThreshold() const {
    return InEditor() ? tuning::kEditorTiltThreshold : tuning::kDeviceTiltThreshold;
}

float PlayerController::IceKick() const {
    return InEditor() ? tuning::kEditorIceKick : tuning::kDeviceIceKick;
}

void PlayerController::PlayOwnSound(const ClipRef& clip) {
    // One source serves every sound sent here, so a new sound takes over the clip of the last one.
    if (!playerAudio) return;
    playerAudio->clip = clip;
    playerAudio->Play();
}

void PlayerController::Interaction() {
    StartRoutine(Inter());
}

engine::Routine PlayerController::Inter() {
    if (myAnimator) myAnimator->SetBool("Interaction", true);
    // The flag has to outlast this step for the animator to see it; raised and cleared without a
    // wait, it could pass unnoticed.
    co_await engine::WaitSeconds{0.01f};
    if (myAnimator) myAnimator->SetBool("Interaction", false);
    co_await engine::NextFrame{};
}

}  // namespace game
