/*
 * Holds the shared texts in three languages and writes one language's set into the scene's labels
 * and into plain strings that other code reads. ApplyCode turns a language code into a row of
 * kLanguages and hands it to Apply, which walks kTable for the texts and then kQuestions for the
 * opening marks. Reflect walks the same kTable to show the current texts, so one row serves both
 * the screen and the dump. Labels or marks the scene did not supply are gathered during Apply and
 * reported in a single warning, while the remaining texts are still written.
 */
#include "game/localisation/traductions.h"

#include <array>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/label.h"

namespace game {
namespace {

// One row of the table, in field order: a label or a string field and its texts in the
// language table's order (none for the one label the options screen writes).
struct Entry {
    // The name identifies the row in two places: Reflect passes it to the visitor, and Apply lists
    // it in the warning about empty labels. It is a plain literal that the compiler does not check
    // against the member beside it, so renaming a field means changing both.
    const char* name;
    // A pointer to member picks the field without naming an object, which lets the table be
    // constexpr and serve whichever Traductions applies it through this->*. A row sets either this
    // or the string member and leaves the other null; the loops test the string first and take a
    // null there to mean that this one is set.
    LabelRef Traductions::*label;
    std::string Traductions::*string;
    // Column 0 is English, 1 Spanish and 2 German, following kLanguages: the musica row holds
    // Music, Música and Musik. The constructor takes one text per language, so a row with two
    // texts does not compile, while empty braces build a set of null pointers. Swapped columns do
    // compile, so their order has to be kept by hand.
    InEachLanguage<const char*> texts;
};

// clang-format off
constexpr std::array<Entry, 138> kTable{{
    {"musica", &Traductions::musica, nullptr, {"Music", "Música", "Musik"}},
    {"efectos", &Traductions::efectos, nullptr, {"Effects", "Efectos", "Effekte"}},
    {"reiniciarTutorial", &Traductions::reiniciarTutorial, nullptr, {"Reset Tutorial", "Reiniciar tutorial", "Tutorial neu starten"}},
    {"maximaPuntuacion", &Traductions::maximaPuntuacion, nullptr, {"Max Score", "Puntuación máxima", "Maximalpunktzahl"}},
    {"logros", &Traductions::logros, nullptr, {"Achievements", "Logros", "Erfolge"}},
    {"clasificacion", &Traductions::clasificacion, nullptr, {"Leaderboards", "Clasificación", "Bestenliste"}},
    {"cerrarSesion", &Traductions::cerrarSesion, nullptr, {"Log Out", "Cerrar sesión", "Abmelden"}},
    {"iniciarSesion", &Traductions::iniciarSesion, nullptr, {"Log In", "Iniciar sesión", "Anmelden"}},
    {"arteYsonido", &Traductions::arteYsonido, nullptr, {"Art & SFX", "Arte y sonido", "Grafik und Sound"}},
    {"animacion", &Traductions::animacion, nullptr, {"Animations", "Animaciones", "Animationen"}},
    {"programacion", &Traductions::programacion, nullptr, {"Programming", "Programación", "Programmierung"}},
    {"agradecimientos", &Traductions::agradecimientos, nullptr, {"Special Thanks", "Agradecimientos", "Besonderer Dank"}},
    {"sonido", &Traductions::sonido, nullptr, {"Sound", "Sonido", "Klang"}},
    {"idioma", &Traductions::idioma, nullptr, {"Language", "Idioma", "Sprache"}},
    {"puntuaciones", &Traductions::puntuaciones, nullptr, {"Scores", "Puntuaciones", "Punktzahlen"}},
    {"contacto", &Traductions::contacto, nullptr, {"Contact Us", "Contáctanos", "Kontakt"}},
    {"creditos", &Traductions::creditos, nullptr, {"Credits", "Créditos", "Mitwirkende"}},
    {"equipar", &Traductions::equipar, nullptr, {"Equip", "Equipar", "Ausrüsten"}},
    {"continuar", &Traductions::continuar, nullptr, {"Continue?", "Continuar?", "Fortsetzen?"}},
    {"gratis", &Traductions::gratis, nullptr, {"Free", "Gratis", "Kostenlos"}},
    {"estrellas", &Traductions::estrellas, nullptr, {"Stars", "Estrellas", "Sterne"}},
    {"puntuacionFinal", &Traductions::puntuacionFinal, nullptr, {"Final Score", "Puntuación final", "Endpunktzahl"}},
    {"tienda", &Traductions::tienda, nullptr, {"Shop", "Tienda", "Laden"}},
    {"confirmacionSalir", &Traductions::confirmacionSalir, nullptr, {"Leave the game?", "Seguro que quieres salir?", "Spiel verlassen?"}},
    {"si", &Traductions::si, nullptr, {"Yes", "Sí", "Ja"}},
    {"no", &Traductions::no, nullptr, {"No", "No", "Nein"}},
    {"confirmacionCompra", &Traductions::confirmacionCompra, nullptr, {"Buy this cape?", "Comprar esta capa?", "Diesen Umhang kaufen?"}},
    {"siComp", &Traductions::siComp, nullptr, {"Yes", "Sí", "Ja"}},
    {"noComp", &Traductions::noComp, nullptr, {"No", "No", "Nein"}},
    {"cambiarIdioma", &Traductions::cambiarIdioma, nullptr, {}},
    {"lastScore", nullptr, &Traductions::lastScore, {"Last Score", "Última puntuación", "Letzte Punktzahl"}},
    {"maxScore", nullptr, &Traductions::maxScore, {"Max Score", "Máxima puntuación", "Maximalpunktzahl"}},
    {"distintoIdioma", nullptr, &Traductions::distintoIdioma, {"Language set to English", "Has cambiado el idioma a español", "Die Sprache ist auf Deutsch eingestellt"}},
    {"mismoIdioma", nullptr, &Traductions::mismoIdioma, {"Language is already set to English", "El idioma ya está en español", "Die Sprache ist bereits auf Deutsch eingestellt"}},
    {"descripOriginal", nullptr, &Traductions::descripOriginal, {"The original cape", "La capa original", "Der ursprüngliche Umhang"}},
    {"descripJourney", nullptr, &Traductions::descripJourney, {"Grants a huge boost at the start", "Otorga un gran impulso al comenzar", "Gewährt am Anfang einen starken Schub"}},
    {"descripAbsorb", nullptr, &Traductions::descripAbsorb, {"Attracts nearby stars", "Atrae las estrellas cercanas", "Zieht die Sterne in der Nähe an"}},
    {"descripTime", nullptr, &Traductions::descripTime, {"Makes the light last longer", "Aumenta la duración de la luz", "Verlängert die Dauer des Lichts"}},
    {"descripLeyend", nullptr, &Traductions::descripLeyend, {"Grants thunder power", "Concede el poder del trueno", "Gewährt die Macht des Donners"}},
    {"descripAbyss", nullptr, &Traductions::descripAbyss, {"Resists the power of the Shadow", "Resiste el poder de la Sombra", "Widersteht der Macht des Schattens"}},
    {"luz", nullptr, &Traductions::luz, {"Light", "Luz", "Licht"}},
    {"viajero", nullptr, &Traductions::viajero, {"Traveler", "Viajero", "Reisender"}},
    {"absorcion", nullptr, &Traductions::absorcion, {"Absorb", "Absorción", "Absorption"}},
    {"tiempo", nullptr, &Traductions::tiempo, {"Time", "Tiempo", "Zeit"}},
    {"leyenda", nullptr, &Traductions::leyenda, {"Legend", "Leyenda", "Legende"}},
    {"abismo", nullptr, &Traductions::abismo, {"Abyss", "Abismo", "Abgrund"}},
    {"tuto1", nullptr, &Traductions::tuto1, {"Tap the screen to jump", "Pulsa la pantalla para saltar", "Tippe auf den Bildschirm, um zu springen"}},
    {"tuto2", nullptr, &Traductions::tuto2, {"Tilt your device to move", "Inclina el dispositivo para moverte", "Neige das Gerät, um dich zu bewegen"}},
    {"tuto3", nullptr, &Traductions::tuto3, {"Tap at the exact moment to perform a perfect jump", "Pulsa en el momento exacto para realizar un salto perfecto", "Tippe genau im richtigen Moment, um einen perfekten Sprung zu machen"}},
    {"tuto4", nullptr, &Traductions::tuto4, {"With these stars you can buy new capes in the main menu", "Con estas estrellas puedes comprar nuevas capas en el menú principal", "Mit diesen Sternen kannst du im Hauptmenü neue Umhänge kaufen"}},
    {"tuto5", nullptr, &Traductions::tuto5, {"You can double the stars of this run by watching an ad", "Si ves un anuncio, puedes duplicar las estrellas obtenidas en esta partida", "Sieh dir eine Werbung an, um die Sterne dieses Laufs zu verdoppeln"}},
    {"tuto6", nullptr, &Traductions::tuto6, {"You can also watch an ad in the main menu to get free stars", "En el menú principal, un anuncio también te da estrellas gratis", "Im Hauptmenü gibt es für eine Werbung auch kostenlose Sterne"}},
    {"kennenTuto1", nullptr, &Traductions::kennenTuto1, {"With this cape you can collect thunder orbs, which trigger powerful jumps", "Con esta capa puedes acumular orbes de rayos con los que desencadenar poderosos saltos", "Mit diesem Umhang kannst du Donnerkugeln sammeln, die gewaltige Sprünge auslösen"}},
    {"kennenTuto2", nullptr, &Traductions::kennenTuto2, {"This counter shows how many orbs you have collected", "En este contador puedes ver cuántos orbes tienes", "An diesem Zähler siehst du, wie viele Kugeln du gesammelt hast"}},
    {"continuarTuto1", &Traductions::continuarTuto1, nullptr, {"Continue", "Continuar", "Weiter"}},
    {"continuarTuto2", &Traductions::continuarTuto2, nullptr, {"Continue", "Continuar", "Weiter"}},
    {"continuarTuto3", &Traductions::continuarTuto3, nullptr, {"Continue", "Continuar", "Weiter"}},
    {"continuarTuto4", &Traductions::continuarTuto4, nullptr, {"Continue", "Continuar", "Weiter"}},
    {"continuarTuto5", &Traductions::continuarTuto5, nullptr, {"Continue", "Continuar", "Weiter"}},
    {"resetearTutorial", &Traductions::resetearTutorial, nullptr, {"Start a new game?", "Empezar una partida nueva?", "Ein neues Spiel starten?"}},
    {"logInGoogle", &Traductions::logInGoogle, nullptr, {"Log in to Google Play Games?", "Iniciar sesión en Google Play Juegos?", "Bei Google Play Spiele anmelden?"}},
    {"siGoogle", &Traductions::siGoogle, nullptr, {"Yes", "Sí", "Ja"}},
    {"noGoogle", &Traductions::noGoogle, nullptr, {"No", "No", "Nein"}},
    {"estrellasConseguidas", nullptr, &Traductions::estrellasConseguidas, {"Stars earned: ", "Estrellas conseguidas: ", "Erhaltene Sterne: "}},
    {"tiempoRestante", nullptr, &Traductions::tiempoRestante, {"You can watch an ad once every hour", "Podrás ver un anuncio cada hora", "Du kannst einmal pro Stunde eine Werbung ansehen"}},
    {"controles", &Traductions::controles, nullptr, {"Controls", "Controles", "Steuerung"}},
    {"tituloControles", &Traductions::tituloControles, nullptr, {"Controls", "Controles", "Steuerung"}},
    {"saltar", &Traductions::saltar, nullptr, {"Jump", "Saltar", "Springen"}},
    {"izquierda", &Traductions::izquierda, nullptr, {"Left", "Izquierda", "Links"}},
    {"derecha", &Traductions::derecha, nullptr, {"Right", "Derecha", "Rechts"}},
    {"pausa", &Traductions::pausa, nullptr, {"Pause / Back", "Pausa / Atrás", "Pause / Zurück"}},
    {"restablecerTeclas", &Traductions::restablecerTeclas, nullptr, {"Default Keys", "Teclas por defecto", "Standardtasten"}},
    {"movimientoReducido", &Traductions::movimientoReducido, nullptr, {"Reduced Motion", "Menos movimiento", "Weniger Bewegung"}},
    {"altoContraste", &Traductions::altoContraste, nullptr, {"High Contrast", "Alto contraste", "Hoher Kontrast"}},
    {"activado", nullptr, &Traductions::activado, {"On", "Sí", "An"}},
    {"desactivado", nullptr, &Traductions::desactivado, {"Off", "No", "Aus"}},
    {"pulsaTecla", nullptr, &Traductions::pulsaTecla, {"Press a key (Escape cancels)", "Pulsa una tecla (Escape cancela)", "Drücke eine Taste (Escape bricht ab)"}},
    {"teclaCambiada", nullptr, &Traductions::teclaCambiada, {"Swapped with: ", "Cambiada con: ", "Getauscht mit: "}},
    {"estrellasFinal", &Traductions::estrellasFinal, nullptr, {"Stars", "Estrellas", "Sterne"}},
    {"mejorPuntuacion", &Traductions::mejorPuntuacion, nullptr, {"Best", "Mejor", "Bestwert"}},
    {"nuevoRecord", &Traductions::nuevoRecord, nullptr, {"New best!", "¡Nuevo récord!", "Neuer Rekord!"}},
    {"perfecto", nullptr, &Traductions::perfecto, {"Perfect!", "¡Perfecto!", "Perfekt!"}},
    {"logroOrion", nullptr, &Traductions::logroOrion, {"Orion", "Orión", "Orion"}},
    {"descripLogroOrion", nullptr, &Traductions::descripLogroOrion, {"Climb to 100 in one run", "Sube hasta 100 en una partida", "Erreiche 100 in einem Lauf"}},
    {"logroUrsaMinor", nullptr, &Traductions::logroUrsaMinor, {"Ursa Minor", "Osa Menor", "Kleiner Bär"}},
    {"descripLogroUrsaMinor", nullptr, &Traductions::descripLogroUrsaMinor, {"Climb to 200 in one run", "Sube hasta 200 en una partida", "Erreiche 200 in einem Lauf"}},
    {"logroUrsaMaior", nullptr, &Traductions::logroUrsaMaior, {"Ursa Major", "Osa Mayor", "Großer Bär"}},
    {"descripLogroUrsaMaior", nullptr, &Traductions::descripLogroUrsaMaior, {"Climb to 500 in one run", "Sube hasta 500 en una partida", "Erreiche 500 in einem Lauf"}},
    {"logroCassiopeia", nullptr, &Traductions::logroCassiopeia, {"Cassiopeia", "Casiopea", "Kassiopeia"}},
    {"descripLogroCassiopeia", nullptr, &Traductions::descripLogroCassiopeia, {"Climb to 1000 in one run", "Sube hasta 1000 en una partida", "Erreiche 1000 in einem Lauf"}},
    {"logroArgoNavis", nullptr, &Traductions::logroArgoNavis, {"Argo Navis", "Argo Navis", "Argo Navis"}},
    {"descripLogroArgoNavis", nullptr, &Traductions::descripLogroArgoNavis, {"Climb to 2000 in one run", "Sube hasta 2000 en una partida", "Erreiche 2000 in einem Lauf"}},
    {"logroAndromeda", nullptr, &Traductions::logroAndromeda, {"Andromeda", "Andrómeda", "Andromeda"}},
    {"descripLogroAndromeda", nullptr, &Traductions::descripLogroAndromeda, {"Climb to 5000 in one run", "Sube hasta 5000 en una partida", "Erreiche 5000 in einem Lauf"}},
    {"logroPoorLittleThing", nullptr, &Traductions::logroPoorLittleThing, {"Poor Little Thing", "Pobrecito", "Armes Ding"}},
    {"descripLogroPoorLittleThing", nullptr, &Traductions::descripLogroPoorLittleThing, {"Get caught by the Shadow", "Deja que la Sombra te atrape", "Lass dich vom Schatten fangen"}},
    {"logroTraveler", nullptr, &Traductions::logroTraveler, {"Traveler", "Viajero", "Reisender"}},
    {"descripLogroTraveler", nullptr, &Traductions::descripLogroTraveler, {"Buy the Traveler cape", "Compra la capa Viajero", "Kaufe den Umhang Reisender"}},
    {"logroAbsorption", nullptr, &Traductions::logroAbsorption, {"Absorption", "Absorción", "Absorption"}},
    {"descripLogroAbsorption", nullptr, &Traductions::descripLogroAbsorption, {"Buy the Absorb cape", "Compra la capa Absorción", "Kaufe den Umhang Absorption"}},
    {"logroTime", nullptr, &Traductions::logroTime, {"Time", "Tiempo", "Zeit"}},
    {"descripLogroTime", nullptr, &Traductions::descripLogroTime, {"Buy the Time cape", "Compra la capa Tiempo", "Kaufe den Umhang Zeit"}},
    {"logroLegend", nullptr, &Traductions::logroLegend, {"Legend", "Leyenda", "Legende"}},
    {"descripLogroLegend", nullptr, &Traductions::descripLogroLegend, {"Buy the Legend cape", "Compra la capa Leyenda", "Kaufe den Umhang Legende"}},
    {"logroAbyss", nullptr, &Traductions::logroAbyss, {"Abyss", "Abismo", "Abgrund"}},
    {"descripLogroAbyss", nullptr, &Traductions::descripLogroAbyss, {"Buy the Abyss cape", "Compra la capa Abismo", "Kaufe den Umhang Abgrund"}},
    {"logroCollector", nullptr, &Traductions::logroCollector, {"Collector", "Coleccionista", "Sammler"}},
    {"descripLogroCollector", nullptr, &Traductions::descripLogroCollector, {"Own all five capes in the shop", "Consigue las cinco capas de la tienda", "Besitze alle fünf Umhänge des Ladens"}},
    {"tituloLogros", nullptr, &Traductions::tituloLogros, {"Achievements", "Logros", "Erfolge"}},
    {"tituloClasificacion", nullptr, &Traductions::tituloClasificacion, {"Best Scores", "Mejores Puntuaciones", "Beste Punktzahlen"}},
    {"logroBloqueado", nullptr, &Traductions::logroBloqueado, {"Locked", "Bloqueado", "Gesperrt"}},
    {"logroDesbloqueado", nullptr, &Traductions::logroDesbloqueado, {"Unlocked", "Desbloqueado", "Freigeschaltet"}},
    {"sinSesionLogros", nullptr, &Traductions::sinSesionLogros, {"Log in to see your achievements", "Inicia sesión para ver tus logros", "Melde dich an, um deine Erfolge zu sehen"}},
    {"sinSesionClasificacion", nullptr, &Traductions::sinSesionClasificacion, {"Log in to see your best scores", "Inicia sesión para ver tus mejores puntuaciones", "Melde dich an, um deine besten Punktzahlen zu sehen"}},
    {"sinPuntuaciones", nullptr, &Traductions::sinPuntuaciones, {"No scores yet. Climb!", "Aún no hay puntuaciones. ¡A escalar!", "Noch keine Punktzahlen. Klettere!"}},
    {"anuncioViajero", nullptr, &Traductions::anuncioViajero, {"Try the Traveler cape: a flying start to every climb", "Prueba la capa Viajero: una salida a toda velocidad en cada escalada", "Probiere den Umhang Reisender: ein fliegender Start in jeden Aufstieg"}},
    {"consejoRevivir", nullptr, &Traductions::consejoRevivir, {"Tip: stars pay for a second chance when the Shadow catches you", "Consejo: las estrellas pagan una segunda oportunidad cuando la Sombra te atrapa", "Tipp: Sterne bezahlen eine zweite Chance, wenn dich der Schatten fängt"}},
    {"anuncioAbsorcion", nullptr, &Traductions::anuncioAbsorcion, {"The Absorb cape pulls the stars of the sky to you", "La capa Absorción atrae hacia ti las estrellas del cielo", "Der Umhang Absorption zieht die Sterne des Himmels zu dir"}},
    {"consejoPlataformas", nullptr, &Traductions::consejoPlataformas, {"Tip: breaking platforms hold for a moment only. Keep moving", "Consejo: las plataformas que se rompen solo aguantan un momento. No te detengas", "Tipp: Brechende Plattformen halten nur einen Moment. Bleib in Bewegung"}},
    {"repeticionCoincide", nullptr, &Traductions::repeticionCoincide, {"Replay matches: ", "La repetición coincide: ", "Wiederholung stimmt: "}},
    {"repeticionDistinta", nullptr, &Traductions::repeticionDistinta, {"Replay went its own way at frame ", "La repetición se desvió en el fotograma ", "Wiederholung wich ab bei Bild "}},
    {"estrellaSingular", nullptr, &Traductions::estrellaSingular, {"star", "estrella", "Stern"}},
    {"estrellaPlural", nullptr, &Traductions::estrellaPlural, {"stars", "estrellas", "Sterne"}},
    {"tuto1Teclado", nullptr, &Traductions::tuto1Teclado, {"Press {jump} to jump", "Pulsa {jump} para saltar", "Drücke {jump}, um zu springen"}},
    {"tuto2Teclado", nullptr, &Traductions::tuto2Teclado, {"Use {left} {right} to move", "Usa {left} {right} para moverte", "Mit {left} {right} bewegst du dich"}},
    {"tuto3Teclado", nullptr, &Traductions::tuto3Teclado, {"Press {jump} again just as you land for a perfect jump", "Pulsa {jump} otra vez justo al aterrizar: salto perfecto", "Drücke {jump} noch einmal genau beim Landen: perfekter Sprung"}},
    {"teclaEspacio", nullptr, &Traductions::teclaEspacio, {"Space", "Espacio", "Leertaste"}},
    {"teclaIntro", nullptr, &Traductions::teclaIntro, {"Enter", "Intro", "Eingabe"}},
    {"omitirTuto", &Traductions::omitirTuto, nullptr, {"Skip", "Omitir", "Überspringen"}},
    {"tituloEstrellas", &Traductions::tituloEstrellas, nullptr, {"Star Shop", "Tienda de estrellas", "Sternenladen"}},
    {"repeticion", &Traductions::repeticion, nullptr, {"Replay", "Repetición", "Wiederholung"}},
    {"omitir", &Traductions::omitir, nullptr, {"Skip", "Omitir", "Überspringen"}},
    {"guardarEnEquipo", &Traductions::guardarEnEquipo, nullptr, {"Keep achievements and scores on this computer?", "Guardar logros y puntuaciones en este ordenador?", "Erfolge und Punktzahlen auf diesem Computer speichern?"}},
    {"adquirida", nullptr, &Traductions::adquirida, {"Owned", "Comprada", "Gekauft"}},
    {"equipada", nullptr, &Traductions::equipada, {"Equipped", "Equipada", "Ausgerüstet"}},
    {"estrellaRecibida", nullptr, &Traductions::estrellaRecibida, {"You got {n} star!", "¡Has conseguido {n} estrella!", "Du hast {n} Stern bekommen!"}},
    {"estrellasRecibidas", nullptr, &Traductions::estrellasRecibidas, {"You got {n} stars!", "¡Has conseguido {n} estrellas!", "Du hast {n} Sterne bekommen!"}},
    {"proximasEstrellas", nullptr, &Traductions::proximasEstrellas, {"Next free stars in {n} min", "Próximas estrellas gratis en {n} min", "Nächste Gratis-Sterne in {n} Min."}},
}};
// clang-format on

// The labels that ask the player something, each with its first child, the opening mark
// that only a language that opens its questions shows.
struct Question {
    // The label decides whether the question takes part: Apply passes over a question whose label
    // is empty. Its words are not written from here but from the kTable row for the same label.
    LabelRef Traductions::*label;
    // The mark is an object of its own that is switched on or off, not a character in the text.
    // Two questions may name the same mark, as the two sign-in questions do with logInGoogleMark.
    ObjectRef Traductions::*mark;
    const char* markName;
};
// A new question needs a row here as well as one in kTable: that table writes the words, this one
// switches the mark. The Spanish texts of these six labels therefore start without their opening
// mark, as in Continuar? and Comprar esta capa?, since a mark typed there would show as well as
// the mark object. Exclamations have no such object, so nuevoRecord carries its opening sign in
// its text.
constexpr std::array<Question, 6> kQuestions{{
    {&Traductions::continuar, &Traductions::continuarMark, "continuarMark"},
    {&Traductions::confirmacionSalir, &Traductions::confirmacionSalirMark, "confirmacionSalirMark"},
    {&Traductions::confirmacionCompra, &Traductions::confirmacionCompraMark,
     "confirmacionCompraMark"},
    {&Traductions::resetearTutorial, &Traductions::resetearTutorialMark, "resetearTutorialMark"},
    {&Traductions::logInGoogle, &Traductions::logInGoogleMark, "logInGoogleMark"},
    {&Traductions::guardarEnEquipo, &Traductions::logInGoogleMark, "logInGoogleMark"},
}};

// The sign-in question names the service in use: the scene gives a label to one of these
// two and leaves the other without one.
bool LeftForItsAlternative(const Traductions& texts, LabelRef Traductions::*label) {
    // Apply asks this after finding the label itself empty, so what counts is whether the other
    // one of the pair is set. With guardarEnEquipo wired and logInGoogle empty, the answer for
    // logInGoogle is true and nothing is reported. With both empty, each answer is false and both
    // names go into the warning, because then the question has no label at all.
    if (label == &Traductions::logInGoogle) return static_cast<bool>(texts.guardarEnEquipo);
    if (label == &Traductions::guardarEnEquipo) return static_cast<bool>(texts.logInGoogle);
    return false;
}

}  // namespace

// The code must match a row's code exactly, capitals included: Spanish and Deutsch name rows,
// while spanish, es and German do not. For a code without a row nothing is written, so labels and
// strings keep what they held, and the caller learns of it from the false result. There is no
// fallback to the first row here, unlike in LanguageForDevice.
bool Traductions::ApplyCode(std::string_view code) {
    const Language* language = LanguageByCode(code);
    if (language) Apply(*language);
    return language != nullptr;
}

// The language has to be a row of kLanguages itself, as LanguageByCode and LanguageForDevice
// return it, and not a copy. The column is found by subtracting the address of the first row from
// the address of this one, so Spanish gives 1 and with it a row's second text; a copy elsewhere in
// memory would give no valid column. Another call with a different row overwrites the earlier
// texts, so a switch needs no clearing first.
void Traductions::Apply(const Language& language) {
    std::string unwired;
    for (const Entry& entry : kTable) {
        const char* text = entry.texts.In(language);
        // The cambiarIdioma row has no texts, so its label keeps what it shows. The check has to
        // come before the assignments, as assigning a null pointer to a std::string is undefined.
        // It also keeps that row out of the warning when its label is empty.
        if (!text) continue;
        // The string member is tested first because a string row has a null label pointer, and
        // applying a null pointer to member is undefined. Past this test the row is known to be a
        // label row, which the two branches below rely on.
        if (entry.string) {
            // The field gets its own copy of the text, and code that copied it earlier keeps the
            // old language: LineaScoreTrad, for one, reads lastScore and maxScore once in its
            // Start. Placeholders such as {n} or {jump} are stored as they stand, to be filled in
            // when the text is used, as WithNumber does for {n}.
            this->*entry.string = text;
        } else if (const LabelRef& label = this->*entry.label) {
            label->text = text;
        } else if (!LeftForItsAlternative(*this, entry.label)) {
            unwired += unwired.empty() ? "" : ", ";
            unwired += entry.name;
        }
    }
    std::string unmarked;
    for (const Question& question : kQuestions) {
        // A question without a label has nothing to mark, so its mark is left alone and not
        // reported. This matters for the sign-in pair: both rows share logInGoogleMark, and the
        // row whose label the scene left out must not name it a second time.
        if (!(this->*question.label)) continue;
        if (const ObjectRef& mark = this->*question.mark) {
            // The mark is set both ways, not just shown: going from Spanish to German passes false
            // here and hides the mark that Spanish had turned on.
            mark->SetActive(language.opensQuestions);
        } else {
            unmarked += unmarked.empty() ? "" : ", ";
            unmarked += question.markName;
        }
    }
    // The warning is given once per component: the flag stays set, so later changes of language do
    // not repeat it. It is raised only when there is something to report, so a first call without
    // gaps leaves a later one free to warn. The texts and marks are already written by this point
    // and do not depend on it.
    if ((!unwired.empty() || !unmarked.empty()) && !reportedUnwired) {
        reportedUnwired = true;
        std::string message = "Traductions:";
        // Either half can stand alone, and the semicolon joins them when both are present. With
        // musica unlabelled and continuarMark empty, the line reads: Traductions: the scene gave
        // no label for musica; those texts stay as they are; no opening mark for continuarMark;
        // those questions look alike in every language. With the mark alone, the prefix is
        // followed directly by the part about the opening mark.
        if (!unwired.empty())
            message += " the scene gave no label for " + unwired + "; those texts stay as they are";
        if (!unmarked.empty())
            message += std::string(unwired.empty() ? "" : ";") + " no opening mark for " +
                       unmarked + "; those questions look alike in every language";
        engine::LogWarning(message);
    }
}

// The values come from the live fields, not from the table's texts, so the dump shows what the
// labels hold now, including the cambiarIdioma text that Apply leaves alone. Entries are visited
// in kTable's order. The opening marks are not part of this walk.
void Traductions::Reflect(engine::FieldVisitor& visitor) {
    for (const Entry& entry : kTable) {
        // A string is passed even when it is empty, whereas an empty label is skipped, so the
        // number of entries visited depends on which labels the scene wired. Of the two sign-in
        // questions, the one left without a label simply does not appear.
        if (entry.string)
            visitor.ReadOnly(entry.name, this->*entry.string);
        else if (const LabelRef& label = this->*entry.label)
            visitor.ReadOnly(entry.name, label->text);
    }
}

}  // namespace game
