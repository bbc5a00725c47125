#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "game/common/cape.h"
#include "game/common/engine_types.h"
#include "game/common/partner.h"
#include "game/common/player_progress.h"

namespace engine {
class Scene;
}  // namespace engine

namespace game {

class ProgressStore;
class RunScreens;

// What the world, the shop and the menus read and change on the character: its score and
// stars, its capes, its effects and sounds, and the two things that end or rescue a run.
// The character's controller (game/player) holds these fields and runs them; the rest of
// the game sees only this floor, so nothing below the player has to include the player.
class CharacterState : public engine::Component {
  public:
    // The sideways and jump speeds start at the player's tuning (set by the controller).
    float speed = 0;
    float jumpSpeed = 0;
    bool isGrounded = false;
    int money = 0;
    int points = 0;
    int inGameStars = 0;
    bool tutorial = true;
    bool kennenTutorial = true;
    bool isIce = false;
    bool revived = false;
    int64_t maxScore = 0;

    // Per cape: the character's picture in it, whether it is worn and bought (the shop keeps
    // one worn), and its animations.
    PerCape<SpriteRef> capeLooks;
    PerCape<bool> capeWorn = OnlyNimbus();
    PerCape<bool> capeBought = OnlyNimbus();
    PerCape<AnimationSetRef> capeAnimators;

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
    // The run's screens and the kept progress, handed by the scene builder; a scene without
    // them (a test's small stage) runs the character alone.
    Partner<RunScreens> screens = nullptr;
    Partner<ProgressStore> store = nullptr;

    bool Wears(Cape cape) const { return capeWorn[cape]; }

    // The one way to change the stars, the capes and the language held above.
    PlayerProgress progress() {
        PlayerProgress::Holdings holdings;
        holdings.money = &money;
        holdings.runStars = &inGameStars;
        holdings.language = &idioma;
        holdings.bought = &capeBought;
        holdings.worn = &capeWorn;
        return PlayerProgress(holdings);
    }

    // The end of the run: the death screen, the banked stars, the save.
    virtual void Death() = 0;
    // The hollow rescue: lifts the character out of the Shadow.
    virtual engine::Routine HollowDead(int force) = 0;
    // The revival: the hollow rescue from wherever the character fell.
    virtual void StartHollow(int force) = 0;
    // Dresses the character in the cape it wears.
    virtual void LoadCape() = 0;
    // The panels before a run: the first one, the kennen cape's, and the fourth (the one
    // the menus show again).
    virtual void Tutorial() = 0;
    virtual void KennenTutorial() = 0;
    virtual void FourthTutorial() = 0;
};

// The scene's character, or nullptr when it has none (an object's own character is
// `GetComponent<CharacterState>()`).
CharacterState* FindCharacter(const engine::Scene& scene);

}  // namespace game
