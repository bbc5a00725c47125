#pragma once

#include <string_view>

#include "engine/core/field_table.h"

namespace game {

// The games service's one live wrapper for the whole app run: the first copy becomes the
// Instance and outlives scene reloads; the copy each reloaded scene brings removes itself,
// so the service is initialised once.
class PlayGamesScript : public engine::ComponentWithFields<PlayGamesScript> {
  public:
    ~PlayGamesScript() override;

    static PlayGamesScript* Instance() { return instance; }

    static void SignIn();
    static void LogOut();
    static void UnlockAchievement(std::string_view id);
    static void ShowAchievementsUI();
    static void ShowLeaderboardsUI();

    void Awake() override;
    void Start() override;
    uint8_t Phases() const override { return 0; }
    static constexpr auto Fields() { return std::tuple{}; }

  private:
    static void SetInstance(PlayGamesScript* script) { instance = script; }
    static inline PlayGamesScript* instance = nullptr;
};

}  // namespace game
