#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/field_table.h"
#include "engine/core/routine.h"
#include "game/common/engine_types.h"
#include "game/common/field_types.h"
#include "game/common/partner.h"
#include "game/persistence/saved_part.h"
#include "game/player/run_screens.h"

namespace engine {
class Carousel;
}

namespace game {

class AdMobScript;
class CapeWorld;
class BannerAds;
class GenericSave;
class CharacterState;
class Shadow;
class ShopSprites;
class Traductions;

// Drives the screens around a run: start screen, run start, pause, the death screens and
// the way back. Holds every menu object of the scene, and keeps the sign-in choice and the
// volumes in the save file.
class MenuManager : public engine::ComponentWithFields<MenuManager>,
                    public RunScreens,
                    public SavedPart {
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
    void LogIn() override;
    void LogOut() override;

    // --- what the character asks of the screens ------------------------------------
    bool DeathScreenShown() const override;
    void HidePlayScreen() override;
    void ShowDeathScreen(bool revivalAffordable) override;
    void ShowFinalDeathScreen() override { FinalDeathMenu(); }
    ObjectRef FinalDeathScreen() const override { return finalDeathMenu; }
    void ShowRunCounters() override;
    void SetDoubleStarsEnabled(bool interactable) override;
    void ShowTutorialConfirm() override;
    bool SignInWish() const override { return googleActive; }

    // --- the shops above the start screen ---------------------------------------
    void Shop();
    void BackShop();
    void MoneyShop();
    void BackStars();
    // --- options screen -----------------------------------------------------------
    void Options();
    void BackOptions();
    void MoveMenuOptions(int pos);
    void MoveOptionsTitles(int pos);
    void FadeTitlesOptions(engine::GameObject* title);
    void ShowAchievements();
    void ShowLeaderboards();
    void GoogleHide(bool set);
    void ChangeLanguage(const std::string& idioma);
    void CloseChange();
    void CloseTutoConfirm();
    void Links(const std::string& link);
    void HideBanner();

    // --- what the save file keeps: the sign-in rows and the sliders' volumes ----------
    void SaveInto(GameData& record) override;
    void LoadFrom(GameData& record) override;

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
    // The camera's climbs to the shops and back, with what each shows on the way.
    engine::Routine ShopMenu();
    engine::Routine BackShopMovement();
    engine::Routine StarShop();
    engine::Routine BackStar();
    // One frame of a climb to the shops or back down (true while it lasts).
    bool CameraBelowShops() const;
    bool CameraAboveStart() const;
    void CameraStep(float targetY);
    void ShowStartScreen(bool shown);
    // The shop and the world's sprite swapper, looked up when a shop first opens.
    void FindShopPartners();
    engine::Carousel* ShopCarousel() const;

    // The tutorial panel on screen before a run, if one is: Back pauses over it as it pauses
    // a run, and the panel waits hidden behind the pause panel.
    engine::GameObject* PanelBeforeRun() const;
    ObjectRef pausedPanel;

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

    // The options screen's slides: the panel (guarded by `running`) and the title strip.
    engine::Routine OptionsMove(int pos);
    engine::Routine TitlesOptionsMove(int pos);
    // Percentages, live volumes and the best score while the options panel is shown.
    void RefreshOptions();
    // Keys that reach a control of another section bring that section into view.
    void FollowKeysToSection();
    // The advertising wrapper's banner calls, when the scene has a wrapper.
    BannerAds* Banners() const;

    bool running = false;
    bool runStarting = false;
    bool leaving = false;
    int linksOpened = 0;
    Partner<CharacterState> player = nullptr;
    Partner<ShopSprites> shop = nullptr;
    Partner<engine::Animator> myAnimator = nullptr;
    Partner<GenericSave> save = nullptr;
    Partner<AdMobScript> adScript = nullptr;
    // What leaving the cape shop asks of the world (the sprite swapper, when the scene has
    // one).
    Partner<CapeWorld> capeWorld = nullptr;
    Partner<Traductions> trad = nullptr;
};

// Where a sliding part of the options screen stands: its interface position, or its
// transform's for an object outside the interface.
float LocalXOf(const ObjectRef& object);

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
        Shown("linksOpened", &M::linksOpened),
        Figure("optionsMenu.x", [](const M& m) { return LocalXOf(m.optionsMenu); }),
        Figure("titlesOptions.x", [](const M& m) { return LocalXOf(m.titlesOptions); }),
        Figure("musicPercent", [](const M& m) { return TextOf(m.musicPercent); }),
        Figure("sfxPercent", [](const M& m) { return TextOf(m.sfxPercent); }),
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
        Reference("pauseRewardParts", &M::pauseRewardParts),
    };
}

}  // namespace game
