#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/field_table.h"
#include "engine/core/routine.h"
#include "game/capes/cape_table.h"
#include "game/common/cape.h"
#include "game/common/character_state.h"
#include "game/common/engine_types.h"
#include "game/common/field_types.h"
#include "game/common/partner.h"
#include "game/common/player_progress.h"
#include "game/player/player_tuning.h"

namespace game {

class ProgressStore;
class RunScreens;
class Shadow;
class Traductions;

// The character: its movement, jumps, powers, tutorial and score, over the state the rest
// of the game reads (CharacterState: score, stars, capes, tutorial flags, language, lights,
// labels, sounds, templates). Fields keep the order in which the game has always listed
// them (the save file and the driver's dump follow it).
class PlayerController : public engine::ComponentWithFields<PlayerController, CharacterState> {
  public:
    PlayerController() {
        speed = tuning::kDeviceSidewaysSpeed;
        jumpSpeed = tuning::kJumpSpeed;
    }

    // --- operations -------------------------------------------------------------
    void Interaction();
    void Death() override;
    void LoadCape() override;
    void StartHollow(int force) override;
    void Tutorial() override;
    void SecondTutorial();
    void ThirdTutorial();
    void StartAfterTuto();
    void KennenTutorial() override;
    void KennenTutorial2();
    void FourthTutorial() override;
    void FifthTutorial();
    void SixthTutorial();
    void EndTutorial();
    // Every panel's skip: the tutorial on screen ends at once, as EndTutorial ends it, and a
    // run waiting behind its panels goes on to the first jump.
    void SkipTutorial();
    void ResetTutorial(bool reset);
    // The hollow rescue: lifts the character out of the Shadow. Started by the Shadow and
    // by StartHollow (the revival).
    engine::Routine HollowDead(int force) override;

    // --- engine hooks -----------------------------------------------------------
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    bool Dumped() const override { return true; }
    static constexpr auto Fields();

    // The sideways input the character reads: the tilt on a device, the axis otherwise.
    float SidewaysInput() const;
    // Threshold and ice kick of the sideways input for the current flavour.
    float InputThreshold() const;

  private:
    engine::Routine Inter();
    engine::Routine Jump();
    engine::Routine KennenJump();
    // The tutorial panels, each shown with its text and, after its wait, its continue
    // control.
    engine::Routine FirstTuto();
    engine::Routine SecondTuto();
    engine::Routine ThirdTuto();
    engine::Routine FourthTuto();
    engine::Routine FifthTuto();
    engine::Routine SixthTuto();
    engine::Routine KennenTuto();
    engine::Routine KennenTuto2();

    void MoveSideways();
    void KeepInColumn();
    void FindGround();
    void SlideOntoCorner();
    // Stands the character on a platform its foot ray found: grounded, carried along by a
    // moving one, breaking a brittle one, and icy when the surface has no friction.
    void StandOn(engine::GameObject& surface, bool detachOtherwise);
    void TapToJumpStep();
    bool TapStartsJump() const;
    void HeightScore();
    void UnlockHeightAchievements();
    void OrbCounter();
    void AnimationNumbers();
    void LightFade();
    void ShootingStars();
    void SignInByWish();
    void ChooseLanguageFromDevice();
    bool SignedIn() const;
    bool InEditor() const;
    // The run screen shown once the panels before a run are done with.
    void ShowRunScreen();
    // A panel's text on a desktop names the player's keys; on a device it is the table's.
    void WriteTutorialText(const ObjectRef& panel, std::string Traductions::*deviceText,
                           std::string Traductions::*keysText);
    float IceKick() const;
    void PlayOwnSound(const ClipRef& clip);
    void ShowLook(const SpriteRef& sprite, const AnimationSetRef& animations);
    // A copy of an effect template at the character, as its child; empty without a template.
    ObjectRef SpawnOnCharacter(const ObjectRef& effect);
    // A copy of an effect template under the character's feet, left behind.
    void SpawnUnderFeet(const ObjectRef& effect);

    // Holds the character where the Shadow caught it until the revival's rescue starts.
    void HoldStill();

    Partner<Traductions> trad = nullptr;
    float h = 0;
    int layerMask = 0;
    float t = 1;
    bool inertia = true;
    // Caught by the Shadow and not yet rescued: the body is held still.
    bool caught = false;
    Partner<Shadow> shadow = nullptr;
    Partner<engine::Rigidbody> rb = nullptr;
    Partner<engine::SpriteRenderer> spRenderer = nullptr;
    Partner<engine::Animator> myAnimator = nullptr;

