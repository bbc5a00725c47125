/*
 * Builds the options screen at the start of the scene: a strip of five titles over a panel of five
 * sections, two message panels and the sign-in prompt. BuildOptionsScreen lays out the strip and
 * panel, then has Builder fill the sections through the shared ui helpers. What it creates is
 * stored in two places: MenuManager takes the objects and controls it works on, and Traductions,
 * when the scene has one, takes the labels to translate. Clicks run later through lambdas that
 * hold raw pointers to the menu, the player or the replay system, so these have to outlive the
 * buttons. The title and its parent must already be in place, because the options button and the
 * prompt attach to them.
 */
#include "game/scene/options_builder.h"

#include <array>
#include <string>

#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_element.h"
#include "game/localisation/languages.h"
#include "game/localisation/screen_texts.h"
#include "game/localisation/traductions.h"
#include "game/menus/menu_manager.h"
#include "game/menus/menu_tuning.h"
#include "game/player/player_controller.h"
#include "game/replay/replay_desk.h"
#include "game/scene/art_sprites.h"
#include "game/scene/comfort_builder.h"
#include "game/scene/localised_label.h"
#include "game/scene/scene_parts.h"
#include "game/scene/ui_kit.h"
#include "game/services/games_service.h"

namespace game {
namespace {

using ui::kCentre;
using ui::kTop;
using ui::kTopLeft;
using ui::kTopRight;

using engine::GameObject;
using engine::Scene;

constexpr engine::Color kVeil{0.02f, 0.02f, 0.08f, 0.55f};
// Alpha zero keeps the title buttons' image component in place while nothing of it is drawn.
constexpr engine::Color kClear{1, 1, 1, 0};
constexpr engine::Color kFaded{1, 1, 1, tuning::kFadedTitleAlpha};

// Above the blur (70) that backs the screen, under the exit dialog (80).
constexpr int kOptionsOrder = 75;
// Message panels open over the options screen at 75, and the exit dialog at 80 still covers them.
constexpr int kMessageOrder = 77;

// The sections side by side on the sliding panel, and their titles on the strip; a title
// brings its section to the middle of the screen.
constexpr int kSectionCount = 5;
// Equal to the panel's width of 1080, so one section fills the view at a time: section 2 stands at
// x 2160, and the 900-wide sections leave 180 between them.
constexpr int kSectionStep = 1080;
// Smaller than the section step, so neighbouring titles show beside the chosen one; at 340 wide
// they leave a gap of 20.
constexpr int kTitleStep = 360;

// The result can be null when no label is found under the button. Callers that use the label at
// once test it first; the others only store the pointer in the text table.
engine::Label* Caption(const engine::Button& button) {
    return button.gameObject().GetComponentInChildren<engine::Label>();
}

// A question label with the opening mark that only a language opening its questions shows.
engine::Label& Question(Scene& scene, const std::string& name, GameObject& parent,
                        const ui::Place& place, std::string text, float size) {
    auto& question =
        ui::Text(scene, name, parent, place, std::move(text), size, ui::kTextColor, true);
    // The text is the UTF-8 form of the inverted question mark. As a child of the question it
    // moves and hides with it, and it has to be created before any other child because
    // OpeningMarkOf() takes the first one.
    auto& mark = ui::Text(scene, "OpeningMark", question.gameObject(),
                          {{0, 0.5f}, {20, 0}, {80, 140}}, "\xC2\xBF", size, ui::kTextColor, true);
    // Hidden until the text table, which gets this object through OpeningMarkOf(), has a language
    // that needs it.
    mark.gameObject().SetActive(false);
    return question;
}

// The question's opening mark: its first child, as Question() builds it.
GameObject* OpeningMarkOf(engine::Label& question) {
    const auto& children = question.gameObject().transform().children();
    return children.empty() ? nullptr : children.front();
}

engine::Slider& VolumeSlider(Scene& scene, const char* name, GameObject& parent, float y) {
    GameObject& object = ui::Element(scene, name, parent, {kTop, {60, y}, {620, 60}});
    auto& slider = object.AddComponent<engine::Slider>();
    slider.trackSprite = ArtSprite("ui_slider_track");
    slider.fillSprite = ArtSprite("ui_slider_fill");
    slider.knobSprite = ArtSprite("ui_slider_knob");
    // Starts full, in step with the "100" that the percent labels begin with.
    slider.value = 1;
    return slider;
}

// Fills one section per method. It lives only as long as BuildOptionsScreen runs, so click
// handlers must capture copies of the pointers they need and not this struct. The text table may
// be null; each method then leaves its English captions in place and skips the registration.
struct Builder {
    Scene& scene;
    MenuManager& menu;
    PlayerController& player;
    Traductions* texts;

