/*
 * Shows the options panel over the start screen, slides its sections and carries the settings
 * between the controls, the sound and the save record. While the panel is active,
 * MenuManager::Update calls RefreshOptions every frame, which makes the sliders the source of the
 * live volumes and lets keyboard focus pull its section into view. The panel and the title strip
 * slide in separate routines, and `running` marks the panel's slide so that no second one starts
 * over it. SaveInto and LoadFrom pass the sign-in flags and volumes to and from the record.
 */
#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_element.h"
#include "engine/ui/ui_system.h"
#include "game/common/character_state.h"
#include "game/common/effects_volume.h"
#include "game/localisation/traductions.h"
#include "game/menus/banner_ads.h"
#include "game/menus/menu_manager.h"
#include "game/menus/menu_tuning.h"
#include "game/persistence/game_data.h"
#include "game/services/games_service.h"
#include "game/services/play_games_script.h"

// The options screen over the start screen: its sliding sections, the volumes, the
// language, the sign-in controls and the studio's pages.
namespace game {
namespace {

void ShowAll(const std::vector<ButtonRef>& buttons, bool shown) {
    for (const ButtonRef& button : buttons) SetShown(button, shown);
}

// An interface object slides by its element's position; the transform's stands in for an
// object outside the interface.
engine::Vec3 LocalPosition(const engine::GameObject& object) {
    // The element has only x and y, so z is taken from the transform in both cases.
    engine::Vec3 local = object.transform().localPosition();
    if (auto* element = object.GetComponent<engine::UiElement>())
        return {element->position().x, element->position().y, local.z};
    return local;
}

void SetLocalPosition(engine::GameObject& object, engine::Vec3 p) {
    // Makes the same choice as LocalPosition, so a position read there can be changed and written
    // back here. For an interface element z is dropped.
    if (auto* element = object.GetComponent<engine::UiElement>()) {
        element->SetPosition({p.x, p.y});
        return;
    }
    object.transform().SetLocalPosition(p);
}

// One frame of a section slide: eased toward x = pos, never snapped.
engine::Vec3 SlideStep(engine::Vec3 p, int pos, float dt) {
    // Covers a share of the remaining gap, so the slide starts fast and slows down. With a rate of
    // 5 and a frame of 0.02 s the share is a tenth: from 0 toward -800 the steps reach -80, then
    // -152.
    return engine::Lerp(p, engine::Vec3{static_cast<float>(pos), p.y, p.z},
                        tuning::kOptionsSlideRate * dt);
}

engine::Label* TitleLabel(const engine::GameObject& title) {
    return title.GetComponentInChildren<engine::Label>();
}

// Writes a whole number into a label without touching it when it already reads so: the
// refresh runs every frame the screen is open.
void ShowWholeNumber(const LabelRef& label, int64_t value) {
    if (!label) return;
    // Room for any 64-bit value, which needs at most 20 characters with its sign. to_chars writes
    // no terminator, so the text's length comes from `end`.
    char digits[24];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    std::string_view text(digits, ec == std::errc() ? static_cast<size_t>(end - digits) : 0);
    if (label->text != text) label->text.assign(text);
}

// A slider at 0.125 gives 12 and one at 0.375 gives 38. An empty slot reads as 0.
int Percent(const SliderRef& slider) {
    // To the nearest whole number, an exact half to the even one.
    return slider ? static_cast<int>(std::nearbyint(slider->value * 100.0f)) : 0;
}

void SetVolume(engine::AudioSource* source, float volume) {
    if (source) source->volume = volume;
}

}  // namespace

float LocalXOf(const ObjectRef& object) {
    return object ? LocalPosition(*object).x : 0.0f;
}

// Looks for the interface among the wrapper's components, whatever their concrete class, and takes
// the first match. Null means no wrapper or no match, and callers then skip the banner.
BannerAds* MenuManager::Banners() const {
    if (!adManager) return nullptr;
    for (const auto& component : adManager->components())
        if (auto* banners = dynamic_cast<BannerAds*>(component.get())) return banners;
    return nullptr;
}

void MenuManager::Options() {
    if (BannerAds* banners = Banners()) banners->RequestBanner();
    ShowAll(startMenu, false);
    SetShown(titlesOptions, true);
    SetShown(title, false);
    SetShown(optionsMenu, true);
    SetShown(backOptionsButton, true);
    SetShown(blur, true);
}

void MenuManager::BackOptions() {
    ShowAll(startMenu, true);
    SetShown(titlesOptions, false);
    SetShown(optionsMenu, false);
    SetShown(title, true);
    SetShown(backOptionsButton, false);
    SetShown(blur, false);
    // Volumes, language and sign-in reach the save file here, changed or not.
    Save();
}

void MenuManager::MoveMenuOptions(int pos) {
    // Two slides at once would each write their own position into the panel every frame, so a
    // press during a slide is dropped.
    if (running) return;
    StartRoutine(OptionsMove(pos));
}

void MenuManager::MoveOptionsTitles(int pos) {
    StartRoutine(TitlesOptionsMove(pos));
}

// Hides the section buttons for the length of the slide. The position is kept in p from frame to
// frame, and the slide ends when its time is up, not on arrival, so the panel may rest slightly
// short of pos.
engine::Routine MenuManager::OptionsMove(int pos) {
    running = true;
    ObjectRef panel = optionsMenu;
    engine::Vec3 p = panel ? LocalPosition(*panel) : engine::Vec3{};
    float t = tuning::kOptionsSlideSeconds;
    ShowAll(optionsButtons, false);
    while (t > 0) {
        const float dt = scene().time().deltaTime;
        p = SlideStep(p, pos, dt);
        if (panel) SetLocalPosition(*panel, p);
        t -= dt;
        co_await engine::NextFrame{};
    }
    running = false;
    ShowAll(optionsButtons, true);
    co_await engine::NextFrame{};
}

engine::Routine MenuManager::TitlesOptionsMove(int pos) {
    ObjectRef strip = titlesOptions;
    engine::Vec3 p = strip ? LocalPosition(*strip) : engine::Vec3{};
    float t = tuning::kOptionsSlideSeconds;
    while (t > 0) {
        const float dt = scene().time().deltaTime;
        p = SlideStep(p, pos, dt);
        if (strip) SetLocalPosition(*strip, p);
        t -= dt;
        co_await engine::NextFrame{};
    }
    co_await engine::NextFrame{};
}

// Every title is faded first and the chosen one brightened after, since it is normally one of the
// strip's children and would otherwise be faded again. With null all of them stay faded.
void MenuManager::FadeTitlesOptions(engine::GameObject* chosen) {
    if (titlesOptions)
        for (engine::GameObject* each : titlesOptions->transform().children())
            if (engine::Label* label = TitleLabel(*each))
                label->color = {1, 1, 1, tuning::kFadedTitleAlpha};
    if (chosen)
        if (engine::Label* label = TitleLabel(*chosen)) label->color = {1, 1, 1, 1};
}

// Dragging a slider is heard in the same frame. Any volume set elsewhere is overwritten here for
// as long as the panel is active.
void MenuManager::RefreshOptions() {
    ShowWholeNumber(musicPercent, Percent(musicSlider));
    ShowWholeNumber(sfxPercent, Percent(sfxSlider));
    if (musicSlider) SetVolume(Music(), musicSlider->value);
    // Beyond the shadow's, the effects' and the character's own sources: every effect.
    if (sfxSlider) SetEffectsVolume(scene(), sfxSlider->value);
    if (player) ShowWholeNumber(maxScore, player->maxScore);
    FollowKeysToSection();
}

void MenuManager::FollowKeysToSection() {
    if (!optionsMenu || !titlesOptions || running) return;
    // Only a frame with key navigation may move the panel. Otherwise focus left on a control of
    // one section would pull the panel back after the player had chosen another title.
    if (scene().System<engine::Input>().navigation() == 0) return;
    engine::Button* focused = scene().System<engine::UiSystem>().focused();
    if (!focused) return;
    // The section is the panel's child that holds the focused control.
    engine::GameObject* section = &focused->gameObject();
    // Climbs from the control until the parent is the panel. For a control outside the panel, such
    // as the back button may be, the climb ends at null and nothing moves.
    while (section && section->transform().parent() != optionsMenu.get())
        section = section->transform().parent();
    if (!section) return;
    // The section in view is the one whose place the panel has slid to.
    const float inView = -LocalXOf(optionsMenu);
    // The nearest place is used rather than an equal one because a slide can stop short: with the
    // panel at -790, inView is 790, and of sections at 0 and 800 the second wins by 10 against
    // 790.
    const auto& sections = optionsMenu->transform().children();
    auto distance = [inView](const engine::GameObject* s) {
        return std::fabs(LocalPosition(*s).x - inView);
    };
    // The list cannot be empty here, as `section` is itself one of the panel's children, so the
    // result may be dereferenced.
    const engine::GameObject* nearest =
        *std::min_element(sections.begin(), sections.end(),
                          [&](auto* a, auto* b) { return distance(a) < distance(b); });
    if (nearest == section) return;
    // Titles and sections are matched by child index, so the strip must keep its titles in the
    // panel's order. Clicking the title's button sends the keys down the same path as a press on
    // it.
    const int index = section->transform().GetSiblingIndex();
    if (engine::GameObject* titleObject = titlesOptions->transform().GetChild(index))
        if (auto* control = titleObject->GetComponent<engine::Button>())
            scene().System<engine::UiSystem>().Click(*control);
}

void MenuManager::ShowAchievements() {
    PlayGamesScript::ShowAchievementsUI();
}

void MenuManager::ShowLeaderboards() {
    PlayGamesScript::ShowLeaderboardsUI();
}

// googleActive records what the player asked for, not whether the service signed in. Without a
// character the score handed over is 0.
void MenuManager::LogIn() {
    scene().System<GamesService>().SignIn(player ? player->maxScore : 0);
    SetShown(close, true);
    SetShown(log, false);
    googleActive = true;
}

void MenuManager::LogOut() {
    scene().System<GamesService>().SignOut();
    SetShown(close, false);
    SetShown(log, true);
    googleActive = false;
}

// The answer to the sign-in prompt. Either answer marks the prompt as done; only the wish depends
// on `set`, and both are saved at once.
void MenuManager::GoogleHide(bool set) {
    hideGoogleScreen = true;
    googleActive = set;
    Save();
}

// VisitSaved carries the members marked Saved in Fields(), here and in LoadFrom. The volumes live
// in the sliders, so they are copied by hand, and a missing slider leaves the record's value
// untouched.
void MenuManager::SaveInto(GameData& record) {
    GameDataExchange into(record, Exchange::kIntoRecord);
    VisitSaved(into);
    if (musicSlider) record.musicVolume = musicSlider->value;
    if (sfxSlider) record.sfxVolume = sfxSlider->value;
}

void MenuManager::LoadFrom(GameData& record) {
    GameDataExchange from(record, Exchange::kFromRecord);
    VisitSaved(from);
    if (musicSlider) musicSlider->SetValue(record.musicVolume);
    if (sfxSlider) sfxSlider->SetValue(record.sfxVolume);
    // A prompt the player answered once is not asked again.
    if (hideGoogleScreen && google) google->SetActive(false);
}

void MenuManager::ChangeLanguage(const std::string& idioma) {
    // A code no language has applies nothing and is kept all the same; the message then
    // comes from the texts already shown.
    if (trad) trad->ApplyCode(idioma);
    // Compared before SetLanguage keeps the new code, so the test is against the language in use
    // until now. Without a character it counts as changed.
    const bool changed = !player || player->idioma != idioma;
    // Chosen after ApplyCode, so the message comes from the newly applied texts.
    if (trad && trad->cambiarIdioma)
        trad->cambiarIdioma->text = changed ? trad->distintoIdioma : trad->mismoIdioma;
    if (player) player->progress().SetLanguage(idioma);
    SetShown(changeLanguage, true);
}

void MenuManager::CloseChange() {
    SetShown(changeLanguage, false);
}

void MenuManager::CloseTutoConfirm() {
    SetShown(tutoConfirm, false);
}

// `link` is a key that must match a table entry exactly; the address opened comes from the table.
// linksOpened counts only matches and appears in the dump.
void MenuManager::Links(const std::string& link) {
    for (const tuning::StudioPage& page : tuning::kStudioPages) {
        if (page.key != link) continue;
        scene().System<engine::Platform>().OpenWebPage(page.address);
        ++linksOpened;
        return;
    }
    engine::LogWarning("MenuManager: no studio page is called \"" + link +
                       "\" (Instagram, Facebook, Patreon); nothing opens");
}

void MenuManager::HideBanner() {
    if (BannerAds* banners = Banners()) banners->DestroyBanner();
}

}  // namespace game
