#pragma once

#include "game/capes/cape_table.h"

namespace game {

// Identifiers of the achievements and the leaderboard on the games service. The service
// assigns them (18 ASCII characters each); these are the values registered for this game.
// Those a cape's purchase unlocks are in its row of the cape table.
struct GPGSIds {
    static constexpr const char* achievement_traveler = CapeOf(Cape::journey).achievement;
    static constexpr const char* achievement_legend = CapeOf(Cape::kennen).achievement;
    static constexpr const char* achievement_time = CapeOf(Cape::link).achievement;
    static constexpr const char* achievement_cassiopeia = "CgkIlumivaleEAIQ04";
    static constexpr const char* achievement_argo_navis = "CgkIlumivaleEAIQ05";
    static constexpr const char* achievement_poor_little_thing = "CgkIlumivaleEAIQ06";
    static constexpr const char* achievement_absorption = CapeOf(Cape::kirby).achievement;
    static constexpr const char* achievement_orion = "CgkIlumivaleEAIQ08";
    static constexpr const char* achievement_ursa_minor = "CgkIlumivaleEAIQ09";
    static constexpr const char* achievement_andromeda = "CgkIlumivaleEAIQ10";
    static constexpr const char* achievement_abyss = CapeOf(Cape::hollow).achievement;
    static constexpr const char* leaderboard_leaderboards = "CgkIlumivaleEAIQ12";
    static constexpr const char* achievement_ursa_maior = "CgkIlumivaleEAIQ13";
    static constexpr const char* achievement_collector = "CgkIlumivaleEAIQ14";
};

}  // namespace game