    // Makes a 600 by 150 button centred at the given height in the section. With an icon and a
    // caption together it goes on to move and resize the children that ui::Control created; with
    // just one of them the default layout stays.
    engine::Button& SectionButton(const std::string& name, GameObject& section, float y,
                                  std::function<void()> onClick, std::string caption,
                                  std::string_view icon = {}) {
        constexpr engine::Vec2 kFace{600, 150};
        const bool both = !icon.empty() && !caption.empty();
        auto& button = ui::Control(scene, name, section, {kTop, {0, y}, kFace}, "ui_button",
                                   std::move(onClick), std::move(caption), icon);
        if (!both) return button;
        // Icon and caption side by side: the icon inside the button's round left end, the
        // caption centred in the room to its right. Its size keeps the longest caption of
        // the three languages ("Achievements", 12 bold glyphs) on one line in that room,
        // also on a small screen, where glyphs are rounded to whole pixels.
        constexpr float kIconSide = 84;
        // Worked through from the button's centre: the icon starts at -300 + 40 = -260 and is
        // centred at -218, the caption runs from -260 + 84 + 16 = -160 to 300 - 36 = 264, so it is
        // 424 wide and centred at 52.
        constexpr float kIconInset = 40;
        constexpr float kGap = 16;
        constexpr float kRightInset = 36;
        constexpr float kIconCaptionSize = 50;
        const float iconLeft = -kFace.x / 2 + kIconInset;
        const float captionLeft = iconLeft + kIconSide + kGap;
        const float captionRight = kFace.x / 2 - kRightInset;
        // The parts are told apart by component, not by name or order, so this keeps working if
        // ui::Control creates them in another order. Children without a UiElement have no box to
        // move and are skipped.
        for (GameObject* part : button.gameObject().transform().children()) {
            auto* box = part->GetComponent<engine::UiElement>();
            if (!box) continue;
            if (auto* text = part->GetComponent<engine::Label>()) {
                // Only the horizontal placement changes; the height that ui::Control chose is
                // kept.
                box->SetPosition({(captionLeft + captionRight) / 2, box->position().y});
                box->SetSize({captionRight - captionLeft, box->size().y});
                text->fontSize = kIconCaptionSize;
            } else if (part->GetComponent<engine::Image>()) {
                box->SetPosition({iconLeft + kIconSide / 2, box->position().y});
                box->SetSize({kIconSide, kIconSide});
            }
        }
        return button;
    }

