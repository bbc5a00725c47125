#pragma once

#include "game/localisation/languages.h"

// The screens' own texts, beyond the shared text table: each in every language, in the
// language table's order. A screen label shows them through `Localise`.
namespace game::screen_texts {

// clang-format off
inline constexpr InEachLanguage<const char*> kPaused{"Paused", "Pausa", "Pause"};
inline constexpr InEachLanguage<const char*> kWatch{"Watch", "Ver", "Ansehen"};
inline constexpr InEachLanguage<const char*> kWatchBest{"Watch best", "Ver la mejor", "Beste ansehen"};
inline constexpr InEachLanguage<const char*> kDailyClimb{"Daily climb", "Escalada del día", "Tagesaufstieg"};
// Followed by the day's best height ("Best today: 120 m").
inline constexpr InEachLanguage<const char*> kBestToday{"Best today: ", "Mejor de hoy: ", "Tagesbestwert: "};
inline constexpr InEachLanguage<const char*> kGhostOn{"Ghost: on", "Fantasma: sí", "Geist: an"};
inline constexpr InEachLanguage<const char*> kGhostOff{"Ghost: off", "Fantasma: no", "Geist: aus"};
inline constexpr InEachLanguage<const char*> kBanner{"Lumivale: climb past the light", "Lumivale: escala más allá de la luz", "Lumivale: kletter über das Licht hinaus"};
// The credits' names.
inline constexpr InEachLanguage<const char*> kStudio{"The Lumivale studio", "El estudio Lumivale", "Das Lumivale-Studio"};
inline constexpr InEachLanguage<const char*> kFirstClimbers{"Everyone who climbed the first nights", "Todos los que escalaron las primeras noches", "Alle, die in den ersten Nächten geklettert sind"};
// clang-format on

}  // namespace game::screen_texts
