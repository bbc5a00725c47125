#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "game/services/games_provider.h"

namespace engine {
class WriteFailureLog;
}

namespace game {

// A profile file holds thirteen unlocks and ten scores; anything far past that is damage.
inline constexpr size_t kMaxGamesFileBytes = 256 * 1024;

// What the bytes of a profile file hold: the profile, or why there is none. No file system
// is needed, so the provider, the tests and the fuzzer share this one reader.
struct GamesFileReading {
    std::optional<GamesProfile> profile;
    std::string error;
};
GamesFileReading ReadGamesFileText(std::string_view text);
std::string MakeGamesFileText(const GamesProfile& profile);

// The games service of the desktop build: one local player whose unlocks and scores live in
// a file of their own in the data folder, written whole or not at all. Its views are the
// game's own screens, which follow openView().
class LocalGamesProvider : public GamesProvider {
  public:
    // The local date and time, as "YYYY-MM-DD HH:MM".
    using Now = std::function<std::string()>;

    // An empty file path keeps the profile in memory only. Without `mayWrite` the file is
    // read but never written (another game holds the data folder).
    // Failed writes are said through `failures` when given.
    LocalGamesProvider(std::filesystem::path file, Now now, bool mayWrite = true,
                       engine::WriteFailureLog* failures = nullptr);

    void Initialize() override;
    void Authenticate(const Done& done) override;
    bool IsAuthenticated() const override { return signedIn_; }
    void SignOut() override { signedIn_ = false; }
    void ReportProgress(std::string_view achievement, double percent, const Done& done) override;
    void ReportScore(std::string_view leaderboard, int64_t score, const Done& done) override;
    void ShowAchievementsUI() override { view_ = GamesView::kAchievements; }
    void ShowLeaderboardsUI() override { view_ = GamesView::kLeaderboard; }
    GamesView openView() const override { return view_; }
    void CloseView() override { view_ = GamesView::kNone; }
    const GamesProfile& profile() const override;
    bool OnThisComputer() const override { return true; }

    // How the file was found, for the dump: "memory" (no data folder), "missing", "read",
    // "written", "broken" (moved aside), "kept" (broken or unreadable, left in place and
    // never written over) or "unsaved" (a write failed; the last good file stands).
    const std::string& fileState() const { return state_; }
    // Where a broken file went, when it was moved aside.
    const std::string& brokenCopy() const { return brokenCopy_; }
    const std::filesystem::path& file() const { return file_; }
    int writes() const { return writes_; }

  private:
    // Read once per provider: the first sign-in or the service's set-up, whichever is first.
    void Load();
    void Write();

    std::filesystem::path file_;
    Now now_;
    bool mayWrite_;
    engine::WriteFailureLog* failures_;
    bool loaded_ = false;
    bool signedIn_ = false;
    // A file that is there but could not be used, left where it is: never written over.
    bool keepFile_ = false;
    GamesView view_ = GamesView::kNone;
    GamesProfile profile_;
    std::string state_ = "memory";
    std::string brokenCopy_;
    int writes_ = 0;
};

}  // namespace game