    // Two rows of icon, caption and percentage, each with its slider 110 below; the effects row
    // repeats the music row 270 lower. The sliders and percentages go to the menu, the captions to
    // the text table.
    void Sound(GameObject& section) {
        ui::Picture(scene, "MusicIcon", section, {kTop, {-330, 200}, {90, 90}}, "icon_music");
        auto& music = ui::Text(scene, "MusicCaption", section, {kTop, {-60, 200}, {440, 90}},
                               "Music", 60, ui::kTextColor, true);
        music.alignment = engine::TextAlign::kLeft;
        menu.musicPercent = &ui::Text(scene, "MusicPercent", section, {kTop, {320, 200}, {160, 90}},
                                      "100", 56, ui::kGoldColor);
        menu.musicSlider = &VolumeSlider(scene, "MusicSlider", section, 310);

        ui::Picture(scene, "EffectsIcon", section, {kTop, {-330, 470}, {90, 90}}, "icon_effects");
        auto& effects = ui::Text(scene, "EffectsCaption", section, {kTop, {-60, 470}, {440, 90}},
                                 "Effects", 60, ui::kTextColor, true);
        effects.alignment = engine::TextAlign::kLeft;
        menu.sfxPercent = &ui::Text(scene, "SfxPercent", section, {kTop, {320, 470}, {160, 90}},
                                    "100", 56, ui::kGoldColor);
        menu.sfxSlider = &VolumeSlider(scene, "SfxSlider", section, 580);

        // A plain pointer is captured because the click comes long after this builder is gone.
        PlayerController* pc = &player;
        auto& reset = SectionButton(
            "ResetTutorial", section, 860, [pc] { pc->ResetTutorial(true); }, "Reset Tutorial");
        menu.optionsButtons.push_back(&reset);
        if (texts) {
            texts->musica = &music;
            texts->efectos = &effects;
            texts->reiniciarTutorial = Caption(reset);
        }
    }

    void Language(GameObject& section) {
        ui::Picture(scene, "LanguageIcon", section, {kTop, {0, 170}, {130, 130}}, "icon_language");
        // Each language by its own name, readable whatever the current one is.
        float y = 380;
        MenuManager* m = &menu;
        for (const game::Language& language : kLanguages) {
            // Each handler gets its own copy of the code, so a button keeps its language after the
            // loop has moved on.
            std::string code(language.code);
            menu.optionsButtons.push_back(&SectionButton(
                "Language" + code, section, y, [m, code] { m->ChangeLanguage(code); },
                std::string(language.name)));
            // Buttons are 150 high, so a step of 220 leaves 70 between them: 380, 600 and so on.
            y += 220;
        }
    }

    void Scores(GameObject& section) {
        auto& caption = ui::Text(scene, "MaxScoreCaption", section, {kTop, {0, 150}, {800, 90}},
                                 "Max Score", 60, ui::kTextColor, true);
        menu.maxScore = &ui::Text(scene, "MaxScore", section, {kTop, {0, 280}, {800, 160}}, "0",
                                  130, ui::kGoldColor, true);
        MenuManager* m = &menu;
        auto& achievements = SectionButton(
            "Achievements", section, 500, [m] { m->ShowAchievements(); }, "Achievements",
            "icon_trophy");
        auto& leaderboards = SectionButton(
            "Leaderboards", section, 690, [m] { m->ShowLeaderboards(); }, "Leaderboards",
            "icon_leaderboard");
        // Both in one place: exactly one shows once the sign-in has been decided. Signed in
        // already (a reload), none is decided again, so the scene starts with Log Out.
        auto& logIn = SectionButton(
            "LogIn", section, 900, [m] { m->LogIn(); }, "Log In");
        auto& logOut = SectionButton(
            "LogOut", section, 900, [m] { m->LogOut(); }, "Log Out");
        logIn.gameObject().SetActive(false);
        // Runs before the two buttons below are added, so the ghost toggle comes ahead of
        // Achievements and Leaderboards in optionsButtons.
        GhostToggle(section);
        // This pair is held in fields of its own and stays out of optionsButtons, since the two
        // share one place and are shown in turn.
        menu.log = &logIn;
        menu.close = &logOut;
        menu.optionsButtons.push_back(&achievements);
        menu.optionsButtons.push_back(&leaderboards);
        if (texts) {
            texts->maximaPuntuacion = &caption;
            texts->logros = Caption(achievements);
            texts->clasificacion = Caption(leaderboards);
            texts->iniciarSesion = Caption(logIn);
            texts->cerrarSesion = Caption(logOut);
        }
    }

