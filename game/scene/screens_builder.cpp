#include <string>

#include "engine/core/scene.h"
#include "engine/render/animator.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_element.h"
#include "game/common/cape.h"
#include "game/localisation/screen_texts.h"
#include "game/localisation/traductions.h"
#include "game/menus/menu_manager.h"
#include "game/menus/menu_tuning.h"
#include "game/persistence/generic_save.h"
#include "game/player/feedback_best.h"
#include "game/player/player_controller.h"
#include "game/player/player_tuning.h"
#include "game/replay/replay_desk.h"
#include "game/replay/replay_strip.h"
#include "game/replay/replay_tuning.h"
#include "game/scene/art_sprites.h"
#include "game/scene/character_animations.h"
#include "game/scene/label_mirror.h"
#include "game/scene/localised_label.h"
#include "game/scene/look_tuning.h"
#include "game/scene/options_builder.h"
#include "game/scene/scene_parts.h"
#include "game/scene/tutorial_builder.h"
#include "game/scene/ui_kit.h"
#include "game/world/shadow.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Scene;
using ui::kCentre;
using ui::kTop;
using ui::kTopLeft;
using ui::kTopRight;
using ui::Place;

constexpr engine::Color kVeil{0.02f, 0.02f, 0.08f, 0.55f};

// The same for a control's caption, the first label under it.
void LocaliseCaption(engine::Button& control, InEachLanguage<std::string> texts) {
    for (GameObject* child : control.gameObject().transform().children()) {
        if (auto* caption = child->GetComponent<engine::Label>()) {
            Localise(*caption, std::move(texts));
            return;
        }
    }
}

// Watching the run: the stars are banked and saved on the way, as by the way back to the
// start screen, and the next load plays the recording instead of a new run.
void BuildWatchButton(Scene& scene, GameObject& panel, MenuManager& menu) {
    auto* runs = scene.FindSystem<ReplayDesk>();
    auto& watch = ui::Control(
        scene, "Watch", panel, {kTop, {-225, 1280}, {420, 120}}, "ui_button",
        [runs, &menu] {
            if (runs && runs->WatchLastRun()) menu.GoToStart();
        },
        "Watch", "icon_replay");
    LocaliseCaption(watch, screen_texts::kWatch);
    // The best run kept in the data folder, whichever run of the session this was. Both sit
    // just under the panel, clear of its own two buttons.
    auto& best = ui::Control(
        scene, "WatchBest", panel, {kTop, {225, 1280}, {420, 120}}, "ui_button",
        [runs, &menu] {
            if (runs && runs->WatchBestRun()) menu.GoToStart();
        },
        "Watch best");
    LocaliseCaption(best, screen_texts::kWatchBest);
}

// The band a replay shows at the foot of the screen: what is watched (at the end, how it
// went) and the control that leaves it. Under the run's first-jump hint and the final death
// screen's Watch buttons, over nothing but the world.
void BuildReplayStrip(Scene& scene) {
    GameObject& screen = ui::Screen(scene, "ReplayScreen", false, 90);
    GameObject& band =
        ui::Picture(
            scene, "ReplayBand", screen,
            {ui::kBottom, {0, -tuning::kReplayStripHeight / 2}, {1080, tuning::kReplayStripHeight}},
            "", tuning::kReplayStripColor)
            .gameObject();
    auto& strip = screen.AddComponent<ReplayStrip>();
    strip.screen = &screen;
    auto& banner = ui::Text(scene, "ReplayVerdict", band, {kCentre, {-170, 0}, {700, 100}},
                            "Replay", 40, ui::kGoldColor, true);
    strip.banner = &banner;
    strip.skip = &ui::Control(
        scene, "ReplaySkip", band, {kCentre, {365, 0}, {310, 96}}, "ui_button", [] {}, "Skip");
    // The confirm key and a tap jump in a run: only a click or the Back key leaves.
    strip.skip->navigable = false;
}

