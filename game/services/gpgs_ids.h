#pragma once

namespace game {

// Identifiers of the achievements and the leaderboard on the games service. The service
// assigns them; these are the values registered for this game.
struct GPGSIds {
    static constexpr const char* achievement_orion = "CgkI-lumivale-orion";
    static constexpr const char* achievement_ursa_minor = "CgkI-lumivale-ursa-minor";
    static constexpr const char* achievement_ursa_maior = "CgkI-lumivale-ursa-maior";
    static constexpr const char* achievement_cassiopeia = "CgkI-lumivale-cassiopeia";
    static constexpr const char* achievement_argo_navis = "CgkI-lumivale-argo-navis";
    static constexpr const char* achievement_andromeda = "CgkI-lumivale-andromeda";
    static constexpr const char* achievement_poor_little_thing = "CgkI-lumivale-poor-little";
    static constexpr const char* leaderboard_leaderboards = "CgkI-lumivale-best-height";
    // Buying the capes, and the five of them together.
    static constexpr const char* achievement_traveler = "CgkI-lumivale-traveler";
    static constexpr const char* achievement_absorption = "CgkI-lumivale-absorption";
    static constexpr const char* achievement_time = "CgkI-lumivale-time";
    static constexpr const char* achievement_legend = "CgkI-lumivale-legend";
    static constexpr const char* achievement_abyss = "CgkI-lumivale-abyss";
    static constexpr const char* achievement_collector = "CgkI-lumivale-collector";
};

}  // namespace game