    friend class PlayerControllerProbe;  // tests read the private timer and flags
};

// Every field once: what the dump shows, what `set` writes, what the save keeps under which
// key, and which references follow a template copy.
constexpr auto PlayerController::Fields() {
    using P = PlayerController;
    using engine::Asset, engine::AssetSlot, engine::Field, engine::Figure, engine::Reference,
        engine::Saved, engine::SavedSlot, engine::Shown;
    auto capes = std::tuple_cat(
        RowsByCape(
            [](Cape c) { return AssetSlot(CapeOf(c).lookField, &P::capeLooks, CapeSlot(c)); },
            kPlayerListing),
        RowsByCape(
            [](Cape c) {
                return SavedSlot(CapeOf(c).name, &P::capeWorn, CapeSlot(c), CapeOf(c).name);
            },
            kPlayerListing),
        RowsByCape(
            [](Cape c) {
                return SavedSlot(CapeOf(c).boughtField, &P::capeBought, CapeSlot(c),
                                 CapeOf(c).boughtSave);
            },
            kPlayerListing),
        RowsByCape([](Cape c) {
            return AssetSlot(CapeOf(c).animatorField, &P::capeAnimators, CapeSlot(c));
        }));
    return std::tuple_cat(
        std::tuple{
            Field("speed", &P::speed),
            Field("jumpSpeed", &P::jumpSpeed),
            Field("isGrounded", &P::isGrounded),
            Saved("money", &P::money, "money"),
            Field("points", &P::points),
            Field("inGameStars", &P::inGameStars),
            Saved("tutorial", &P::tutorial, "tutorial"),
            Saved("kennenTutorial", &P::kennenTutorial, "kennenTutorial"),
            Field("isIce", &P::isIce),
            Field("revived", &P::revived),
            Saved("maxScore", &P::maxScore, "maxScore"),
        },
        capes,
        std::tuple{
            Reference("dirLight", &P::dirLight),
            Reference("playerLight", &P::playerLight),
            Reference("pointsText", &P::pointsText),
            Reference("starsText", &P::starsText),
            Reference("deathPointsText", &P::deathPointsText),
            Reference("deathStarsText", &P::deathStarsText),
            Figure("dirLight.intensity", [](const P& p) { return IntensityOf(p.dirLight); }),
            Figure("playerLight.intensity", [](const P& p) { return IntensityOf(p.playerLight); }),
            Figure("pointsText", [](const P& p) { return TextOf(p.pointsText); }),
            Figure("starsText", [](const P& p) { return TextOf(p.starsText); }),
            Figure("deathPointsText", [](const P& p) { return TextOf(p.deathPointsText); }),
            Figure("deathStarsText", [](const P& p) { return TextOf(p.deathStarsText); }),
            Reference("hollowParticle", &P::hollowParticle),
            Reference("journeyParticle", &P::journeyParticle),
            Reference("kennenStar", &P::kennenStar),
            Reference("kennenParticle", &P::kennenParticle),
            Reference("journeyFloor", &P::journeyFloor),
            Reference("journeyExit", &P::journeyExit),
            Reference("kennenCounterObject", &P::kennenCounterObject),
            Reference("scoreLine", &P::scoreLine),
            Reference("kirbyParticle", &P::kirbyParticle),
            Reference("linkParticle", &P::linkParticle),
            Reference("haloParticle", &P::haloParticle),
            Asset("kennenCounter", &P::kennenCounter),
            Reference("firstTutorialCanvas", &P::firstTutorialCanvas),
            Reference("secondTutorialCanvas", &P::secondTutorialCanvas),
            Reference("thirdTutorialCanvas", &P::thirdTutorialCanvas),
            Reference("fourthTutorialCanvas", &P::fourthTutorialCanvas),
            Reference("fifthTutorialCanvas", &P::fifthTutorialCanvas),
            Reference("sixthTutorialCanvas", &P::sixthTutorialCanvas),
            Reference("kennenTuto1", &P::kennenTuto1),
            Reference("kennenTuto2", &P::kennenTuto2),
            Reference("kennenOrbTuto", &P::kennenOrbTuto),
            Field("inMenu", &P::inMenu),
            Reference("myAudio", &P::myAudio),
            Reference("playerAudio", &P::playerAudio),
            Asset("kennenBoostAudio", &P::kennenBoostAudio),
            Asset("jumpAudio", &P::jumpAudio),
            Asset("journeyAudio1", &P::journeyAudio1),
            Asset("journeyAudio2", &P::journeyAudio2),
            Asset("parryAudio", &P::parryAudio),
            Asset("hollowAudio", &P::hollowAudio),
            Asset("thunderTouchSound", &P::thunderTouchSound),
            Asset("bowls", &P::bowls),
            Field("kennenBoostCount", &P::kennenBoostCount),
            Field("isRecovering", &P::isRecovering),
            Saved("lastScore", &P::lastScore, "lastScore"),
            Reference("shootingStar", &P::shootingStar),
            Saved("idioma", &P::idioma, "idioma"),
            Shown("h", &P::h),
            Shown("t", &P::t),
            Field("inertia", &P::inertia),
            Field("layerMask", &P::layerMask),
            Shown("caught", &P::caught),
        });
}

}  // namespace game