// The day's climb: the same column for everyone on this date, started at once from a load.
// It stands under the row of round buttons, above the sign-in prompt of a first start, with
// the day's best beneath it; the best score of all sits over Play.
void BuildDailyClimb(Scene& scene, GameObject& screen, MenuManager& menu) {
    auto* runs = scene.FindSystem<ReplayDesk>();
    auto& daily = ui::Control(
        scene, "DailyClimb", screen, {kTop, {0, 1378}, {460, 90}}, "ui_button",
        [runs, &menu] {
            if (!runs) return;
            runs->RequestDailyClimb();
            menu.PlayAgain();
        },
        "Daily climb");
    LocaliseCaption(daily, screen_texts::kDailyClimb);
    menu.startMenu.push_back(&daily);
    auto& best = ui::Text(scene, "DailyBest", daily.gameObject(), {kCentre, {0, 70}, {560, 52}}, "",
                          38, ui::kGoldColor);
    if (runs) {
        const std::string metres = std::to_string(runs->dailyBest()) + " m";
        InEachLanguage<std::string> texts = screen_texts::kBestToday;
        for (const Language& language : kLanguages) texts[ColumnOf(language)] += metres;
        Localise(best, std::move(texts));
    }
}

// The run screen: score, stars, pause, the orb counter and the first-jump area.
void BuildPlayMenu(Scene& scene, SceneParts& parts) {
    PlayerController& pc = *parts.playerController;
    MenuManager& menu = *parts.menuManager;
    GameObject& screen = ui::Screen(scene, "PlayMenu", false, 10);
    menu.playMenu = &screen;
    auto& points = ui::Text(scene, "Points", screen, {kTop, {0, 150}, {600, 160}}, "0", 120,
                            ui::kTextColor, true);
    pc.pointsText = &points;
    menu.points = &points;
    points.gameObject().SetActive(false);

    GameObject& stars =
        ui::Element(scene, "StarsCounter", screen, {kTopRight, {-170, 90}, {260, 100}});
    ui::Picture(scene, "StarIcon", stars, {{0, 0.5f}, {50, 0}, {80, 80}}, "icon_star");
    auto& count = ui::Text(scene, "Stars", stars, {{0, 0.5f}, {180, 0}, {180, 100}}, "0", 64,
                           ui::kGoldColor, true);
    count.alignment = engine::TextAlign::kLeft;
    pc.starsText = &count;
    // The run flow shows the count when the run is ready; the icon stands with the screen.
    count.gameObject().SetActive(false);

    menu.pause = &ui::Control(
        scene, "Pause", screen, {kTopLeft, {110, 110}, {140, 140}}, "ui_button_round",
        [&menu] { menu.Pause(); }, {}, "icon_pause");
    // Over the play area the confirm key jumps; only Escape and a click pause.
    menu.pause->navigable = false;
    menu.pause->gameObject().SetActive(false);

    auto& orbs =
        ui::Picture(scene, "OrbCounter", screen, {kTop, {0, 290}, {240, 80}}, "icon_orb_0");
    pc.kennenCounterObject = &orbs.gameObject();
    orbs.gameObject().SetActive(false);

    // Anywhere on the lower screen makes the first jump.
    auto& tap = ui::Control(scene, "TapToJump", screen, {kCentre, {0, 260}, {1080, 1300}}, "",
                            [&menu] { menu.TapToJump(); });
    tap.gameObject().GetComponent<engine::Image>()->color = {1, 1, 1, 0};
    ui::Picture(scene, "TapHint", tap.gameObject(), {kCentre, {0, 380}, {150, 150}}, "icon_play",
                {1, 1, 1, 0.75f});
    menu.tapToJump = &tap;
    tap.gameObject().SetActive(false);
}

