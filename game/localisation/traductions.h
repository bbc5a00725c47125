#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "game/common/engine_types.h"
#include "game/localisation/languages.h"

namespace game {

// The game's whole text table, in every language of the language table. The label fields are the
// scene's labels, rewritten at once when a language is applied; the string fields are read
// by the components that show them, the next time they do.
class Traductions : public engine::ComponentOf<Traductions> {
  public:
    LabelRef musica;
    LabelRef efectos;
    LabelRef reiniciarTutorial;
    LabelRef maximaPuntuacion;
    LabelRef logros;
    LabelRef clasificacion;
    LabelRef cerrarSesion;
    LabelRef iniciarSesion;
    LabelRef arteYsonido;
    LabelRef animacion;
    LabelRef programacion;
    LabelRef agradecimientos;
    LabelRef sonido;
    LabelRef idioma;
    LabelRef puntuaciones;
    LabelRef contacto;
    LabelRef creditos;
    LabelRef equipar;
    LabelRef continuar;
    LabelRef gratis;
    LabelRef estrellas;
    LabelRef puntuacionFinal;
    LabelRef tienda;
    LabelRef confirmacionSalir;
    LabelRef si;
    LabelRef no;
    LabelRef confirmacionCompra;
    LabelRef siComp;
    LabelRef noComp;
    LabelRef cambiarIdioma;
    std::string lastScore;
    std::string maxScore;
    std::string distintoIdioma;
    std::string mismoIdioma;
    std::string descripOriginal;
    std::string descripJourney;
    std::string descripAbsorb;
    std::string descripTime;
    std::string descripLeyend;
    std::string descripAbyss;
    std::string luz;
    std::string viajero;
    std::string absorcion;
    std::string tiempo;
    std::string leyenda;
    std::string abismo;
    std::string tuto1;
    std::string tuto2;
    std::string tuto3;
    std::string tuto4;
    std::string tuto5;
    std::string tuto6;
    std::string kennenTuto1;
    std::string kennenTuto2;
    // The first three panels on a desktop, naming the player's keys: {jump}, {left} and
    // {right} stand for them. The names of the keys that are words, and the panels' skip.
    std::string tuto1Teclado;
    std::string tuto2Teclado;
    std::string tuto3Teclado;
    std::string teclaEspacio;
    std::string teclaIntro;
    LabelRef omitirTuto;
    LabelRef continuarTuto1;
    LabelRef continuarTuto2;
    LabelRef continuarTuto3;
    LabelRef continuarTuto4;
    LabelRef continuarTuto5;
    LabelRef resetearTutorial;
    LabelRef logInGoogle;
    LabelRef siGoogle;
    LabelRef noGoogle;
    std::string estrellasConseguidas;
    std::string tiempoRestante;
    LabelRef controles;
    LabelRef tituloControles;
    LabelRef saltar;
    LabelRef izquierda;
    LabelRef derecha;
    LabelRef pausa;
    LabelRef restablecerTeclas;
    LabelRef movimientoReducido;
    LabelRef altoContraste;
    std::string activado;
    std::string desactivado;
    std::string pulsaTecla;
    std::string teclaCambiada;
    // The final death screen's captions and the perfect-jump pop.
    LabelRef estrellasFinal;
    LabelRef mejorPuntuacion;
    LabelRef nuevoRecord;
    std::string perfecto;
    // The games service's views: each achievement's name and what earns it, and the views'
    // own texts.
    std::string logroOrion;
    std::string descripLogroOrion;
    std::string logroUrsaMinor;
    std::string descripLogroUrsaMinor;
    std::string logroUrsaMaior;
    std::string descripLogroUrsaMaior;
    std::string logroCassiopeia;
    std::string descripLogroCassiopeia;
    std::string logroArgoNavis;
    std::string descripLogroArgoNavis;
    std::string logroAndromeda;
    std::string descripLogroAndromeda;
    std::string logroPoorLittleThing;
    std::string descripLogroPoorLittleThing;
    std::string logroTraveler;
    std::string descripLogroTraveler;
    std::string logroAbsorption;
    std::string descripLogroAbsorption;
    std::string logroTime;
    std::string descripLogroTime;
    std::string logroLegend;
    std::string descripLogroLegend;
    std::string logroAbyss;
    std::string descripLogroAbyss;
    std::string logroCollector;
    std::string descripLogroCollector;
    std::string tituloLogros;
    std::string tituloClasificacion;
    std::string logroBloqueado;
    std::string logroDesbloqueado;
    std::string sinSesionLogros;
    std::string sinSesionClasificacion;
    std::string sinPuntuaciones;
    // The house advertisements the local provider shows, the replay's verdict, and the word
    // for one star and for several.
    std::string anuncioViajero;
    std::string consejoRevivir;
    std::string anuncioAbsorcion;
    std::string consejoPlataformas;
    std::string repeticionCoincide;
    std::string repeticionDistinta;
    std::string estrellaSingular;
    std::string estrellaPlural;
    // The shops, the replay's band and the desktop's sign-in question. `{n}` stands for the
    // number; a text with a singular and a plural has both.
    LabelRef tituloEstrellas;
    LabelRef repeticion;
    LabelRef omitir;
    // Asked in place of `logInGoogle` where the games service is the computer's own.
    LabelRef guardarEnEquipo;
    std::string adquirida;
    std::string equipada;
    std::string estrellaRecibida;
    std::string estrellasRecibidas;
    std::string proximasEstrellas;

    // Named slots, filled by the scene builder: the first child of each question label, the
    // opening mark only the Spanish layout shows.
    ObjectRef continuarMark;
    ObjectRef confirmacionSalirMark;
    ObjectRef confirmacionCompraMark;
    ObjectRef resetearTutorialMark;
    ObjectRef logInGoogleMark;

    // Applies the language to every label and string but `cambiarIdioma`, which the options
    // screen writes. The question labels' first child shows only in a language that opens
    // its questions. A label field the scene left empty is skipped.
    void Apply(const Language& language);
    // The same for the language of that code; a code no language has applies nothing, and
    // gives false.
    bool ApplyCode(std::string_view code);

    void Reflect(engine::FieldVisitor& visitor) override;
    bool Dumped() const override { return true; }

  private:
    bool reportedUnwired = false;
};

}  // namespace game
