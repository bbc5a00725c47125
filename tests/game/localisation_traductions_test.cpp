#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/scene.h"
#include "engine/ui/label.h"
#include "engine/ui/world_text.h"
#include "game/localisation/linea_score_trad.h"
#include "game/localisation/traductions.h"

namespace {

using game::Traductions;

struct Row {
    const char* field;
    const char* english;
    const char* spanish;
    const char* german;
};

// The game's texts, exactly as the players read them.
// clang-format off
const Row kTexts[] = {
    {"musica", "Music", "Musica", "Musik"},
    {"efectos", "Effects", "Efectos", "Effekte"},
    {"reiniciarTutorial", "Reset Tutorial", "Reiniciar Tutorial", "Tutorial neustarten"},
    {"maximaPuntuacion", "Max Score", "Puntuacion Máxima", "Maximalpunktzahl"},
    {"logros", "Achievements", "Logros", "Erfolge"},
    {"clasificacion", "Leaderboards", "Clasificación", "Bestenliste"},
    {"cerrarSesion", "Log Out", "Cerrar Sesión", "Abmelden"},
    {"iniciarSesion", "Log In", "Iniciar Sesión", "Anmelden"},
    {"arteYsonido", "Art & SFX", "Arte y Sonido", "Kunst und Sound"},
    {"animacion", "Animations", "Animaciones", "Animation"},
    {"programacion", "Programming", "Programación", "Programmierung"},
    {"agradecimientos", "Special Thanks", "Agradecimientos", "Besonderer Dank"},
    {"sonido", "Sound", "Sonido", "Klang"},
    {"idioma", "Language", "Idioma", "Sprache"},
    {"puntuaciones", "Score", "Puntuaciones", "Höchstpunktzahl"},
    {"contacto", "Contact Us", "Contactanos", "Kontakt"},
    {"creditos", "Credits", "Creditos", "Abspann"},
    {"equipar", "Equip", "Equipar", "Ausrüsten"},
    {"continuar", "Continue?", "Continuar?", "fortsetzen?"},
    {"gratis", "Free", "Gratis", "kostenlos"},
    {"estrellas", "Stars", "Estrellas", "Sterne"},
    {"puntuacionFinal", "Final Score", "Puntuación Final", "Endpunktzahl"},
    {"tienda", "Shop", "Tienda", "Geschäft"},
    {"confirmacionSalir", "Leave the game?", "Seguro que quieres salir?", "App verlassen?"},
    {"si", "Yes", "Si", "Ja"},
    {"no", "No", "No", "Nein"},
    {"confirmacionCompra", "Buy this cloak?", "Comprar esta capa?", "Möchtest du dein Kauf bestätigen?"},
    {"siComp", "Yes", "Si", "Ja"},
    {"noComp", "No", "No", "Nein"},
    {"lastScore", "Last Score", "Última Puntuación", "letzte Punktzahl"},
    {"maxScore", "Max Score", "Máxima Puntuación", "Maximalpunktzahl"},
    {"distintoIdioma", "Language set to English", "Has cambiado el idioma a Español", "Die sprache ist auf deutsch eingestellt"},
    {"mismoIdioma", "Language is already set to English", "El idioma ya esta en Español", "Die Sprache ist bereits auf deutsch eingestellt"},
    {"descripOriginal", "Original cloak", "Capa original", "Originalumhang"},
    {"descripJourney", "Grants a huge boost at start", "Otorga un gran impulso al comenzar", "Du bekommst am Anfang einen starken Schub"},
    {"descripAbsorb", "Attracts nearby stars", "Atrae las estrellas cercanas", "Zieht die Sterne in der Nähe an"},
    {"descripTime", "Increases light time duration", "Aumenta la duración de la luz", "Verlängert die Dauer des Lichts"},
    {"descripLeyend", "Grants thunder power", "Concede el poder del trueno", "Gewährt die Macht des Donners"},
    {"descripAbyss", "Resist the power of The Shadow", "Resiste el poder de las sombras", "Widerstand gegen die Macht des Schattens"},
    {"luz", "Light", "Luz", "Licht"},
    {"viajero", "Traveler", "Viajero", "Reisender"},
    {"absorcion", "Absorb", "Absorción", "Absorption"},
    {"tiempo", "Time", "Tiempo", "Zeit"},
    {"leyenda", "Legend", "Leyenda", "Legende"},
    {"abismo", "Abyss", "Abismo", "Abgrund"},
    {"tuto1", "Tap the screen to jump", "Pulsa la pantalla para saltar", "zum Springen auf den Bildschirm drücken"},
    {"tuto2", "Tilt your device to move", "Inclina el dispositivo para moverte", "das Gerät kippen zum Bewegen"},
    {"tuto3", "Tap in the exact moment to perform a perfect jump", "Presiona en el momento exacto para realizar un salto perfecto", "Drücken Sie genau im richtigen Moment, um einen Perfekten Sprung zu machen"},
    {"tuto4", "With this stars you can buy new cloaks at the main menu", "Con estas estrellas puedes comprar nuevas capas en el menu principal", "Mir diesen Sternen können Sie im Hauptmenü neue Umhänge kaufen"},
    {"tuto5", "You can double your obtained stars by watching an ad", "Si ves un anuncio puedes duplicar las estrellas obtenidas en esta partida", "Wenn du die Werbung siehst, kannst du die erhaltene Sterne in dem Spiel verdoppeln"},
    {"tuto6", "Also you can watch an ad to get free stars at the main menu", "Tambien puedes ver un anuncio en el menu y obtener estrellas gratis", "Du kannst auch Werbung im Hauptmenü sehen und kostenlose Sterne erhalten"},
    {"kennenTuto1", "With this cloak you can collect thunder orbs which trigger powerful jumps", "Con esta capa puedes acumular orbes de rayos con los que desencadenar poderosos saltos", "Mit diesem Umhang können Sie Donnerkugeln sammeln, die gewaltige Sprünge auslösen"},
    {"kennenTuto2", "In this counter you can see how many orbs you have collected", "En este contador puedes ver cuantos orbes tienes", "In diesem Zähler können Sie sehen, wie viele Kugeln Sie gesammelt haben"},
    {"continuarTuto1", "Continue", "Continuar", "fortsetzen"},
    {"continuarTuto2", "Continue", "Continuar", "fortsetzen"},
    {"continuarTuto3", "Continue", "Continuar", "fortsetzen"},
    {"continuarTuto4", "Continue", "Continuar", "fortsetzen"},
    {"continuarTuto5", "Continue", "Continuar", "fortsetzen"},
    {"resetearTutorial", "Start a new game?", "Empezar una partida nueva?", "Ein neues Spiel starten?"},
    {"logInGoogle", "Log Into Google Play services?", "Iniciar sesión en Google Play?", "sich bei den Google-Play-Diensten anmelden?"},
    {"siGoogle", "Yes", "Si", "Ja"},
    {"noGoogle", "No", "No", "Nein"},
    {"estrellasConseguidas", "Stars achieved: ", "Estrellas conseguidas: ", "Sterne erreicht: "},
    {"tiempoRestante", "You'll be able to see an ad every hour", "Podras ver un anuncio cada hora", "Sie werden stündlich eine Anzeige sehen können"},
    {"controles", "Controls", "Controles", "Steuerung"},
    {"tituloControles", "Controls", "Controles", "Steuerung"},
    {"saltar", "Jump", "Saltar", "Springen"},
    {"izquierda", "Left", "Izquierda", "Links"},
    {"derecha", "Right", "Derecha", "Rechts"},
    {"pausa", "Pause / Back", "Pausa / Atrás", "Pause / Zurück"},
    {"restablecerTeclas", "Default Keys", "Teclas por defecto", "Standardtasten"},
    {"movimientoReducido", "Reduced Motion", "Movimiento reducido", "Weniger Bewegung"},
    {"altoContraste", "High Contrast", "Alto contraste", "Hoher Kontrast"},
    {"activado", "On", "Sí", "An"},
    {"desactivado", "Off", "No", "Aus"},
    {"pulsaTecla", "Press a key (Escape cancels)", "Pulsa una tecla (Escape cancela)", "Drücke eine Taste (Escape bricht ab)"},
    {"teclaQuitada", "Now without a key: ", "Ahora sin tecla: ", "Jetzt ohne Taste: "},
    {"estrellasFinal", "Stars", "Estrellas", "Sterne"},
    {"mejorPuntuacion", "Best", "Mejor", "Bestwert"},
    {"nuevoRecord", "New best!", "¡Nuevo récord!", "Neuer Rekord!"},
    {"perfecto", "Perfect!", "¡Perfecto!", "Perfekt!"},
};
// clang-format on

struct LabelField {
    const char* name;
    game::LabelRef Traductions::*field;
};

// clang-format off
const LabelField kLabels[] = {
    {"musica", &Traductions::musica},
    {"efectos", &Traductions::efectos},
    {"reiniciarTutorial", &Traductions::reiniciarTutorial},
    {"maximaPuntuacion", &Traductions::maximaPuntuacion},
    {"logros", &Traductions::logros},
    {"clasificacion", &Traductions::clasificacion},
    {"cerrarSesion", &Traductions::cerrarSesion},
    {"iniciarSesion", &Traductions::iniciarSesion},
    {"arteYsonido", &Traductions::arteYsonido},
    {"animacion", &Traductions::animacion},
    {"programacion", &Traductions::programacion},
    {"agradecimientos", &Traductions::agradecimientos},
    {"sonido", &Traductions::sonido},
    {"idioma", &Traductions::idioma},
    {"puntuaciones", &Traductions::puntuaciones},
    {"contacto", &Traductions::contacto},
    {"creditos", &Traductions::creditos},
    {"equipar", &Traductions::equipar},
    {"continuar", &Traductions::continuar},
    {"gratis", &Traductions::gratis},
    {"estrellas", &Traductions::estrellas},
    {"puntuacionFinal", &Traductions::puntuacionFinal},
    {"tienda", &Traductions::tienda},
    {"confirmacionSalir", &Traductions::confirmacionSalir},
    {"si", &Traductions::si},
    {"no", &Traductions::no},
    {"confirmacionCompra", &Traductions::confirmacionCompra},
    {"siComp", &Traductions::siComp},
    {"noComp", &Traductions::noComp},
    {"cambiarIdioma", &Traductions::cambiarIdioma},
    {"continuarTuto1", &Traductions::continuarTuto1},
    {"continuarTuto2", &Traductions::continuarTuto2},
    {"continuarTuto3", &Traductions::continuarTuto3},
    {"continuarTuto4", &Traductions::continuarTuto4},
    {"continuarTuto5", &Traductions::continuarTuto5},
    {"resetearTutorial", &Traductions::resetearTutorial},
    {"logInGoogle", &Traductions::logInGoogle},
    {"siGoogle", &Traductions::siGoogle},
    {"noGoogle", &Traductions::noGoogle},
    {"controles", &Traductions::controles},
    {"tituloControles", &Traductions::tituloControles},
    {"saltar", &Traductions::saltar},
    {"izquierda", &Traductions::izquierda},
    {"derecha", &Traductions::derecha},
    {"pausa", &Traductions::pausa},
    {"restablecerTeclas", &Traductions::restablecerTeclas},
    {"movimientoReducido", &Traductions::movimientoReducido},
    {"altoContraste", &Traductions::altoContraste},
    {"estrellasFinal", &Traductions::estrellasFinal},
    {"mejorPuntuacion", &Traductions::mejorPuntuacion},
    {"nuevoRecord", &Traductions::nuevoRecord},
};
// clang-format on

// The question labels and the slot that holds each one's opening mark.
const struct {
    const char* name;
    engine::ObjectRef Traductions::*mark;
} kQuestions[] = {{"continuar", &Traductions::continuarMark},
                  {"confirmacionSalir", &Traductions::confirmacionSalirMark},
                  {"confirmacionCompra", &Traductions::confirmacionCompraMark},
                  {"resetearTutorial", &Traductions::resetearTutorialMark},
                  {"logInGoogle", &Traductions::logInGoogleMark}};

// Every text the dump shows, by field name.
class TextCollector : public engine::FieldVisitor {
  public:
    std::map<std::string, std::string> texts;
    void Field(std::string_view, bool&) override {}
    void Field(std::string_view, int&) override {}
    void Field(std::string_view, int64_t&) override {}
    void Field(std::string_view, float&) override {}
    void Field(std::string_view, std::string&) override {}
    void ReadOnly(std::string_view, double) override {}
    void ReadOnly(std::string_view name, std::string_view value) override {
        texts[std::string(name)] = value;
    }
};

std::map<std::string, std::string> Texts(Traductions& trad) {
    TextCollector collector;
    trad.Reflect(collector);
    return collector.texts;
}

// A text table whose every label is wired to a label of the scene; the question labels
// each have a first child (and a second one that the tables leave alone).
class LocalisationTexts : public ::testing::Test {
  protected:
    void SetUp() override {
        trad = &scene.Create("Texts").AddComponent<Traductions>();
        for (const LabelField& label : kLabels) {
            engine::GameObject& object = scene.Create(label.name);
            auto& text = object.AddComponent<engine::Label>();
            text.text = "scene text";
            trad->*label.field = &text;
        }
        for (const auto& question : kQuestions) {
            engine::GameObject& label = Question(question.name);
            trad->*question.mark = &scene.Create(std::string(question.name) + " mark", &label);
            scene.Create(std::string(question.name) + " other", &label);
        }
    }