void BuildPauseMenu(Scene& scene, SceneParts& parts) {
    MenuManager& menu = *parts.menuManager;
    GameObject& screen = ui::Screen(scene, "PauseMenu", false, 40);
    menu.menuPause = &screen;
    // Clear: it only keeps taps from reaching the run; the panel's modal veil dims.
    ui::Picture(scene, "Veil", screen, {kCentre, {}, {1080, 3000}}, "", {0, 0, 0, 0});
    GameObject& panel =
        ui::Picture(scene, "Panel", screen, {kCentre, {}, {760, 760}}, "ui_panel").gameObject();
    auto& title = ui::Text(scene, "PauseTitle", panel, {kTop, {0, 130}, {680, 140}}, "Paused", 96,
                           ui::kGoldColor, true);
    ui::Display(title);
    Localise(title, screen_texts::kPaused);
    ui::Control(
        scene, "Resume", panel, {kCentre, {0, -20}, {560, 150}}, "ui_button",
        [&menu] { menu.Resume(); }, {}, "icon_play");
    ui::Control(
        scene, "Home", panel, {kCentre, {0, 190}, {560, 150}}, "ui_button",
        [&menu] { menu.GoToStart(); }, {}, "icon_back");
    ui::Modal(screen);
    // Children 2 and 3 of the panel's screen: shown again whenever the run resumes. They
    // flank the title on the card, not float loose above it.
    menu.pauseRewardParts = {
        &ui::Picture(scene, "ResumeStar", screen, {kCentre, {-290, -250}, {80, 80}}, "icon_star")
             .gameObject(),
        &ui::Picture(scene, "ResumeStar2", screen, {kCentre, {290, -250}, {80, 80}}, "icon_star")
             .gameObject()};
}

void BuildDeathMenu(Scene& scene, SceneParts& parts) {
    PlayerController& pc = *parts.playerController;
    MenuManager& menu = *parts.menuManager;
    GameObject& screen = ui::Screen(scene, "DeathMenu", false, 60);
    screen.GetComponent<engine::UiElement>()->quietSeconds = tuning::kDeathScreenQuietSeconds;
    menu.deathMenu = &screen;
    GameObject& panel =
        ui::Picture(scene, "Panel", screen, {kCentre, {}, {900, 1200}}, "ui_panel").gameObject();
    auto& question = ui::Text(scene, "Continue", panel, {kTop, {0, 140}, {800, 140}}, "Continue?",
                              84, ui::kTextColor, true);
    // A language that opens its questions (Spanish) shows this mark; the others hide it.
    auto& mark = ui::Text(scene, "OpeningMark", question.gameObject(),
                          {{0, 0.5f}, {115, 0}, {80, 140}}, "\xC2\xBF", 84, ui::kTextColor, true);
    mark.gameObject().SetActive(false);
    parts.continueMark = &mark.gameObject();
    pc.deathPointsText = &ui::Text(scene, "DeathPoints", panel, {kTop, {0, 330}, {800, 180}}, "0m",
                                   140, ui::kTextColor, true);
    ui::Text(scene, "StarsCaption", panel, {kTop, {-90, 480}, {400, 90}}, "Stars", 56,
             ui::kGoldColor);
    pc.deathStarsText = &ui::Text(scene, "DeathStars", panel, {kTop, {150, 480}, {200, 90}}, "0",
                                  64, ui::kGoldColor, true);
    menu.starsPay = &ui::Control(
        scene, "StarsPay", panel, {kTop, {0, 700}, {560, 150}}, "ui_button",
        [&menu] { menu.PlayWithStars(tuning::kRevivalPrice); },
        std::to_string(tuning::kRevivalPrice), "icon_star");
    ui::Control(
        scene, "NoThanks", panel, {kTop, {0, 920}, {150, 150}}, "ui_button_round",
        [&menu] { menu.FinalDeathMenu(); }, {}, "icon_close");
}

// Beside the run's stars, their icon and caption; below them the best score, and over them
// the mark of a new best.
void BuildFinalDeathRecords(Scene& scene, GameObject& panel, MenuManager& menu) {
    auto& mark = ui::Text(scene, "FinalNewBest", panel, {kTop, {0, 440}, {800, 80}}, "New best!",
                          60, ui::kGoldColor, true);
    auto& starsCaption = ui::Text(scene, "FinalStarsCaption", panel, {kTop, {-170, 545}, {360, 90}},
                                  "Stars", 56, ui::kGoldColor);
    starsCaption.alignment = engine::TextAlign::kRight;
    ui::Picture(scene, "FinalStarIcon", panel, {kTop, {60, 545}, {80, 80}}, "icon_star");
    auto& bestCaption = ui::Text(scene, "FinalBestCaption", panel, {kTop, {-170, 650}, {360, 90}},
                                 "Best", 56, ui::kTextColor);
    bestCaption.alignment = engine::TextAlign::kRight;
    auto& best = ui::Text(scene, "FinalBest", panel, {kTop, {200, 650}, {340, 90}}, "", 64,
                          ui::kTextColor, true);
    best.alignment = engine::TextAlign::kLeft;
    auto& records = scene.Create("Best Score Mark").AddComponent<BestScoreMark>();
    records.bestText = &best;
    records.newBestMark = &mark.gameObject();
    records.screens = &menu;
}

