#pragma once

namespace game {

// Identifiers of the achievements and the leaderboard on the games service. The service
// assigns them (18 ASCII characters each); these are the values registered for this game.
struct GPGSIds {
    static constexpr const char* achievement_traveler = "CgkIlumivaleEAIQ01";
    static constexpr const char* achievement_legend = "CgkIlumivaleEAIQ02";
    static constexpr const char* achievement_time = "CgkIlumivaleEAIQ03";
    static constexpr const char* achievement_cassiopeia = "CgkIlumivaleEAIQ04";
    static constexpr const char* achievement_argo_navis = "CgkIlumivaleEAIQ05";
    static constexpr const char* achievement_poor_little_thing = "CgkIlumivaleEAIQ06";
    static constexpr const char* achievement_absorption = "CgkIlumivaleEAIQ07";
    static constexpr const char* achievement_orion = "CgkIlumivaleEAIQ08";
    static constexpr const char* achievement_ursa_minor = "CgkIlumivaleEAIQ09";
    static constexpr const char* achievement_andromeda = "CgkIlumivaleEAIQ10";
    static constexpr const char* achievement_abyss = "CgkIlumivaleEAIQ11";
    static constexpr const char* leaderboard_leaderboards = "CgkIlumivaleEAIQ12";
    static constexpr const char* achievement_ursa_maior = "CgkIlumivaleEAIQ13";
    static constexpr const char* achievement_collector = "CgkIlumivaleEAIQ14";
};

}  // namespace game
