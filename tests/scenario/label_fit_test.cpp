// Every text of every screen fits the box it is drawn in, in each language, on a narrow, a
// middling and a tall screen: a line never runs past its label's rectangle, and a wrapping
// text never grows taller than it (where it would run into the control below).
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/font_library.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_element.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/world_text.h"
#include "game/localisation/languages.h"
#include "game/localisation/traductions.h"
#include "game/scene/localised_label.h"
#include "tests/scenario/scenario_fixture.h"

namespace scenario {
namespace {

using game::Traductions;
using Text = std::string Traductions::*;

// The texts the game writes into a label only when it shows them: each label with every
// text it can be given (the number a message ends with stands in as its widest digits).
struct Shown {
    const char* label;
    std::vector<Text> texts;
    const char* suffix = "";
};
const std::vector<Shown>& ShownTexts() {
    static const std::vector<Shown> shown{
        {"FirstTutorialText", {&Traductions::tuto1}},
        {"SecondTutorialText", {&Traductions::tuto2}},
        {"ThirdTutorialText", {&Traductions::tuto3}},
        {"FourthTutorialText", {&Traductions::tuto4}},
        {"FifthTutorialText", {&Traductions::tuto5}},
        {"SixthTutorialText", {&Traductions::tuto6}},
        {"KennenTutorial1Text", {&Traductions::kennenTuto1}},
        {"KennenTutorial2Text", {&Traductions::kennenTuto2}},
        {"CapeName",
         {&Traductions::luz, &Traductions::viajero, &Traductions::absorcion, &Traductions::tiempo,
          &Traductions::leyenda, &Traductions::abismo}},
        {"CapeDescription",
         {&Traductions::descripOriginal, &Traductions::descripJourney, &Traductions::descripAbsorb,
          &Traductions::descripTime, &Traductions::descripLeyend, &Traductions::descripAbyss}},
        {"ChangeLanguageMessage", {&Traductions::distintoIdioma, &Traductions::mismoIdioma}},
        {"FreeStarsText", {&Traductions::tiempoRestante}},
        {"FreeStarsText", {&Traductions::estrellasConseguidas}, "50"},
        {"AdMessage",
         {&Traductions::anuncioViajero, &Traductions::consejoRevivir,
          &Traductions::anuncioAbsorcion, &Traductions::consejoPlataformas}},
        {"Achievement1Name",
         {&Traductions::logroOrion, &Traductions::logroUrsaMinor, &Traductions::logroUrsaMaior,
          &Traductions::logroCassiopeia, &Traductions::logroArgoNavis, &Traductions::logroAndromeda,
          &Traductions::logroPoorLittleThing, &Traductions::logroTraveler,
          &Traductions::logroAbsorption, &Traductions::logroTime, &Traductions::logroLegend,
          &Traductions::logroAbyss, &Traductions::logroCollector}},
        {"Achievement1Description",
         {&Traductions::descripLogroOrion, &Traductions::descripLogroUrsaMinor,
          &Traductions::descripLogroUrsaMaior, &Traductions::descripLogroCassiopeia,
          &Traductions::descripLogroArgoNavis, &Traductions::descripLogroAndromeda,
          &Traductions::descripLogroPoorLittleThing, &Traductions::descripLogroTraveler,
          &Traductions::descripLogroAbsorption, &Traductions::descripLogroTime,
          &Traductions::descripLogroLegend, &Traductions::descripLogroAbyss,
          &Traductions::descripLogroCollector}},
        {"Achievement1State", {&Traductions::logroBloqueado, &Traductions::logroDesbloqueado}},
        {"AchievementsViewNote", {&Traductions::sinSesionLogros}},
        {"LeaderboardViewNote",
         {&Traductions::sinSesionClasificacion, &Traductions::sinPuntuaciones}},
        {"ControlsPrompt", {&Traductions::pulsaTecla}},
    };
    return shown;
}

struct Size {
    int width;
    int height;
};

// What the label's text takes on the screen, measured as the label rasterises it: the
// shown opening mark glued in front, the face and weight it is set in, wrapped at its
// rectangle's width when it wraps.
struct Measured {
    int w = 0;
    int h = 0;
    bool measured = false;
};
Measured Measure(engine::UiSystem& ui, const engine::Label& label, const engine::PixelRect& area) {
    const int pixels = std::clamp(static_cast<int>(std::lround(label.fontSize * ui.canvas().scale)),
                                  1, engine::Label::kMaxPixelSize);
    TTF_Font* font = ui.fonts().Get(pixels, label.bold, label.display);
    if (!font) return {};
    const engine::Label* lead = label.Lead();
    const std::string shown = (lead ? lead->text : std::string()) + label.text;
    Measured m;
    if (label.wrap || shown.find('\n') != std::string::npos) {
        const auto width = static_cast<Uint32>(std::max(1L, std::lround(area.w)));
        SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(
            font, shown.c_str(), {255, 255, 255, 255}, label.wrap ? width : 0);
        if (!surface) return {};
        m = {surface->w, surface->h, true};
        SDL_FreeSurface(surface);
    } else if (TTF_SizeUTF8(font, shown.c_str(), &m.w, &m.h) == 0) {
        m.measured = true;
    }
    return m;
}

// Each label's own problem, if it has one: "name: 'text' is 412 px wide in a 380 px box".
std::string Misfit(engine::UiSystem& ui, const engine::Label& label) {
    const engine::PixelRect area = label.GetComponent<engine::UiElement>()->ScreenRect();
    const Measured m = Measure(ui, label, area);
    if (!m.measured) return "";
    const std::string who = label.gameObject().name() + ": '" + label.text + "' is ";
    // A pixel of slack for the rounding of the rectangle's edges.
    if (static_cast<float>(m.w) > area.w + 1)
        return who + std::to_string(m.w) + " px wide in a " +
               std::to_string(static_cast<int>(area.w)) + " px box";
    if (label.wrap && static_cast<float>(m.h) > area.h + 1)
        return who + std::to_string(m.h) + " px tall in a " +
               std::to_string(static_cast<int>(area.h)) + " px box";
    return "";
}

void ApplyLanguage(engine::Scene& scene, const game::Language& language) {
    auto& player = *scene.FindObjectOfType<game::PlayerController>();
    player.idioma = language.code;
    scene.FindObjectOfType<Traductions>()->Apply(language);
    // The screens' own labels follow the language once they are shown; shown or not, they
    // take it now.
    for (engine::Component* c : scene.ComponentsOfType(typeid(game::LocalisedLabel)))
        static_cast<game::LocalisedLabel&>(*c).Start();
}

class LabelFit : public ScenarioTest {};

TEST_F(LabelFit, EveryTextFitsItsBoxInEachLanguageOnEveryScreen) {
    const Size sizes[] = {{360, 1000}, {540, 960}, {1080, 1920}};
    for (const Size& size : sizes) {
        app::Options options = Game::MakeOptions(1, dataDir());
        options.screenWidth = size.width;
        options.screenHeight = size.height;
        options.screenGiven = true;
        app::GameApp app(options);
        engine::Scene& scene = app.scene();
        app.Frame(app.frameTime());
        auto& ui = scene.System<engine::UiSystem>();
        if (!ui.fonts().available()) GTEST_SKIP() << "DejaVu Sans is not installed";
        for (const game::Language& language : game::kLanguages) {
            SCOPED_TRACE(std::string(language.code) + " on " + std::to_string(size.width) + "x" +
                         std::to_string(size.height));
            ApplyLanguage(scene, language);
            const auto& trad = *scene.FindObjectOfType<Traductions>();
            int checked = 0;
            // Every label the scene holds, shown now or not: the screens that are closed are
            // laid out all the same.
            for (engine::Component* c : scene.ComponentsOfType(typeid(engine::Label))) {
                const auto& label = static_cast<const engine::Label&>(*c);
                if (label.leadsParent || label.text.empty()) continue;
                const std::string misfit = Misfit(ui, label);
                EXPECT_EQ(misfit, "");
                ++checked;
            }
            EXPECT_GT(checked, 50) << "the scene's labels were not found";
            // The texts a label only gets while it is shown, each tried in its label.
            for (const Shown& shown : ShownTexts()) {
                engine::GameObject* object = nullptr;
                for (engine::Component* c : scene.ComponentsOfType(typeid(engine::Label)))
                    if (c->gameObject().name() == shown.label) object = &c->gameObject();
                EXPECT_NE(object, nullptr) << "no label " << shown.label;
                if (!object) continue;
                auto& label = *object->GetComponent<engine::Label>();
                const std::string before = label.text;
                for (Text text : shown.texts) {
                    label.text = trad.*text + shown.suffix;
                    EXPECT_EQ(Misfit(ui, label), "");
                }
                label.text = before;
            }
        }
    }
}

}  // namespace
}  // namespace scenario