    engine::GameObject& Question(const std::string& name) {
        for (const LabelField& label : kLabels)
            if (name == label.name) return (trad->*label.field)->gameObject();
        throw std::runtime_error("no label " + name);
    }

    engine::Scene scene;
    Traductions* trad = nullptr;
};

struct Language {
    const char* name;
    void (Traductions::*apply)();
    const char* Row::*text;
};

TEST_F(LocalisationTexts, EveryTextInEveryLanguage) {
    ASSERT_EQ(std::size(kTexts), 81u);
    const Language languages[] = {
        {"English", &Traductions::English, &Row::english},
        {"Spanish", &Traductions::Spanish, &Row::spanish},
        {"German", &Traductions::Deutsch, &Row::german},
        {"English again", &Traductions::English, &Row::english},
    };
    for (const Language& language : languages) {
        SCOPED_TRACE(language.name);
        // Twice in a row changes nothing more.
        for (int times = 0; times < 2; ++times) {
            std::invoke(language.apply, trad);
            auto texts = Texts(*trad);
            for (const Row& row : kTexts)
                EXPECT_EQ(texts[row.field], row.*language.text) << row.field;
            EXPECT_EQ(texts["cambiarIdioma"], "scene text");
            EXPECT_EQ(texts.size(), 120u) << "the rows above, cambiarIdioma, the games views' "
                                             "texts and the shops' five strings";
        }
    }
}

TEST_F(LocalisationTexts, QuestionMarksShowOnlyInSpanish) {
    const struct {
        void (Traductions::*apply)();
        bool shown;
    } cases[] = {{&Traductions::Spanish, true},
                 {&Traductions::English, false},
                 {&Traductions::Spanish, true},
                 {&Traductions::Deutsch, false}};
    for (const auto& c : cases) {
        std::invoke(c.apply, trad);
        for (const auto& question : kQuestions) {
            SCOPED_TRACE(question.name);
            const engine::Transform& label = Question(question.name).transform();
            EXPECT_EQ(label.GetChild(0)->activeSelf(), c.shown);
            EXPECT_TRUE(label.GetChild(1)->activeSelf());
        }
    }
    EXPECT_TRUE(trad->musica->gameObject().activeSelf());
}

TEST_F(LocalisationTexts, TheStarsMessageIsFollowedDirectlyByTheNumber) {
    trad->English();
    EXPECT_EQ(trad->estrellasConseguidas + std::to_string(50), "Stars achieved: 50");
    trad->Spanish();
    EXPECT_EQ(trad->estrellasConseguidas + std::to_string(50), "Estrellas conseguidas: 50");
}

TEST(LocalisationUnwired, LabelsTheSceneLeftEmptyAreSkipped) {
    std::vector<std::string> warnings;
    auto previous = engine::SetLogSink([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::kWarning) warnings.emplace_back(line);
    });
    engine::Scene scene;
    auto& trad = scene.Create("Texts").AddComponent<Traductions>();
    // One wired label, and a question label without the child it should have.
    trad.tienda = &scene.Create("Shop").AddComponent<engine::Label>();
    trad.continuar = &scene.Create("Continue").AddComponent<engine::Label>();
    trad.Deutsch();
    trad.Spanish();
    engine::SetLogSink(previous);