void BuildFinalDeathMenu(Scene& scene, SceneParts& parts) {
    PlayerController& pc = *parts.playerController;
    MenuManager& menu = *parts.menuManager;
    GameObject& screen = ui::Screen(scene, "FinalDeathMenu", false, 60);
    screen.GetComponent<engine::UiElement>()->quietSeconds = tuning::kDeathScreenQuietSeconds;
    menu.finalDeathMenu = &screen;
    GameObject& panel =
        ui::Picture(scene, "Panel", screen, {kCentre, {}, {900, 1200}}, "ui_panel").gameObject();
    ui::Text(scene, "FinalScoreCaption", panel, {kTop, {0, 150}, {800, 120}}, "Final Score", 72,
             ui::kTextColor, true);
    auto& score = ui::Text(scene, "FinalPoints", panel, {kTop, {0, 320}, {800, 180}}, "", 140,
                           ui::kTextColor, true);
    score.gameObject().AddComponent<LabelMirror>().source = pc.deathPointsText;
    auto& stars = ui::Text(scene, "FinalStars", panel, {kTop, {200, 545}, {200, 90}}, "", 64,
                           ui::kGoldColor, true);
    stars.gameObject().AddComponent<LabelMirror>().source = pc.deathStarsText;
    stars.alignment = engine::TextAlign::kLeft;
    BuildFinalDeathRecords(scene, panel, menu);
    ui::Control(
        scene, "PlayAgain", panel, {kTop, {0, 800}, {560, 150}}, "ui_button",
        [&menu] { menu.PlayAgain(); }, {}, "icon_play");
    ui::Control(
        scene, "GoToStart", panel, {kTop, {0, 990}, {560, 150}}, "ui_button",
        [&menu] { menu.GoToStart(); }, {}, "icon_back");
    BuildWatchButton(scene, panel, menu);
}

// The start screen: the title and the Play button; the exit dialog over it.
void BuildStartScreen(Scene& scene, SceneParts& parts) {
    MenuManager& menu = *parts.menuManager;
    GameObject& screen = ui::Screen(scene, "StartMenu", true, 20);
    GameObject& title = ui::Element(scene, "Title", screen, {kTop, {0, 430}, {900, 600}});
    ui::Picture(scene, "Emblem", title, {kTop, {0, 200}, {800, 400}}, "ui_title");
    ui::Display(ui::Text(scene, "Name", title, {kTop, {0, 480}, {900, 180}}, "Lumivale", 150,
                         ui::kGoldColor, true));
    menu.title = &title;
    auto& play = ui::Control(
        scene, "Play", screen, {kCentre, {0, 60}, {560, 170}}, "ui_button",
        [&menu] { menu.Play(); }, {}, "icon_play");
    play.gameObject().AddComponent<engine::Animator>().SetController(PressedAnimation());
    menu.startMenu.push_back(&play);
    BuildDailyClimb(scene, screen, menu);

    GameObject& blur = ui::Picture(scene, "Blur", ui::Screen(scene, "BlurScreen", true, 70),
                                   {kCentre, {}, {1080, 3000}}, "", kVeil)
                           .gameObject();
    blur.SetActive(false);
    menu.blur = blur.GetComponent<engine::Image>();
    GameObject& exit = ui::Screen(scene, "ExitMenu", false, 80);
    menu.exitMenu = &exit;
    // Below the title, which stays in view: the player sees what they would leave.
    GameObject& panel = ui::Picture(scene, "Panel", exit,
                                    {kCentre, {0, tuning::kExitPanelDrop}, {860, 640}}, "ui_panel")
                            .gameObject();
    auto& question = ui::Text(scene, "LeaveQuestion", panel, {kTop, {0, 180}, {760, 200}},
                              "Leave the game?", 72, ui::kTextColor, true);
    auto& mark = ui::Text(scene, "OpeningMark", question.gameObject(), {kCentre, {}, {80, 140}},
                          "\xC2\xBF", 72, ui::kTextColor, true);
    mark.leadsParent = true;
    mark.gameObject().SetActive(false);
    ui::Modal(exit);
    parts.leaveQuestionMark = &mark.gameObject();
    // "No" first: the confirm key picks the first control, and it must not quit the game.
    ui::Control(
        scene, "No", panel, {kTop, {190, 470}, {320, 140}}, "ui_button",
        [&menu] { menu.BackExitMenu(); }, "No");
    ui::Control(
        scene, "Yes", panel, {kTop, {-190, 470}, {320, 140}}, "ui_button",
        [&menu] { menu.Close(); }, "Yes");
}

