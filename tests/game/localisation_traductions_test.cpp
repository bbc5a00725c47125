/*
 * Holds the expected wording of the game's texts in each language and compares it with what the
 * text component shows after a language is applied. A fixture wires every label field to a label
 * in a scene, applies languages through Apply or ApplyCode, and reads the result back through the
 * component's own reflection. Two further tests do without the fixture: one leaves most labels
 * unwired and listens to the log, the other makes score markers from a template under changing
 * languages. The tables of fields, rows and questions are joined by field name, so the names have
 * to agree between them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/scene.h"
#include "engine/ui/label.h"
#include "engine/ui/world_text.h"
#include "game/localisation/languages.h"
#include "game/localisation/linea_score_trad.h"
#include "game/localisation/traductions.h"

namespace {

using game::Traductions;

// One field and its wording in each language. The name must be the one the component reflects, as
// that is how the row finds its text.
struct Row {
    const char* field;
    // Given in the order English, Spanish, German; In() picks the one that belongs to a language.
    game::InEachLanguage<const char*> texts;
};

// The game's texts, exactly as the players read them.
// clang-format off
const Row kTexts[] = {
    {"musica", {"Music", "Música", "Musik"}},
    {"efectos", {"Effects", "Efectos", "Effekte"}},
    {"reiniciarTutorial", {"Reset Tutorial", "Reiniciar tutorial", "Tutorial neu starten"}},
    {"maximaPuntuacion", {"Max Score", "Puntuación máxima", "Maximalpunktzahl"}},
    {"logros", {"Achievements", "Logros", "Erfolge"}},
    {"clasificacion", {"Leaderboards", "Clasificación", "Bestenliste"}},
    {"cerrarSesion", {"Log Out", "Cerrar sesión", "Abmelden"}},
    {"iniciarSesion", {"Log In", "Iniciar sesión", "Anmelden"}},
    {"arteYsonido", {"Art & SFX", "Arte y sonido", "Grafik und Sound"}},
    {"animacion", {"Animations", "Animaciones", "Animationen"}},
    {"programacion", {"Programming", "Programación", "Programmierung"}},
    {"agradecimientos", {"Special Thanks", "Agradecimientos", "Besonderer Dank"}},
    {"sonido", {"Sound", "Sonido", "Klang"}},
    {"idioma", {"Language", "Idioma", "Sprache"}},
    {"puntuaciones", {"Scores", "Puntuaciones", "Punktzahlen"}},
    {"contacto", {"Contact Us", "Contáctanos", "Kontakt"}},
    {"creditos", {"Credits", "Créditos", "Mitwirkende"}},
    {"equipar", {"Equip", "Equipar", "Ausrüsten"}},
    {"continuar", {"Continue?", "Continuar?", "Fortsetzen?"}},
    {"gratis", {"Free", "Gratis", "Kostenlos"}},
    {"estrellas", {"Stars", "Estrellas", "Sterne"}},
    {"puntuacionFinal", {"Final Score", "Puntuación final", "Endpunktzahl"}},
    {"tienda", {"Shop", "Tienda", "Laden"}},
    {"confirmacionSalir", {"Leave the game?", "Seguro que quieres salir?", "Spiel verlassen?"}},
    {"si", {"Yes", "Sí", "Ja"}},
    {"no", {"No", "No", "Nein"}},
    {"confirmacionCompra", {"Buy this cape?", "Comprar esta capa?", "Diesen Umhang kaufen?"}},
    {"siComp", {"Yes", "Sí", "Ja"}},
    {"noComp", {"No", "No", "Nein"}},
    {"lastScore", {"Last Score", "Última puntuación", "Letzte Punktzahl"}},
    {"maxScore", {"Max Score", "Máxima puntuación", "Maximalpunktzahl"}},
    {"distintoIdioma", {"Language set to English", "Has cambiado el idioma a español", "Die Sprache ist auf Deutsch eingestellt"}},
    {"mismoIdioma", {"Language is already set to English", "El idioma ya está en español", "Die Sprache ist bereits auf Deutsch eingestellt"}},
    {"descripOriginal", {"The original cape", "La capa original", "Der ursprüngliche Umhang"}},
    {"descripJourney", {"Grants a huge boost at the start", "Otorga un gran impulso al comenzar", "Gewährt am Anfang einen starken Schub"}},
    {"descripAbsorb", {"Attracts nearby stars", "Atrae las estrellas cercanas", "Zieht die Sterne in der Nähe an"}},
    {"descripTime", {"Makes the light last longer", "Aumenta la duración de la luz", "Verlängert die Dauer des Lichts"}},
    {"descripLeyend", {"Grants thunder power", "Concede el poder del trueno", "Gewährt die Macht des Donners"}},
    {"descripAbyss", {"Resists the power of the Shadow", "Resiste el poder de la Sombra", "Widersteht der Macht des Schattens"}},
    {"luz", {"Light", "Luz", "Licht"}},
    {"viajero", {"Traveler", "Viajero", "Reisender"}},
    {"absorcion", {"Absorb", "Absorción", "Absorption"}},
    {"tiempo", {"Time", "Tiempo", "Zeit"}},
    {"leyenda", {"Legend", "Leyenda", "Legende"}},
    {"abismo", {"Abyss", "Abismo", "Abgrund"}},
    {"tuto1", {"Tap the screen to jump", "Pulsa la pantalla para saltar", "Tippe auf den Bildschirm, um zu springen"}},
    {"tuto2", {"Tilt your device to move", "Inclina el dispositivo para moverte", "Neige das Gerät, um dich zu bewegen"}},
    {"tuto3", {"Tap at the exact moment to perform a perfect jump", "Pulsa en el momento exacto para realizar un salto perfecto", "Tippe genau im richtigen Moment, um einen perfekten Sprung zu machen"}},
    {"tuto4", {"With these stars you can buy new capes in the main menu", "Con estas estrellas puedes comprar nuevas capas en el menú principal", "Mit diesen Sternen kannst du im Hauptmenü neue Umhänge kaufen"}},
    {"tuto5", {"You can double the stars of this run by watching an ad", "Si ves un anuncio, puedes duplicar las estrellas obtenidas en esta partida", "Sieh dir eine Werbung an, um die Sterne dieses Laufs zu verdoppeln"}},
    {"tuto6", {"You can also watch an ad in the main menu to get free stars", "En el menú principal, un anuncio también te da estrellas gratis", "Im Hauptmenü gibt es für eine Werbung auch kostenlose Sterne"}},
    {"kennenTuto1", {"With this cape you can collect thunder orbs, which trigger powerful jumps", "Con esta capa puedes acumular orbes de rayos con los que desencadenar poderosos saltos", "Mit diesem Umhang kannst du Donnerkugeln sammeln, die gewaltige Sprünge auslösen"}},
    {"kennenTuto2", {"This counter shows how many orbs you have collected", "En este contador puedes ver cuántos orbes tienes", "An diesem Zähler siehst du, wie viele Kugeln du gesammelt hast"}},
    {"continuarTuto1", {"Continue", "Continuar", "Weiter"}},
    {"continuarTuto2", {"Continue", "Continuar", "Weiter"}},
    {"continuarTuto3", {"Continue", "Continuar", "Weiter"}},
    {"continuarTuto4", {"Continue", "Continuar", "Weiter"}},
    {"continuarTuto5", {"Continue", "Continuar", "Weiter"}},
    {"resetearTutorial", {"Start a new game?", "Empezar una partida nueva?", "Ein neues Spiel starten?"}},
    {"logInGoogle", {"Log in to Google Play Games?", "Iniciar sesión en Google Play Juegos?", "Bei Google Play Spiele anmelden?"}},
    {"siGoogle", {"Yes", "Sí", "Ja"}},
    {"noGoogle", {"No", "No", "Nein"}},
    {"estrellasConseguidas", {"Stars earned: ", "Estrellas conseguidas: ", "Erhaltene Sterne: "}},
    {"tiempoRestante", {"You can watch an ad once every hour", "Podrás ver un anuncio cada hora", "Du kannst einmal pro Stunde eine Werbung ansehen"}},
    {"controles", {"Controls", "Controles", "Steuerung"}},
    {"tituloControles", {"Controls", "Controles", "Steuerung"}},
    {"saltar", {"Jump", "Saltar", "Springen"}},
    {"izquierda", {"Left", "Izquierda", "Links"}},
    {"derecha", {"Right", "Derecha", "Rechts"}},
    {"pausa", {"Pause / Back", "Pausa / Atrás", "Pause / Zurück"}},
    {"restablecerTeclas", {"Default Keys", "Teclas por defecto", "Standardtasten"}},
    {"movimientoReducido", {"Reduced Motion", "Menos movimiento", "Weniger Bewegung"}},
    {"altoContraste", {"High Contrast", "Alto contraste", "Hoher Kontrast"}},
    {"activado", {"On", "Sí", "An"}},
    {"desactivado", {"Off", "No", "Aus"}},
    {"pulsaTecla", {"Press a key (Escape cancels)", "Pulsa una tecla (Escape cancela)", "Drücke eine Taste (Escape bricht ab)"}},
    {"teclaCambiada", {"Swapped with: ", "Cambiada con: ", "Getauscht mit: "}},
    {"estrellasFinal", {"Stars", "Estrellas", "Sterne"}},
    {"mejorPuntuacion", {"Best", "Mejor", "Bestwert"}},
    {"nuevoRecord", {"New best!", "¡Nuevo récord!", "Neuer Rekord!"}},
    {"perfecto", {"Perfect!", "¡Perfecto!", "Perfekt!"}},
    {"anuncioViajero", {"Try the Traveler cape: a flying start to every climb", "Prueba la capa Viajero: una salida a toda velocidad en cada escalada", "Probiere den Umhang Reisender: ein fliegender Start in jeden Aufstieg"}},
    {"consejoRevivir", {"Tip: stars pay for a second chance when the Shadow catches you", "Consejo: las estrellas pagan una segunda oportunidad cuando la Sombra te atrapa", "Tipp: Sterne bezahlen eine zweite Chance, wenn dich der Schatten fängt"}},
    {"anuncioAbsorcion", {"The Absorb cape pulls the stars of the sky to you", "La capa Absorción atrae hacia ti las estrellas del cielo", "Der Umhang Absorption zieht die Sterne des Himmels zu dir"}},
    {"consejoPlataformas", {"Tip: breaking platforms hold for a moment only. Keep moving", "Consejo: las plataformas que se rompen solo aguantan un momento. No te detengas", "Tipp: Brechende Plattformen halten nur einen Moment. Bleib in Bewegung"}},
    {"repeticionCoincide", {"Replay matches: ", "La repetición coincide: ", "Wiederholung stimmt: "}},
    {"repeticionDistinta", {"Replay went its own way at frame ", "La repetición se desvió en el fotograma ", "Wiederholung wich ab bei Bild "}},
    {"estrellaSingular", {"star", "estrella", "Stern"}},
    {"estrellaPlural", {"stars", "estrellas", "Sterne"}},
    {"tuto1Teclado", {"Press {jump} to jump", "Pulsa {jump} para saltar", "Drücke {jump}, um zu springen"}},
    {"tuto2Teclado", {"Use {left} {right} to move", "Usa {left} {right} para moverte", "Mit {left} {right} bewegst du dich"}},
    {"tuto3Teclado", {"Press {jump} again just as you land for a perfect jump", "Pulsa {jump} otra vez justo al aterrizar: salto perfecto", "Drücke {jump} noch einmal genau beim Landen: perfekter Sprung"}},
    {"teclaEspacio", {"Space", "Espacio", "Leertaste"}},
    {"teclaIntro", {"Enter", "Intro", "Eingabe"}},
    {"omitirTuto", {"Skip", "Omitir", "Überspringen"}},
};
// clang-format on

struct LabelField {
    const char* name;
    // A pointer to a member, not to a label, so this one table can wire any instance through
    // trad->*field.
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
    {"omitirTuto", &Traductions::omitirTuto},
};
// clang-format on

// The question labels and the slot that holds each one's opening mark.
const struct {
    // Must also stand in kLabels, because Question looks the label up there by this name.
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
    // Holds copies of the texts, so a collected set stays as it was when the language changes
    // afterwards.
    std::map<std::string, std::string> texts;
    void Field(std::string_view, bool&) override {}
    void Field(std::string_view, int&) override {}
    void Field(std::string_view, int64_t&) override {}
    void Field(std::string_view, float&) override {}
    // Plain string fields are passed over: the texts checked here arrive through the read-only
    // overload for strings.
    void Field(std::string_view, std::string&) override {}
    void ReadOnly(std::string_view, double) override {}
    // Labels and plain strings both arrive here under their field names, so a row of kTexts need
    // not say which of the two it is.
    void ReadOnly(std::string_view name, std::string_view value) override {
        texts[std::string(name)] = value;
    }
};

// Takes a fresh snapshot on each call; a test has to call it again after applying another
// language.
std::map<std::string, std::string> Texts(Traductions& trad) {
    TextCollector collector;
    trad.Reflect(collector);
    return collector.texts;
}

// A text table whose every label is wired to a label of the scene; the question labels
// each have a first child (and a second one that the tables leave alone).
class LocalisationTexts : public ::testing::Test {
  protected:
    // The labels are wired first and the question marks second, since Question reaches a label's
    // object through the field that the first loop fills.
    void SetUp() override {
        trad = &scene.Create("Texts").AddComponent<Traductions>();
        for (const LabelField& label : kLabels) {
            engine::GameObject& object = scene.Create(label.name);
            auto& text = object.AddComponent<engine::Label>();
            // A text that no language has, so a label that was never written can be told from one
            // that was.
            text.text = "scene text";
            trad->*label.field = &text;
        }
        for (const auto& question : kQuestions) {
            engine::GameObject& label = Question(question.name);
            // The mark is made before the other child, which makes it child 0 and the other child
            // 1. The tests below rely on that order.
            trad->*question.mark = &scene.Create(std::string(question.name) + " mark", &label);
            scene.Create(std::string(question.name) + " other", &label);
        }
    }

    // Finds a label's scene object by its field name. It is usable only once SetUp has wired the
    // labels.
    engine::GameObject& Question(const std::string& name) {
        for (const LabelField& label : kLabels)
            if (name == label.name) return (trad->*label.field)->gameObject();
        // A name that is in kQuestions but not in kLabels stops the test with a clear message
        // instead of following a wrong field.
        throw std::runtime_error("no label " + name);
    }

    // Owns the objects the tests look at. The test framework makes a new fixture for each test, so
    // a language applied in one does not carry over to the next.
    engine::Scene scene;
    Traductions* trad = nullptr;
};

TEST_F(LocalisationTexts, EveryTextInEveryLanguage) {
    // The loop below checks only the rows it is given, so a row dropped from the table would pass
    // unnoticed without this count.
    ASSERT_EQ(std::size(kTexts), 95u);
    // Every language, and the first once more after the others.
    std::vector<const game::Language*> languages;
    for (const game::Language& language : game::kLanguages) languages.push_back(&language);
    // Coming back to the first language shows that nothing of the later ones is left behind.
    languages.push_back(&game::kLanguages.front());
    for (const game::Language* language : languages) {
        SCOPED_TRACE(std::string(language->code));
        // Twice in a row changes nothing more.
        for (int times = 0; times < 2; ++times) {
            // Apply takes the language's row itself; ApplyCode, used further down, starts from the
            // stored code and can fail.
            trad->Apply(*language);
            auto texts = Texts(*trad);
            // A field the component does not reflect is added here as an empty text, so it fails
            // the comparison by name. Markers such as {jump} are compared as they stand, because
            // the table keeps them unfilled.
            for (const Row& row : kTexts)
                EXPECT_EQ(texts[row.field], row.texts.In(*language)) << row.field;
            // This label is wired like the rest but belongs to no row, and it must keep the text
            // the scene gave it.
            EXPECT_EQ(texts["cambiarIdioma"], "scene text");
            // The 134 are the 52 wired labels of kLabels and 82 strings. A text added to the
            // component changes the sum, which is a reminder to give it a row or to count it here.
            EXPECT_EQ(texts.size(), 134u) << "the rows above, cambiarIdioma, the games views' "
                                             "texts, the tutorial's keys and the shops' strings";
        }
    }
}

TEST_F(LocalisationTexts, QuestionMarksShowOnlyInSpanish) {
    const struct {
        const char* code;
        bool shown;
    } cases[] = {{"Spanish", true}, {"English", false}, {"Spanish", true}, {"Deutsch", false}};
    // The order matters: Spanish comes a second time after English, so the marks must be switched
    // on again as well as off.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        ASSERT_TRUE(trad->ApplyCode(c.code));
        for (const auto& question : kQuestions) {
            SCOPED_TRACE(question.name);
            // The children are reached through the label, not through the mark fields, so this
            // sees what the scene would show.
            const engine::Transform& label = Question(question.name).transform();
            EXPECT_EQ(label.GetChild(0)->activeSelf(), c.shown);
            // Only the mark is switched; a label's other children stay on in every language.
            EXPECT_TRUE(label.GetChild(1)->activeSelf());
        }
    }
    // A label that is no question must not be hidden by the last change, which left the marks off.
    EXPECT_TRUE(trad->musica->gameObject().activeSelf());
}

// A save may hold a code of its own (an older game's, an edited file's): it applies
// nothing, and what was shown stays.
TEST_F(LocalisationTexts, ACodeNoLanguageHasAppliesNothing) {
    // Spanish is applied first because it differs from the first language in its texts and its
    // marks. A fallback to English for an unknown code would therefore show in the checks below.
    ASSERT_TRUE(trad->ApplyCode("Spanish"));
    // Besides an unknown word, these are near misses: the code in lower case, the language's own
    // name, its device code and nothing at all.
    for (const char* code : {"Klingon", "spanish", "Espa\u00f1ol", "es", ""}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(trad->ApplyCode(code));
        // The three checks cover the three things a language changes: a label, a plain string and
        // a question mark's visibility.
        EXPECT_EQ(trad->musica->text, "M\u00fasica");
        EXPECT_EQ(trad->lastScore, "\u00daltima puntuaci\u00f3n");
        EXPECT_TRUE(Question("continuar").transform().GetChild(0)->activeSelf());
    }
}

// The text must keep its closing space, since the number is put straight after it: "Stars earned:
// " and 50 give "Stars earned: 50".
TEST_F(LocalisationTexts, TheStarsMessageIsFollowedDirectlyByTheNumber) {
    trad->ApplyCode("English");
    EXPECT_EQ(trad->estrellasConseguidas + std::to_string(50), "Stars earned: 50");
    trad->ApplyCode("Spanish");
    EXPECT_EQ(trad->estrellasConseguidas + std::to_string(50), "Estrellas conseguidas: 50");
}

TEST(LocalisationUnwired, LabelsTheSceneLeftEmptyAreSkipped) {
    // Declared before the sink that refers to it, and kept until the old sink is back.
    std::vector<std::string> warnings;
    // Keeps only the warnings, so other log lines cannot upset the count below. The sink that was
    // set before is returned and saved, to be put back at the end.
    auto previous = engine::SetLogSink([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::kWarning) warnings.emplace_back(line);
    });
    engine::Scene scene;
    auto& trad = scene.Create("Texts").AddComponent<Traductions>();
    // One wired label, and a question label without the child it should have.
    trad.tienda = &scene.Create("Shop").AddComponent<engine::Label>();
    // This label has no child and its mark field is left empty, so it is a question with a text to
    // show but no mark to switch.
    trad.continuar = &scene.Create("Continue").AddComponent<engine::Label>();
    // Two languages are applied so that a warning repeated at each change would be counted twice.
    // The second is Spanish, the one that shows the marks, so the missing mark is really needed.
    trad.ApplyCode("Deutsch");
    trad.ApplyCode("Spanish");
    // Put back before the checks, because the temporary sink holds a reference to this test's own
    // list, which is gone once the test returns.
    engine::SetLogSink(previous);

    // The wired labels and the plain strings still get their texts, although most labels are
    // missing.
    EXPECT_EQ(trad.tienda->text, "Tienda");
    EXPECT_EQ(trad.continuar->text, "Continuar?");
    EXPECT_EQ(trad.lastScore, "Última puntuación");
    auto texts = Texts(trad);
    // Unwired labels are not reflected at all, so of the 52 only the two wired ones join the 82
    // strings.
    EXPECT_EQ(texts.size(), 84u) << "82 strings and the two wired labels";
    // This is an assertion that stops the test, as the lines below read the first warning.
    ASSERT_EQ(warnings.size(), 1u) << "said once, not at every language change";
    // The one message names what is missing: an unwired label has to be in it, and a wired one
    // must not be.
    EXPECT_NE(warnings[0].find("musica"), std::string::npos);
    EXPECT_EQ(warnings[0].find("tienda"), std::string::npos);
    // Left empty as well, yet not reported, in line with the fixture's test, where no language
    // writes to this label.
    EXPECT_EQ(warnings[0].find("cambiarIdioma"), std::string::npos);
    // The label is wired but its mark is not, so here it is the mark that is reported.
    EXPECT_NE(warnings[0].find("continuarMark"), std::string::npos);
    EXPECT_EQ(warnings[0].find("confirmacionSalirMark"), std::string::npos)
        << "a question whose label is missing too needs no mark";
}

TEST(LocalisationScoreMarker, AMarkerTakesTheLanguageAppliedWhenItIsMade) {
    engine::Scene scene;
    auto& trad = scene.Create("Texts").AddComponent<Traductions>();
    // A template to be copied: the marker's texts are read from the copies, and the template is
    // looked at again at the end.
    engine::GameObject& marker = scene.CreateTemplate("ScoreLine");
    auto& texts = marker.AddComponent<game::LineaScoreTrad>();
    // The children are made in this order, so child 0 holds the last score's text and child 1 the
    // maximum's; textOf relies on it.
    for (engine::ObjectRef* slot : {&texts.lastScoreText, &texts.maxScoreText}) {
        engine::GameObject& child = scene.Create("Text", &marker);
        // The copies start with this text, so finding it in one of them would mean no language was
        // taken.
        child.AddComponent<engine::WorldText>().text = "scene text";
        *slot = &child;
    }
    auto textOf = [](engine::GameObject& copy, int child) {
        return copy.transform().GetChild(child)->GetComponent<engine::WorldText>()->text;
    };

    // The language is applied before the copy is made, and the tick gives the copy a frame in
    // which to take its text.
    trad.ApplyCode("English");
    engine::GameObject& english = scene.Instantiate(marker, {0, 3, 0});
    scene.Tick(1.0f / 60);
    // The first marker is already in the scene when the language changes, and it gets one more
    // frame below in which it could change by mistake.
    trad.ApplyCode("Deutsch");
    engine::GameObject& german = scene.Instantiate(marker, {0, 6, 0});
    scene.Tick(1.0f / 60);

    EXPECT_EQ(textOf(german, 0), "Letzte Punktzahl");
    EXPECT_EQ(textOf(german, 1), "Maximalpunktzahl");
    // Checked after the change to German and a further tick: a marker keeps the language it was
    // made in and does not follow later changes.
    EXPECT_EQ(textOf(english, 0), "Last Score");
    EXPECT_EQ(textOf(english, 1), "Max Score");
    EXPECT_EQ(textOf(marker, 0), "scene text") << "the template itself is not touched";
}

}  // namespace