    EXPECT_EQ(trad.tienda->text, "Tienda");
    EXPECT_EQ(trad.continuar->text, "Continuar?");
    EXPECT_EQ(trad.lastScore, "Última Puntuación");
    auto texts = Texts(trad);
    EXPECT_EQ(texts.size(), 71u) << "69 strings and the two wired labels";
    ASSERT_EQ(warnings.size(), 1u) << "said once, not at every language change";
    EXPECT_NE(warnings[0].find("musica"), std::string::npos);
    EXPECT_EQ(warnings[0].find("tienda"), std::string::npos);
    EXPECT_EQ(warnings[0].find("cambiarIdioma"), std::string::npos);
    EXPECT_NE(warnings[0].find("continuarMark"), std::string::npos);
    EXPECT_EQ(warnings[0].find("confirmacionSalirMark"), std::string::npos)
        << "a question whose label is missing too needs no mark";
}

TEST(LocalisationScoreMarker, AMarkerTakesTheLanguageAppliedWhenItIsMade) {
    engine::Scene scene;
    auto& trad = scene.Create("Texts").AddComponent<Traductions>();
    engine::GameObject& marker = scene.CreateTemplate("ScoreLine");
    auto& texts = marker.AddComponent<game::LineaScoreTrad>();
    for (engine::ObjectRef* slot : {&texts.lastScoreText, &texts.maxScoreText}) {
        engine::GameObject& child = scene.Create("Text", &marker);
        child.AddComponent<engine::WorldText>().text = "scene text";
        *slot = &child;
    }
    auto textOf = [](engine::GameObject& copy, int child) {
        return copy.transform().GetChild(child)->GetComponent<engine::WorldText>()->text;
    };

    trad.English();
    engine::GameObject& english = scene.Instantiate(marker, {0, 3, 0});
    scene.Tick(1.0f / 60);
    trad.Deutsch();
    engine::GameObject& german = scene.Instantiate(marker, {0, 6, 0});
    scene.Tick(1.0f / 60);

    EXPECT_EQ(textOf(german, 0), "letzte Punktzahl");
    EXPECT_EQ(textOf(german, 1), "Maximalpunktzahl");
    EXPECT_EQ(textOf(english, 0), "Last Score");
    EXPECT_EQ(textOf(english, 1), "Max Score");
    EXPECT_EQ(textOf(marker, 0), "scene text") << "the template itself is not touched";
}

}  // namespace
