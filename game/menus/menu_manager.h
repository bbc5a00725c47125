#pragma once

#include <array>
#include <vector>

#include "engine/core/field_table.h"
#include "engine/core/routine.h"
#include "game/common/engine_types.h"
#include "game/common/field_types.h"
#include "game/common/partner.h"

namespace game {

class AdMobScript;
class GenericSave;
class PlayerController;
class Shadow;
class ShopSprites;
class SpriteSelector;
class Traductions;

// Drives the screens around a run: start screen, run start, pause, the death screens and
// the way back. Holds every menu object of the scene.
class MenuManager : public engine::ComponentWithFields<MenuManager> {
  public:
    ObjectRef plat1, plat2;
    bool googleActive = false;
    bool hideGoogleScreen = false;
    LabelRef points;
    LabelRef musicPercent, sfxPercent;
    LabelRef maxScore;
    SliderRef musicSlider, sfxSlider;
    std::vector<ButtonRef> startMenu;
    std::vector<ButtonRef> optionsButtons;
    ButtonRef pause;
    ButtonRef tapToJump;
    ButtonRef backOptionsButton;
    ButtonRef x2Button;
    ButtonRef starsPay;
    ButtonRef close;
    ButtonRef log;
    ObjectRef google;
    ObjectRef tutoConfirm;
    ObjectRef changeLanguage;
    ObjectRef confirmMenu;
    ObjectRef adManager;
    ObjectRef exitMenu;
    ObjectRef starsShop;
    ObjectRef menuPause;
    ObjectRef shopSliderController;
    ObjectRef optionsMenu;
    ObjectRef deathMenu;
    ObjectRef finalDeathMenu;
    ObjectRef playMenu;
    ObjectRef shopMenu;
    ObjectRef shadow;
    ObjectRef audioManager;
    ObjectRef shopObj;
    ObjectRef title;
    ObjectRef titlesOptions;
    ObjectRef siguienteButton, anteriorButton;
    ImageRef blackFadeDeath;
    ImageRef blur;

    // Named slots, filled by the scene builder: children 2 and 3 of `menuPause`, hidden by
    // the revival reward and shown again when the run resumes.
    std::array<ObjectRef, 2> pauseRewardParts;

    // --- run flow ---------------------------------------------------------------
    void Play();
    void TapToJump();
    void Pause();
    void Resume();
    void PlayWithStars(int price);
    void Revive();
    void FinalDeathMenu();
    void GoToStart();
    void PlayAgain();
    void Close();
    void BackExitMenu();
    void Confirm();
    void BackConfirm();
    void LogIn();
    void LogOut();

    void Awake() override;
    void Update() override;
    void OnAppPause(bool paused) override;
    bool Dumped() const override { return true; }
    static constexpr auto Fields();

  private:
    engine::Routine PlayAction();
    engine::Routine FadeMusic();
    // The journey cape's start boost, in place of the ordinary first jump.
    engine::Routine JourneyJump();

    // The music plays from the main camera.
    engine::AudioSource* Music() const;
    Shadow* ShadowOf() const;
    // "PlayAgain" set by the last run: straight into the next one.
    void StartFromPreference();
    // Score, pause, the first-jump area and the stars: the run is ready for its first tap.
    void ShowRunControls();
    // Markers at the heights of the last and the best score.
    void PlaceScoreMarkers();
    // Writes the save file (when the scene has one).
    void Save();
    // The first of the presses that leave the run; false for any that follows before the
    // reload.
    bool BeginLeaving();

    bool running = false;
    bool runStarting = false;
    bool leaving = false;
    Partner<PlayerController> player = nullptr;
    Partner<ShopSprites> shop = nullptr;
    Partner<engine::Animator> myAnimator = nullptr;
    Partner<GenericSave> save = nullptr;
    Partner<AdMobScript> adScript = nullptr;
    Partner<SpriteSelector> spriteSel = nullptr;
    Partner<Traductions> trad = nullptr;
};

constexpr auto MenuManager::Fields() {
    using M = MenuManager;
    using engine::Figure, engine::Reference, engine::Saved, engine::Shown;
    return std::tuple{
        Saved("googleActive", &M::googleActive, "googleActive"),
        Saved("hideGoogleScreen", &M::hideGoogleScreen, "hideGoogleScreen"),
        Figure("musicSlider", [](const M& m) { return SliderValue(m.musicSlider); }),
        Figure("sfxSlider", [](const M& m) { return SliderValue(m.sfxSlider); }),
        Shown("running", &M::running),
        Shown("runStarting", &M::runStarting),
        Shown("leaving", &M::leaving),
        Reference("plat1", &M::plat1),
        Reference("plat2", &M::plat2),
        Reference("points", &M::points),
        Reference("musicPercent", &M::musicPercent),
        Reference("sfxPercent", &M::sfxPercent),
        Reference("maxScore", &M::maxScore),
        Reference("musicSlider", &M::musicSlider),
        Reference("sfxSlider", &M::sfxSlider),
        Reference("startMenu", &M::startMenu),
        Reference("optionsButtons", &M::optionsButtons),
        Reference("pause", &M::pause),
        Reference("tapToJump", &M::tapToJump),
        Reference("backOptionsButton", &M::backOptionsButton),
        Reference("x2Button", &M::x2Button),
        Reference("starsPay", &M::starsPay),
        Reference("close", &M::close),
        Reference("log", &M::log),
        Reference("google", &M::google),
        Reference("tutoConfirm", &M::tutoConfirm),
        Reference("changeLanguage", &M::changeLanguage),
        Reference("confirmMenu", &M::confirmMenu),
        Reference("adManager", &M::adManager),
        Reference("exitMenu", &M::exitMenu),
        Reference("starsShop", &M::starsShop),
        Reference("menuPause", &M::menuPause),
        Reference("shopSliderController", &M::shopSliderController),
        Reference("optionsMenu", &M::optionsMenu),
        Reference("deathMenu", &M::deathMenu),
        Reference("finalDeathMenu", &M::finalDeathMenu),
        Reference("playMenu", &M::playMenu),
        Reference("shopMenu", &M::shopMenu),
        Reference("shadow", &M::shadow),
        Reference("audioManager", &M::audioManager),
        Reference("shopObj", &M::shopObj),
        Reference("title", &M::title),
        Reference("titlesOptions", &M::titlesOptions),
        Reference("siguienteButton", &M::siguienteButton),
        Reference("anteriorButton", &M::anteriorButton),
        Reference("blackFadeDeath", &M::blackFadeDeath),
        Reference("blur", &M::blur),
    };
}

}  // namespace game