engine::Label* FindLabel(Scene& scene, std::string_view name) {
    for (engine::Component* c : scene.ComponentsOfType(typeid(engine::Label)))
        if (c->gameObject().name() == name) return static_cast<engine::Label*>(c);
    return nullptr;
}

// The text table, pointed at the labels of these screens. Labels of screens the game does
// not have yet stay unset and are skipped.
void BuildTexts(Scene& scene, const SceneParts& parts) {
    auto& texts = scene.Create("Texts").AddComponent<Traductions>();
    texts.continuarMark = parts.continueMark;
    texts.confirmacionSalirMark = parts.leaveQuestionMark;
    texts.continuar = FindLabel(scene, "Continue");
    texts.estrellas = FindLabel(scene, "StarsCaption");
    texts.puntuacionFinal = FindLabel(scene, "FinalScoreCaption");
    texts.confirmacionSalir = FindLabel(scene, "LeaveQuestion");
    texts.si = FindLabel(scene, "YesCaption");
    texts.no = FindLabel(scene, "NoCaption");
    texts.estrellasFinal = FindLabel(scene, "FinalStarsCaption");
    texts.mejorPuntuacion = FindLabel(scene, "FinalBestCaption");
    texts.nuevoRecord = FindLabel(scene, "FinalNewBest");
    texts.repeticion = FindLabel(scene, "ReplayVerdict");
    texts.omitir = FindLabel(scene, "ReplaySkipCaption");
}

// The save component beside the menu, with the sky of each cape for the backdrop.
GenericSave& BuildSave(engine::GameObject& menuObject, SceneParts& parts) {
    auto& save = menuObject.AddComponent<GenericSave>();
    for (int cape = 0; cape < kCapeCount; ++cape)
        save.skies[static_cast<size_t>(cape)] = ArtSprite("sky", cape);
    save.bg = parts.sky->GetComponent<engine::SpriteRenderer>();
    return save;
}

}  // namespace

void BuildScreens(Scene& scene, SceneParts& parts) {
    GameObject& menuObject = scene.Create("Menu");
    parts.menu = &menuObject;
    auto& menu = menuObject.AddComponent<MenuManager>();
    parts.menuManager = &menu;
    GenericSave& save = BuildSave(menuObject, parts);
    parts.save = &save;
    // The character reaches the screens and the save only through what it asks of them;
    // the save keeps the menu's settings through what the menu hands it.
    parts.playerController->screens = &menu;
    parts.playerController->store = &save;
    save.parts.push_back(&menu);
    menu.plat1 = parts.plat1;
    menu.plat2 = parts.plat2;
    menu.shadow = parts.shadow;

    BuildStartScreen(scene, parts);
    BuildPlayMenu(scene, parts);
    BuildPauseMenu(scene, parts);
    auto& fade = ui::Picture(scene, "BlackFade", ui::Screen(scene, "Fade", true, 50),
                             {kCentre, {}, {1080, 3000}}, "", {0, 0, 0, 0});
    fade.gameObject().SetActive(false);
    menu.blackFadeDeath = &fade;
    parts.shadowComponent->blackFade = &fade;
    BuildDeathMenu(scene, parts);
    BuildFinalDeathMenu(scene, parts);
    BuildReplayStrip(scene);
    BuildTexts(scene, parts);
    BuildOptionsScreen(scene, parts);
    BuildTutorials(scene, parts);
}

}  // namespace game