    // The best run's ghost, on or off; the preferences keep the choice.
    void GhostToggle(GameObject& section) {
        auto* runs = scene.FindSystem<ReplayDesk>();
        // Without a replay system there is no ghost to switch, and the section simply has no
        // toggle.
        if (!runs) return;
        // Reads the setting afresh at each call and captures only the system pointer, so the same
        // lambda can serve now and be copied into the click listener.
        auto caption = [runs](engine::Label& label) {
            if (runs->ghostEnabled())
                Localise(label, screen_texts::kGhostOn);
            else
                Localise(label, screen_texts::kGhostOff);
        };
        // Created with an empty action because the real one needs the button's label, which exists
        // only once the button does; the listener is added below.
        auto& toggle = SectionButton(
            "GhostToggle", section, 1090, [] {}, runs->ghostEnabled() ? "Ghost: on" : "Ghost: off");
        engine::Label* label = Caption(toggle);
        if (label) caption(*label);
        toggle.AddListener([runs, label, caption] {
            // The setting flips before the caption is written, since the caption reads the new
            // state: a click while the ghost is on stores off and then shows the off text.
            runs->SetGhostEnabled(!runs->ghostEnabled());
            if (label) caption(*label);
        });
        menu.optionsButtons.push_back(&toggle);
    }

    void Contact(GameObject& section) {
        const std::array<std::pair<const char*, const char*>, 3> pages{{
            {"Instagram", "icon_social_a"},
            {"Facebook", "icon_social_b"},
            {"Patreon", "icon_social_c"},
        }};
        float y = 300;
        MenuManager* m = &menu;
        for (const auto& [key, icon] : pages) {
            std::string link = key;
            // One key serves as object name, caption and the argument to Links(), so changing the
            // visible text here also changes which page is asked for.
            menu.optionsButtons.push_back(&SectionButton(
                link, section, y, [m, link] { m->Links(link); }, link, icon));
            y += 220;
        }
    }

