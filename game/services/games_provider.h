#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// What a games service knows of its signed-in player: the achievements unlocked and the
// scores reported, each with the local date and time it happened ("YYYY-MM-DD HH:MM").
struct GamesProfile {
    struct Unlock {
        std::string id;
        std::string date;
    };
    struct Score {
        std::string leaderboard;
        int64_t score = 0;
        std::string date;
    };
    std::string created;           // when the profile was first signed in to; empty: none yet
    std::vector<Unlock> unlocked;  // in the order they were unlocked
    std::vector<Score> scores;     // best first, at most kKeptScores per leaderboard

    // A leaderboard shows the best ten; older and lower ones are not kept.
    static constexpr size_t kKeptScores = 10;

    const Unlock* Find(std::string_view id) const;
    // The best score of a leaderboard, or null when none was reported.
    const Score* Best(std::string_view leaderboard) const;
};

enum class GamesView { kNone, kAchievements, kLeaderboard };

// Everything the game asks of a games service. Results only ever reach the completion
// callbacks, and the game ignores them: a service that fails or is away changes nothing in
// play. A callback may be empty.
class GamesProvider {
  public:
    using Done = std::function<void(bool)>;
    virtual ~GamesProvider() = default;

    // Sets the service up with its default configuration and makes it the app's one games
    // service. Once per app run.
    virtual void Initialize() = 0;
    virtual void Authenticate(const Done& done) = 0;
    virtual bool IsAuthenticated() const = 0;
    virtual void SignOut() = 0;
    // 100.0 completes the achievement.
    virtual void ReportProgress(std::string_view achievement, double percent, const Done& done) = 0;
    virtual void ReportScore(std::string_view leaderboard, int64_t score, const Done& done) = 0;
    virtual void ShowAchievementsUI() = 0;
    virtual void ShowLeaderboardsUI() = 0;

    // The service's view on screen, and closing it (the Back key does).
    virtual GamesView openView() const = 0;
    virtual void CloseView() = 0;
    // The signed-in player's record; empty while signed out.
    virtual const GamesProfile& profile() const = 0;
    // True for a service that keeps everything on this computer rather than with a phone
    // platform's account: the sign-in question then asks about this computer.
    virtual bool OnThisComputer() const { return false; }
};

}  // namespace game
