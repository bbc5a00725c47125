/*
 * Ties each achievement's service identifier to the text fields that name and describe it. The
 * texts are held as pointers to members of Traductions, not as strings, so the table is a
 * compile-time constant and a reader applies an entry to whichever table of texts the scene has,
 * as in trad->*entry.name. GamesViews walks it by index and sizes its slots by the same count, so
 * entry i fills slot i and reordering entries reorders the view.
 */
#pragma once

#include <array>
#include <string>

#include "game/localisation/traductions.h"
#include "game/services/gpgs_ids.h"

namespace game {

// The thirteen achievements as the achievements view lists them: the climbs from the
// lowest, the first fall, then the cloaks in shop order and the whole collection.
struct AchievementEntry {
    const char* id;
    std::string Traductions::*name;
    std::string Traductions::*description;
};

// Change this together with the table. Too many entries do not compile, but too few do: the
// missing ones get a null id and null member pointers, which a reader must not apply.
inline constexpr size_t kAchievementCount = 13;

inline constexpr std::array<AchievementEntry, kAchievementCount> kAchievementCatalog{{
    {GPGSIds::achievement_orion, &Traductions::logroOrion, &Traductions::descripLogroOrion},
    {GPGSIds::achievement_ursa_minor, &Traductions::logroUrsaMinor,
     &Traductions::descripLogroUrsaMinor},
    {GPGSIds::achievement_ursa_maior, &Traductions::logroUrsaMaior,
     &Traductions::descripLogroUrsaMaior},
    {GPGSIds::achievement_cassiopeia, &Traductions::logroCassiopeia,
     &Traductions::descripLogroCassiopeia},
    {GPGSIds::achievement_argo_navis, &Traductions::logroArgoNavis,
     &Traductions::descripLogroArgoNavis},
    {GPGSIds::achievement_andromeda, &Traductions::logroAndromeda,
     &Traductions::descripLogroAndromeda},
    {GPGSIds::achievement_poor_little_thing, &Traductions::logroPoorLittleThing,
     &Traductions::descripLogroPoorLittleThing},
    {GPGSIds::achievement_traveler, &Traductions::logroTraveler,
     &Traductions::descripLogroTraveler},
    {GPGSIds::achievement_absorption, &Traductions::logroAbsorption,
     &Traductions::descripLogroAbsorption},
    {GPGSIds::achievement_time, &Traductions::logroTime, &Traductions::descripLogroTime},
    {GPGSIds::achievement_legend, &Traductions::logroLegend, &Traductions::descripLogroLegend},
    {GPGSIds::achievement_abyss, &Traductions::logroAbyss, &Traductions::descripLogroAbyss},
    {GPGSIds::achievement_collector, &Traductions::logroCollector,
     &Traductions::descripLogroCollector},
}};

}  // namespace game