    void Credits(GameObject& section) {
        struct Line {
            const char* name;
            // A pointer to member lets each row name the Traductions field its heading belongs to,
            // so one loop can register all of them.
            LabelRef Traductions::*heading;
            const char* english;
            const InEachLanguage<const char*>& who;
        };
        using screen_texts::kStudio;
        const std::array<Line, 4> lines{{
            {"ArtCredit", &Traductions::arteYsonido, "Art & SFX", kStudio},
            {"AnimationCredit", &Traductions::animacion, "Animations", kStudio},
            {"ProgrammingCredit", &Traductions::programacion, "Programming", kStudio},
            {"ThanksCredit", &Traductions::agradecimientos, "Special Thanks",
             screen_texts::kFirstClimbers},
        }};
        float y = 150;
        for (const Line& line : lines) {
            auto& heading = ui::Text(scene, line.name, section, {kTop, {0, y}, {800, 80}},
                                     line.english, 56, ui::kGoldColor, true);
            // The name line starts with the first language's text and follows the language through
            // Localise(), whereas the heading above it is registered in the text table. With y at
            // 150, 400, 650 and 900, each name sits 100 below its heading.
            Localise(ui::Text(scene, std::string(line.name) + "Name", section,
                              {kTop, {0, y + 100}, {820, 120}}, line.who[0], 44),
                     line.who);
            if (texts) texts->*line.heading = &heading;
            y += 250;
        }
    }
};

// The message panels: the language report and the tutorial reset's confirmation.
GameObject& MessagePanel(Scene& scene, const std::string& name, std::function<void()> close,
                         GameObject*& panel) {
    GameObject& screen = ui::Screen(scene, name, false, kMessageOrder);
    // Much taller than the 1920 of the options panel, so the darkening also reaches the ends of a
    // tall screen.
    ui::Picture(scene, "Veil", screen, {kCentre, {}, {1080, 3000}}, "", kVeil);
    // Handed back through the reference parameter because the caller places its text on the panel,
    // while the returned screen is the object the menu holds.
    panel =
        &ui::Picture(scene, "Panel", screen, {kCentre, {}, {860, 560}}, "ui_panel").gameObject();
    ui::Control(scene, name + "Close", *panel, {kTop, {0, 430}, {150, 150}}, "ui_button_round",
                std::move(close), {}, "icon_close");
    return screen;
}

void BuildMessages(Scene& scene, MenuManager& menu, Traductions* texts) {
    MenuManager* m = &menu;
    GameObject* panel = nullptr;
    menu.changeLanguage = &MessagePanel(
        scene, "ChangeLanguage", [m] { m->CloseChange(); }, panel);
    auto& message = ui::Text(scene, "ChangeLanguageMessage", *panel, {kTop, {0, 200}, {760, 260}},
                             "", 64, ui::kTextColor, true);
    // Reuses the panel variable, so the language message has to be created before this call points
    // it at the second panel.
    menu.tutoConfirm = &MessagePanel(
        scene, "TutoConfirm", [m] { m->CloseTutoConfirm(); }, panel);
    auto& question = Question(scene, "ResetQuestion", *panel, {kTop, {0, 200}, {760, 260}},
                              "Start a new game?", 72);
    if (texts) {
        texts->cambiarIdioma = &message;
        texts->resetearTutorial = &question;
        texts->resetearTutorialMark = OpeningMarkOf(question);
    }
}

// Asked once, at the first start, under the title (it goes with the title when a run or
// the options screen takes over) and clear of the start screen's buttons.
void BuildSignInPrompt(Scene& scene, MenuManager& menu, Traductions* texts) {
    // The prompt is a child of the title; with no title there is nothing to build and menu.google
    // is left as it was.
    if (!menu.title) return;
    GameObject& prompt =
        ui::Picture(scene, "Google", *menu.title, {kTop, {0, 1540}, {940, 380}}, "ui_panel")
            .gameObject();
    menu.google = &prompt;
    // A phone platform's service is named; the desktop's own keeps everything here.
    const bool here = scene.System<GamesService>().OnThisComputer();
    // The local wording is much longer than the other, so it is set at 44 instead of 56 to suit
    // the same 860-wide box.
    auto& question = Question(
        scene, "LogInGoogle", prompt, {kTop, {0, 110}, {860, 140}},
        here ? "Keep achievements and scores on this computer?" : "Log in to Google Play Games?",
        here ? 44 : 56);
    MenuManager* m = &menu;
    engine::GameObject* card = &prompt;
    // "No" first, as in the exit dialog: the confirm key picks the first control.
    auto& no = ui::Control(
        scene, "GoogleNo", prompt, {kTop, {-200, 275}, {320, 130}}, "ui_button",
        [m, card] {
            // Both answers report to GoogleHide(), false for No and true for Yes, and then switch
            // off the card itself; Yes starts the login first.
            m->GoogleHide(false);
            card->SetActive(false);
        },
        "No");
    auto& yes = ui::Control(
        scene, "GoogleYes", prompt, {kTop, {200, 275}, {320, 130}}, "ui_button",
        [m, card] {
            m->LogIn();
            m->GoogleHide(true);
            card->SetActive(false);
        },
        "Yes");
    if (texts) {
        (here ? texts->guardarEnEquipo : texts->logInGoogle) = &question;
        // The question goes to one of two fields, depending on the service, so that it is
        // translated with the right wording; the opening mark has a single field for both.
        texts->logInGoogleMark = OpeningMarkOf(question);
        texts->noGoogle = Caption(no);
        texts->siGoogle = Caption(yes);
    }
}

}  // namespace

// Needs parts.menuManager and parts.playerController to be set, as both are dereferenced without a
// test. The text table is looked up in the scene and may be missing. Strip, panel and back button
// start inactive, and their pointers go to the menu, whose Options() is what the round
// start-screen button calls.
void BuildOptionsScreen(Scene& scene, SceneParts& parts) {
    MenuManager& menu = *parts.menuManager;
    Traductions* texts = scene.FindObjectOfType<Traductions>();
    Builder build{scene, menu, *parts.playerController, texts};
    MenuManager* m = &menu;

    // The options button hangs from the title's parent, not the title, so it is a sibling that
    // does not depend on the title staying active.
    if (menu.title)
        if (GameObject* start = menu.title->transform().parent()) {
            auto& options = ui::Control(
                scene, "Options", *start, {kTopRight, {-110, 110}, {140, 140}}, "ui_button_round",
                [m] { m->Options(); }, {}, "icon_options");
            menu.startMenu.push_back(&options);
        }

    GameObject& screen = ui::Screen(scene, "OptionsScreen", true, kOptionsOrder);
    GameObject& strip = ui::Element(scene, "TitlesOptions", screen, {kTop, {0, 300}, {1800, 120}});
    strip.SetActive(false);
    menu.titlesOptions = &strip;
    GameObject& panel = ui::Element(scene, "OptionsMenu", screen, {kCentre, {0, 0}, {1080, 1920}});
    // The panel is only a 1080 by 1920 holder; it must not catch touches in the empty space around
    // its sections.
    panel.GetComponent<engine::UiElement>()->raycastTarget = false;
    panel.SetActive(false);
    menu.optionsMenu = &panel;

    // The first text names the objects and the second is the English caption, so the two may
    // differ, as with "Scores" and "Score". The order here must match titleTexts and the switch
    // below, which all use the same index.
    const std::array<std::pair<const char*, const char*>, kSectionCount> sections{{
        {"Sound", "Sound"},
        {"Language", "Language"},
        {"Scores", "Score"},
        {"Contact", "Contact Us"},
        {"Credits", "Credits"},
    }};
    const std::array<LabelRef Traductions::*, kSectionCount> titleTexts{
        &Traductions::sonido, &Traductions::idioma, &Traductions::puntuaciones,
        &Traductions::contacto, &Traductions::creditos};
    for (int i = 0; i < kSectionCount; ++i) {
        const auto [name, caption] = sections[static_cast<size_t>(i)];
        GameObject& section =
            ui::Picture(scene, std::string(name) + "Section", panel,
                        {kCentre, {static_cast<float>(i * kSectionStep), 120}, {900, 1200}},
                        "ui_panel")
                .gameObject();
        // Offsets are the negated positions: for section 3 the panel goes to -3240 and the strip
        // to -1080, which brings both the section and its title to x 0.
        const int panelX = -i * kSectionStep;
        const int stripX = -i * kTitleStep;
        auto& title = ui::Control(
            scene, std::string(name) + "Title", strip,
            {kCentre, {static_cast<float>(i * kTitleStep), 0}, {340, 110}}, "", [] {}, caption);
        // Added after creation because the handler passes on the title's own object, which does
        // not exist while the control is being made.
        title.AddListener([m, panelX, stripX, chosen = &title.gameObject()] {
            m->MoveMenuOptions(panelX);
            m->MoveOptionsTitles(stripX);
            m->FadeTitlesOptions(chosen);
        });
        title.gameObject().GetComponent<engine::Image>()->color = kClear;
        if (engine::Label* label = Caption(title)) {
            // The first title starts bright because its section is the one at x 0 before anything
            // has moved; the others start faded.
            label->color = i == 0 ? engine::Color{1, 1, 1, 1} : kFaded;
            if (texts) texts->*titleTexts[static_cast<size_t>(i)] = label;
        }
        switch (i) {
            case 0:
                build.Sound(section);
                // The comfort settings share the Sound section, so their layout has to fit around
                // the rows and the reset button placed there.
                BuildComfortPanel(scene, parts, section, texts);
                break;
            case 1:
                build.Language(section);
                break;
            case 2:
                build.Scores(section);
                break;
            case 3:
                build.Contact(section);
                break;
            // Index 4, the credits; a further section needs its own case, or it would get the
            // credits as well.
            default:
                build.Credits(section);
                break;
        }
    }

    auto& back = ui::Control(
        scene, "BackOptions", screen, {kTopLeft, {110, 110}, {140, 140}}, "ui_button_round",
        [m] {
            m->BackOptions();
            // The banner came with the screen and goes with it.
            m->HideBanner();
        },
        {}, "icon_back");
    back.gameObject().SetActive(false);
    menu.backOptionsButton = &back;

    BuildMessages(scene, menu, texts);
    BuildSignInPrompt(scene, menu, texts);
}

}  // namespace game
