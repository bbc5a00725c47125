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
};

}  // namespace game
