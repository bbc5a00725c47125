#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "game/common/engine_types.h"

namespace game {

class GenericSave;
class MenuManager;
class Shadow;
class Traductions;

// The character, and the hub of the player's and the run's state: score, stars, capes,
// tutorial flags, language, lights, labels, sounds, templates. Other components read and
// write these fields directly. Fields keep the order in which the game has always listed
// them (the save file and the driver's dump follow it).
class PlayerController : public engine::ComponentOf<PlayerController> {
  public:
    float speed = 12;
    float jumpSpeed = 12;
    bool isGrounded = false;
    int money = 0;
    int points = 0;
    int inGameStars = 0;
    bool tutorial = true;
    bool kennenTutorial = true;
    bool isIce = false;
    bool revived = false;
    int64_t maxScore = 0;

    SpriteRef nimbusCape, journeyCape, linkCape, hollowCape, kirbyCape, kennenCape;
    bool nimbus = true, journey = false, link = false, hollow = false, kirby = false,
         kennen = false;
    bool nimbusBought = true, journeyBought = false, linkBought = false, hollowBought = false,
         kirbyBought = false, kennenBought = false;
    AnimationSetRef nimbusAnimator, journeyAnimator, kirbyAnimator, linkAnimator, kennenAnimator,
        hollowAnimator;

    LightRef dirLight;
    LightRef playerLight;
    LabelRef pointsText;
    LabelRef starsText;
    LabelRef deathPointsText;
    LabelRef deathStarsText;
    ObjectRef hollowParticle;
    ObjectRef journeyParticle;
    ObjectRef kennenStar;
    ObjectRef kennenParticle;
    ObjectRef journeyFloor;
    ObjectRef journeyExit;
    ObjectRef kennenCounterObject;
    ObjectRef scoreLine;
    ObjectRef kirbyParticle;
    ObjectRef linkParticle, haloParticle;
    std::array<SpriteRef, 4> kennenCounter;
    ObjectRef firstTutorialCanvas, secondTutorialCanvas, thirdTutorialCanvas, fourthTutorialCanvas,
        fifthTutorialCanvas, sixthTutorialCanvas;
    ObjectRef kennenTuto1, kennenTuto2, kennenOrbTuto;

    bool inMenu = false;
    AudioSourceRef myAudio;
    AudioSourceRef playerAudio;
    ClipRef kennenBoostAudio, jumpAudio, journeyAudio1, journeyAudio2, parryAudio, hollowAudio,
        thunderTouchSound;
    std::array<ClipRef, 3> bowls;
    int kennenBoostCount = 0;
    bool isRecovering = false;
    float lastScore = 0;
    ObjectRef shootingStar;
    std::string idioma;

    // --- operations -------------------------------------------------------------
    void Interaction();
    void Death();
    void LoadCape();
    void StartHollow(int force);
    void Tutorial();
    void EndTutorial();
    void ResetTutorial(bool reset);
    // The hollow rescue: lifts the character out of the Shadow. Started by the Shadow and
    // by StartHollow (the revival).
    engine::Routine HollowDead(int force);

    // --- engine hooks -----------------------------------------------------------
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void Reflect(engine::FieldVisitor& visitor) override;
    bool Dumped() const override { return true; }
    void RemapRefs(const engine::CloneMap& map) override;

    // The sideways input the character reads: the tilt on a device, the axis otherwise.
    float SidewaysInput() const;
    // Threshold and ice kick of the sideways input for the current flavour.
    float InputThreshold() const;

  private:
    engine::Routine Inter();
    engine::Routine Jump();
    engine::Routine KennenJump();

    void MoveSideways();
    void FindGround();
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
    float IceKick() const;
    void PlayOwnSound(const ClipRef& clip);
    void ShowLook(const SpriteRef& sprite, const AnimationSetRef& animations);
    // A copy of an effect template at the character, as its child; empty without a template.
    ObjectRef SpawnOnCharacter(const ObjectRef& effect);
    // A copy of an effect template under the character's feet, left behind.
    void SpawnUnderFeet(const ObjectRef& effect);

    // Holds the character where the Shadow caught it until the revival's rescue starts.
    void HoldStill();

    Traductions* trad = nullptr;
    float h = 0;
    int layerMask = 0;
    float t = 1;
    bool inertia = true;
    // Caught by the Shadow and not yet rescued: the body is held still.
    bool caught = false;
    Shadow* shadow = nullptr;
    MenuManager* menu = nullptr;
    GenericSave* save = nullptr;
    engine::Rigidbody* rb = nullptr;
    engine::SpriteRenderer* spRenderer = nullptr;
    engine::Animator* myAnimator = nullptr;

    friend class PlayerControllerProbe;  // tests read the private timer and flags
};

}  // namespace game
