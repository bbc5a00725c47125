/*
 * Tests how achievements and scores are kept in a profile file and shown to the player. One group
 * drives a LocalGamesProvider directly on a file in the test's own folder and reads the result
 * back through a second provider or ReadGamesFileText. The other runs the whole game, where
 * requests pass from play through GamesService to its provider, and checks the same file along
 * with the views. The file is the state that providers and app runs on one folder share, so a test
 * that needs a clean start removes it first. Sign-in has to come before a report, since a
 * signed-out provider refuses reports and shows an empty profile.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/platform/file_io.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_element.h"
#include "engine/ui/ui_system.h"
#include "game/common/scene_index.h"
#include "game/localisation/traductions.h"
#include "game/menus/menu_manager.h"
#include "game/persistence/generic_save.h"
#include "game/services/games_catalog.h"
#include "game/services/games_service.h"
#include "game/services/games_views.h"
#include "game/services/gpgs_ids.h"
#include "game/services/local_games.h"
#include "game/services/play_games_script.h"
#include "tests/scenario/scenario_fixture.h"

namespace scenario {
namespace {

using game::GamesProfile;
using game::GamesView;
using game::GPGSIds;
using game::LocalGamesProvider;

// Binary mode keeps the bytes exact, so tests can compare whole files. A file that cannot be
// opened reads as an empty string, which lets a caller read first and check for existence
// afterwards.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Replaces what the file held and makes its folder if needed. The stream is a temporary that
// closes at the end of its statement, so the bytes are in the file when this returns.
void WriteAll(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A provider on a profile file of its own, with a clock that moves a minute per reading so
// every date differs.
class LocalProvider : public ::testing::Test {
  protected:
    fs::path File() const { return dir_.path() / game::kGamesFileName; }
    std::unique_ptr<LocalGamesProvider> Make() {
        // Counting from 10 keeps the minutes at two digits: the first reading is 14:10, the
        // fiftieth 14:59. The lambda holds the fixture's this, so a provider must not outlive the
        // test that made it.
        auto provider = std::make_unique<LocalGamesProvider>(
            File(), [this] { return "2026-03-05 14:" + std::to_string(10 + minute_++); });
        // Only the reading of the file is started here; the provider stays signed out until the
        // test calls Authenticate.
        provider->Initialize();
        return provider;
    }

    // GoogleTest builds a new fixture for each test, so the folder and the clock start afresh
    // there, while providers made within one test share both.
    DataDir dir_;
    int minute_ = 0;
};

TEST_F(LocalProvider, OnlyASignedInPlayerUnlocksAndReports) {
    struct Case {
        const char* name;
        bool signIn;
        bool signOutAgain;
        // The counts expected in the file, not the number of requests: three unlock reports name
        // two achievements, so a signed-in player ends with 2, and one score.
        size_t unlocked;
        size_t scores;
    };
    const Case cases[] = {
        {"never signed in", false, false, 0, 0},
        {"signed in", true, false, 2, 1},
        {"signed in, then out", true, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the fixture's folder, so a profile left by the case before would spoil
        // the counts. Removing a file that is not there is no error.
        fs::remove(File());
        auto provider = Make();
        if (c.signIn) provider->Authenticate(nullptr);
        if (c.signOutAgain) provider->SignOut();
        std::vector<bool> results;
        auto done = [&results](bool ok) { results.push_back(ok); };
        provider->ReportProgress(GPGSIds::achievement_orion, 100.0, done);
        // The same unlock a second time: it is answered like the first but adds no second entry.
        provider->ReportProgress(GPGSIds::achievement_orion, 100.0, done);
        provider->ReportProgress(GPGSIds::achievement_poor_little_thing, 100.0, done);
        provider->ReportScore(GPGSIds::leaderboard_leaderboards, 137, done);
        const bool signedIn = c.signIn && !c.signOutAgain;
        // Four reports, four equal answers. They are compared straight after the calls, so the
        // provider has to answer before each report returns.
        EXPECT_EQ(results, std::vector<bool>(4, signedIn));

        // What the file holds, read by a provider of its own, is what was sent.
        auto reader = Make();
        // The reader signs in even in the signed-out cases: without that its profile would look
        // empty whatever the file holds, and a count of 0 would prove nothing.
        reader->Authenticate(nullptr);
        EXPECT_EQ(reader->profile().unlocked.size(), c.unlocked);
        EXPECT_EQ(reader->profile().scores.size(), c.scores);
    }
}

TEST_F(LocalProvider, KeepsTheFirstDateOfAnUnlockAndTheBestTenScores) {
    auto provider = Make();
    provider->Authenticate(nullptr);
    provider->ReportProgress(GPGSIds::achievement_orion, 100.0, nullptr);
    const std::string first = provider->profile().Find(GPGSIds::achievement_orion)->date;
    // The date alone would not show a needless rewrite of the same content, so the count of writes
    // is compared as well.
    const int writes = provider->writes();
    // Asked every frame of a run: nothing changes and nothing is written.
    for (int frame = 0; frame < 50; ++frame)
        provider->ReportProgress(GPGSIds::achievement_orion, 100.0, nullptr);
    EXPECT_EQ(provider->profile().Find(GPGSIds::achievement_orion)->date, first);
    EXPECT_EQ(provider->writes(), writes);

    // Twelve scores for ten places: 30 and 10 fall out, and 400, sent twice, keeps two places
    // because equal scores are not merged.
    for (int64_t score : {50, 400, 120, 400, 90, 800, 10, 300, 250, 60, 700, 30})
        provider->ReportScore(GPGSIds::leaderboard_leaderboards, score, nullptr);
    std::vector<int64_t> kept;
    for (const GamesProfile::Score& s : provider->profile().scores) kept.push_back(s.score);
    EXPECT_EQ(kept, (std::vector<int64_t>{800, 700, 400, 400, 300, 250, 120, 90, 60, 50}));
    EXPECT_EQ(provider->profile().Best(GPGSIds::leaderboard_leaderboards)->score, 800);
}

TEST_F(LocalProvider, AProfileComesBackInANewProviderOnTheSameFolder) {
    std::string date;
    {
        auto provider = Make();
        provider->Authenticate(nullptr);
        provider->ReportProgress(GPGSIds::achievement_abyss, 100.0, nullptr);
        provider->ReportScore(GPGSIds::leaderboard_leaderboards, 512, nullptr);
        // Copied out as a string, because the provider and its profile are gone at the end of this
        // block. What the next provider shows can then come only from the file.
        date = provider->profile().Find(GPGSIds::achievement_abyss)->date;
    }
    auto again = Make();
    EXPECT_EQ(again->fileState(), "read");
    EXPECT_TRUE(again->profile().unlocked.empty()) << "nothing is shown while signed out";
    again->Authenticate(nullptr);
    ASSERT_NE(again->profile().Find(GPGSIds::achievement_abyss), nullptr);
    EXPECT_EQ(again->profile().Find(GPGSIds::achievement_abyss)->date, date);
    EXPECT_EQ(again->profile().Best(GPGSIds::leaderboard_leaderboards)->score, 512);
}

TEST_F(LocalProvider, ABrokenFileIsMovedAsideAndPlayGoesOnWithAnEmptyProfile) {
    const std::string good =
        R"({"version":1,"created":"2026-01-02 10:00","achievements":[],"scores":[]})";
    const struct {
        const char* name;
        std::string bytes;
        // A piece of the reason the log line has to give. It ties each case to its own check, so a
        // file refused for some other reason fails the test.
        const char* why;
    } cases[] = {
        {"not JSON", "{\"version\":1,", "not JSON"},
        {"cut short", good.substr(0, good.size() / 2), "not JSON"},
        {"another version", R"({"version":7,"created":"2026-01-02 10:00"})", "version 7"},
        {"no date", R"({"version":1,"created":"2026-01-02 10:00","achievements":[{"id":"x"}]})",
         "without an id and a date"},
        {"a date that is none",
         R"({"version":1,"created":"2026-13-40 10:00","achievements":[],"scores":[]})",
         "no date of creation"},
        {"a score in words",
         R"({"version":1,"created":"2026-01-02 10:00","scores":[{"leaderboard":"b","score":"lots","date":"2026-01-02 10:00"}]})",
         "whole number"},
        {"an unlock twice",
         R"({"version":1,"created":"2026-01-02 10:00","achievements":[{"id":"x","date":"2026-01-02 10:00"},{"id":"x","date":"2026-01-02 10:01"}]})",
         "there twice"},
        {"far too large", std::string(game::kMaxGamesFileBytes + 1, ' '), "larger"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case, so that every broken file is the first in its folder and gets
        // the name ending in .broken-1.
        DataDir folder;
        const fs::path file = folder.path() / game::kGamesFileName;
        WriteAll(file, c.bytes);
        std::vector<std::string> errors;
        // Collects the error lines only. The sink refers to the local errors vector, so the
        // previous one is put back before the first ASSERT below, which could leave the function
        // and the vector behind.
        auto previous = engine::SetLogSink([&](engine::LogLevel level, std::string_view line) {
            if (level == engine::LogLevel::kError) errors.emplace_back(line);
        });
        LocalGamesProvider provider(file, [] { return std::string("2026-03-05 14:20"); });
        provider.Initialize();
        provider.Authenticate(nullptr);
        provider.ReportProgress(GPGSIds::achievement_orion, 100.0, nullptr);
        engine::SetLogSink(previous);

        // Exactly one error: the sign-in and the unlock after the broken read must not log
        // another.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("is broken"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.why), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("games_service.json.broken-1"), std::string::npos) << errors[0];
        EXPECT_EQ(ReadAll(file.string() + ".broken-1"), c.bytes) << "the broken file is kept";
        // Play went on: a fresh profile with the new unlock replaced it.
        game::GamesFileReading now = game::ReadGamesFileText(ReadAll(file));
        ASSERT_TRUE(now.profile) << now.error;
        ASSERT_EQ(now.profile->unlocked.size(), 1u);
        EXPECT_EQ(now.profile->unlocked[0].id, GPGSIds::achievement_orion);
    }
}

TEST_F(LocalProvider, AFileTheSystemRefusesIsNeitherMovedNorWrittenOver) {
    const std::string bytes =
        R"({"version":1,"created":"2026-01-02 10:00","achievements":[],"scores":[]})";
    WriteAll(File(), bytes);
    // The file itself is sound; only access to it is made to fail. This has to be set before Make,
    // whose Initialize does the reading.
    engine::SetAccessFailureForTesting(File(), EACCES);
    auto provider = Make();
    provider->Authenticate(nullptr);
    provider->ReportProgress(GPGSIds::achievement_orion, 100.0, nullptr);
    // Cleared by hand before the checks, with no ASSERT in between that could return early and
    // leave the failure in force for later tests.
    engine::SetAccessFailureForTesting({}, 0);
    EXPECT_EQ(provider->fileState(), "kept");
    // Keeping the file untouched does not stop play: the player still counts as signed in,
    // although the unlock is not written.
    EXPECT_TRUE(provider->IsAuthenticated());
    EXPECT_EQ(ReadAll(File()), bytes);
    EXPECT_FALSE(fs::exists(File().string() + ".broken-1"));
}

// A write killed at any moment leaves the previous complete profile or the new one, never a
// mix: a child reports higher and higher scores while the parent kills it at random.
TEST_F(LocalProvider, AKillDuringAWriteLeavesTheOldOrTheNewProfile) {
    {
        // Leaves a profile in place before the loop, which expects a readable one after every
        // kill, even when the child dies before its first write.
        auto first = Make();
        first->Authenticate(nullptr);
    }
    // A fixed seed repeats the same waiting times from run to run; where in a write each kill
    // lands still depends on how the system schedules the child.
    std::mt19937 random(20260305);
    int64_t lastSeen = 0;
    for (int kill = 0; kill < 25; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child must never return into GoogleTest, or two processes would go on running the
        // tests. Its endless loop sees to that: only the SIGKILL ends it.
        if (child == 0) {
            LocalGamesProvider provider(File(), [] { return std::string("2026-03-05 14:20"); });
            provider.Initialize();
            provider.Authenticate(nullptr);
            // Goes on from the best score in the file, which stands first. If that is 137, the
            // child reports 138, 139 and so on, so the kept scores stay consecutive across kills
            // and the check below can count down by one.
            int64_t score =
                provider.profile().scores.empty() ? 0 : provider.profile().scores.front().score;
            for (;;) provider.ReportScore(GPGSIds::leaderboard_leaderboards, ++score, nullptr);
        }
        ::usleep(std::uniform_int_distribution<useconds_t>(500, 20000)(random));
        ::kill(child, SIGKILL);
        // kill only sends the signal. Waiting here makes sure the child has ended, and so writes
        // no more, before the file is read; it also reaps the process.
        int status = 0;
        ::waitpid(child, &status, 0);

        game::GamesFileReading reading = game::ReadGamesFileText(ReadAll(File()));
        ASSERT_TRUE(reading.profile) << "after kill " << kill << ": " << reading.error;
        const auto& scores = reading.profile->scores;
        // A child killed before its first score was kept leaves a complete profile with no scores,
        // and front() must not be called on an empty list.
        if (scores.empty()) continue;
        // Whole profiles only: the best ten in order, counting down from the best by one.
        for (size_t i = 1; i < scores.size(); ++i)
            EXPECT_EQ(scores[i].score, scores[i - 1].score - 1) << "after kill " << kill;
        // Equal is allowed: a child killed before it finished a write leaves the best score of the
        // round before.
        EXPECT_GE(scores.front().score, lastSeen) << "the profile went back";
        lastSeen = scores.front().score;
    }
    // The next start removes what the killed writers left behind.
    Make();
    for (const auto& entry : fs::directory_iterator(File().parent_path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
            << entry.path();
}

class GamesScenario : public ScenarioTest {
  protected:
    // Looked up at each call, so it follows the current game after Relaunch has replaced the one
    // before.
    game::GamesService& games() { return game().scene().System<game::GamesService>(); }
    fs::path File() const { return dataDir() / game::kGamesFileName; }
    // A new app run: the last one ends first, as a process would, so that its games
    // service wrapper is not the one the new run finds.
    void Relaunch() {
        // The data folder stays, so the new run finds the saves and the profile of the last one.
        // Tests also call this for their first launch, when there is no game to end yet.
        game_.reset();
        Launch();
    }

    // The options screen, on its score section.
    void OpenScores() {
        // A failed ASSERT in here leaves only this helper; the calling test carries on with its
        // next line.
        game().Frame();
        ASSERT_TRUE(game().Press("Options"));
        game().Frame();
        ASSERT_TRUE(game().Press("ScoresTitle"));
        game().Frames(70);
    }
    // A missing object or label gives a text of its own rather than an empty string, so a check
    // that a note is empty cannot pass because the note is not there.
    std::string Text(std::string_view name) {
        engine::GameObject* object = game().Find(name);
        auto* label = object ? object->GetComponent<engine::Label>() : nullptr;
        return label ? label->text : "<no label>";
    }
};

TEST_F(GamesScenario, UnlocksAndTheBestScoreReachTheProfileOnlyWhileSignedIn) {
    // Signed out has to come first: signing in saves a wish that the next app run acts on, and
    // only the profile file is removed between the rounds, not the save.
    for (bool signedIn : {false, true}) {
        SCOPED_TRACE(signedIn ? "signed in" : "signed out");
        fs::remove(File());
        Relaunch();
        game().Frame();
        if (signedIn) game().menu().LogIn();
        game().StartRun();
        // At 120.4 the character is high enough for orion and a score of at least 120, but not for
        // ursa minor, whose absence is checked below.
        game().player().transform().SetPosition({0, 120.4f, 0});
        game().Frame();
        game().IdleUntilDeath();
        // The game asks only while signed in.
        EXPECT_EQ(games().unlocked().empty(), !signedIn);
        // When signed out there is no file, so this reads an empty text; the result is not used in
        // that round.
        game::GamesFileReading file = game::ReadGamesFileText(ReadAll(File()));
        if (!signedIn) {
            EXPECT_FALSE(fs::exists(File()));
            continue;
        }
        ASSERT_TRUE(file.profile) << file.error;
        EXPECT_NE(file.profile->Find(GPGSIds::achievement_orion), nullptr);
        EXPECT_NE(file.profile->Find(GPGSIds::achievement_poor_little_thing), nullptr);
        EXPECT_EQ(file.profile->Find(GPGSIds::achievement_ursa_minor), nullptr);
        ASSERT_NE(file.profile->Best(GPGSIds::leaderboard_leaderboards), nullptr);
        EXPECT_GE(file.profile->Best(GPGSIds::leaderboard_leaderboards)->score, 120);
    }
}

TEST_F(GamesScenario, TheProfileIsReadOnceAndOutlivesReloadsAndRestarts) {
    Launch();
    game().Frame();
    game().menu().LogIn();
    game().StartRun();
    game().IdleUntilDeath();
    const std::string date = games().profile().Find(GPGSIds::achievement_poor_little_thing)->date;
    // Press is tried first. Only if the offer cannot be declined does the test accept that the
    // final screen is already up.
    ASSERT_TRUE(game().Press("NoThanks") || game().Shown("FinalDeathMenu"));
    ASSERT_TRUE(game().FramesUntil([&] { return game().Pressable("PlayAgain"); }, 200));
    // Kept only to compare addresses: a reload that built a second provider would show here, even
    // if its profile looked the same.
    game::GamesProvider* provider = &games().provider();
    ASSERT_TRUE(game().Press("PlayAgain"));
    game().Frames(5);
    // The same provider, signed in, file read once, across the reload.
    EXPECT_EQ(&games().provider(), provider);
    EXPECT_EQ(games().initializations(), 1);
    EXPECT_TRUE(games().IsAuthenticated());

    // A new app run on the same folder signs in by the saved wish and finds the unlock.
    Relaunch();
    game().Frame();
    ASSERT_TRUE(games().IsAuthenticated());
    const auto* unlock = games().profile().Find(GPGSIds::achievement_poor_little_thing);
    ASSERT_NE(unlock, nullptr);
    EXPECT_EQ(unlock->date, date);
}

TEST_F(GamesScenario, ABrokenProfileIsSetAsideAndTheGamePlaysOn) {
    // The file has to be there before the launch, because the profile is read once in an app run.
    WriteAll(File(), "not a profile at all");
    Launch();
    game().Frame();
    game().menu().LogIn();
    game().StartRun();
    game().IdleUntilDeath();
    EXPECT_EQ(ReadAll(File().string() + ".broken-1"), "not a profile at all");
    EXPECT_NE(games().profile().Find(GPGSIds::achievement_poor_little_thing), nullptr);
}

TEST_F(GamesScenario, TheViewsListTheThirteenAchievementsAndCloseWithBack) {
    Launch();
    game().Frame();
    game().menu().LogIn();
    // Legend is the only achievement unlocked, so row 11 must carry a date, row 1 must be locked
    // and the note must count 1 of 13.
    game().scene().System<game::GamesService>().UnlockAchievement(GPGSIds::achievement_legend);
    OpenScores();
    // Closed each way a player closes it: the Back key, the view's own back control.
    for (const char* close : {"key", "control"}) {
        SCOPED_TRACE(close);
        ASSERT_TRUE(game().Press("Achievements"));
        game().Frame();
        ASSERT_TRUE(game().Shown("AchievementsView"));
        std::vector<std::string> names;
        for (size_t i = 1; i <= game::kAchievementCount; ++i) {
            const std::string row = "Achievement" + std::to_string(i);
            EXPECT_TRUE(game().Shown(row));
            EXPECT_FALSE(Text(row + "Name").empty());
            EXPECT_FALSE(Text(row + "Description").empty());
            names.push_back(Text(row + "Name"));
        }
        // A set drops repeats, so two rows with the same name, or two without a label, bring the
        // size below 13.
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 13u);
        EXPECT_EQ(Text("Achievement11Name"), "Legend");
        // rfind from position 0 can match only at the very start, so this asks whether the text
        // begins with the year.
        EXPECT_EQ(Text("Achievement11State").rfind("2026-", 0), 0u) << Text("Achievement11State");
        EXPECT_EQ(Text("Achievement1State"), "Locked");
        EXPECT_EQ(Text("AchievementsViewNote"), "Unlocked: 1 / 13");

        // Made a std::string so that the characters are compared; == on two char pointers would
        // compare addresses.
        if (std::string(close) == "key")
            game().input().Back();
        else
            ASSERT_TRUE(game().Press("AchievementsViewBack"));
        game().Frame();
        EXPECT_FALSE(game().Shown("AchievementsView"));
        EXPECT_FALSE(game().Shown("ExitMenu")) << "the Back key only closed the view";
        EXPECT_TRUE(game().Shown("OptionsMenu"));
    }
    // A second Back, with no view open, is the options screen's as before.
    game().input().Back();
    game().Frame();
    EXPECT_TRUE(game().Shown("ExitMenu"));
}

TEST_F(GamesScenario, TheLeaderboardListsTheBestScoresWithTheirDates) {
    Launch();
    game().Frame();
    game().menu().LogIn();
    for (int64_t score : {140, 620, 300})
        games().ReportScore(score, GPGSIds::leaderboard_leaderboards, nullptr);
    OpenScores();
    ASSERT_TRUE(game().Press("Leaderboards"));
    game().Frame();
    ASSERT_TRUE(game().Shown("LeaderboardView"));
    // The scores were sent as 140, 620, 300, so the numbered rows must be sorted: 620, 300, 140.
    // With three scores the fourth row stays hidden.
    EXPECT_EQ(Text("Score1Value"), "1.  620");
    EXPECT_EQ(Text("Score3Value"), "3.  140");
    EXPECT_EQ(Text("Score1Date").rfind("2026-", 0), 0u) << Text("Score1Date");
    EXPECT_FALSE(game().Shown("Score4"));
    EXPECT_EQ(Text("LeaderboardViewNote"), "");
}

TEST_F(GamesScenario, SignedOutTheViewsSaySoInTheChosenLanguage) {
    const struct {
        const char* language;
        const char* control;
        const char* note;
        // The first row of the list, which must stay hidden while the note stands in its place.
        const char* rowOfTheList;
    } cases[] = {
        {"English", "Achievements", "Log in to see your achievements", "Achievement1"},
        {"Deutsch", "Leaderboards", "Melde dich an, um deine besten Punktzahlen zu sehen",
         "Score1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        Relaunch();
        OpenScores();
        // Changed before the view is opened, so the note has to be right in the chosen language
        // from the view's first frame.
        game().menu().ChangeLanguage(c.language);
        game().menu().CloseChange();
        ASSERT_FALSE(games().IsAuthenticated());
        ASSERT_TRUE(game().Press(c.control));
        game().Frame();
        // The names do not follow one pattern: the control is Leaderboards but its view is
        // LeaderboardView, so adding "View" to the control's name would work for the achievements
        // only.
        const std::string view =
            std::string(c.control) == "Achievements" ? "AchievementsView" : "LeaderboardView";
        EXPECT_TRUE(game().Shown(view));
        EXPECT_EQ(Text(view + "Note"), c.note);
        EXPECT_FALSE(game().Shown(c.rowOfTheList));
    }
}

// A service that is away: every request fails. No error reaches the player.
class AwayService : public game::GamesProvider {
  public:
    void Initialize() override {}
    // Both arms of the conditional need the same type, hence void() when there is no callback.
    void Authenticate(const Done& done) override { done ? done(false) : void(); }
    // Says signed in although Authenticate fails: the game sends requests only for a signed-in
    // player, and this service must receive some to refuse.
    bool IsAuthenticated() const override { return signedIn; }
    void SignOut() override {}
    void ReportProgress(std::string_view, double, const Done& done) override {
        ++requests;
        if (done) done(false);
    }
    void ReportScore(std::string_view, int64_t, const Done& done) override {
        ++requests;
        if (done) done(false);
    }
    void ShowAchievementsUI() override {}
    void ShowLeaderboardsUI() override {}
    GamesView openView() const override { return GamesView::kNone; }
    void CloseView() override {}
    const GamesProfile& profile() const override { return nothing; }

    bool signedIn = true;
    int requests = 0;
    // profile() hands out a reference to this empty profile, so it has to live as long as the
    // service does.
    GamesProfile nothing;
};

TEST_F(GamesScenario, AServiceThatFailsEveryRequestChangesNothingInPlay) {
    Launch();
    auto away = std::make_unique<AwayService>();
    // Taken before the move below, which gives the service away; valid only while games() keeps
    // this provider.
    AwayService* service = away.get();
    games().SetProvider(std::move(away));
    game().StartRun();
    game().player().transform().SetPosition({0, 250.4f, 0});
    game().Frame();
    game().IdleUntilDeath();
    EXPECT_GT(service->requests, 0);
    EXPECT_TRUE(game().Shown("DeathMenu"));
    // The height of 250.4 still counts towards the player's own best, whatever the service
    // answered.
    EXPECT_GE(game().player().maxScore, 250);
}

// The first start's question names the service in use: the desktop's own keeps everything
// on this computer, in each language (Spanish with its opening mark); a phone platform's
// service is named.
TEST_F(GamesScenario, TheSignInQuestionNamesTheServiceInUse) {
    struct Case {
        const char* language;
        const char* question;
        bool mark;
    };
    const Case cases[] = {
        {"English", "Keep achievements and scores on this computer?", false},
        {"Spanish", "Guardar logros y puntuaciones en este ordenador?", true},
        {"Deutsch", "Erfolge und Punktzahlen auf diesem Computer speichern?", false},
    };
    Launch();
    game().Frame();
    engine::GameObject* question = game().Find("LogInGoogle");
    ASSERT_NE(question, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        game().menu().ChangeLanguage(c.language);
        game().Frame();
        EXPECT_EQ(Text("LogInGoogle"), c.question);
        // The opening mark is an object of its own, the first child of the question, switched on
        // only for Spanish; that is why the expected Spanish text lacks it.
        EXPECT_EQ(question->transform().GetChild(0)->activeSelf(), c.mark);
    }

    games().SetProvider(std::make_unique<AwayService>());
    // The provider outlives a reload, so the rebuilt scene puts its question with the new service
    // in place. From here on the label is found by name again, as the question pointer belongs to
    // the scene before the reload.
    game().scene().RequestReload(game::kGameSceneIndex);
    game().Frames(2);
    game().menu().ChangeLanguage("English");
    game().Frame();
    EXPECT_NE(Text("LogInGoogle").find("Google Play"), std::string::npos) << Text("LogInGoogle");
}

// Signing in gives the leaderboard the best score the save already holds, once: not again
// at the next sign-in, and not when the service already has as high a score.
TEST_F(GamesScenario, SigningInReportsTheBestScoreTheSaveHolds) {
    Launch();
    game().Frame();
    game().player().maxScore = 321;
    // Saved and then relaunched, so that the 321 seen below comes from the save and not from the
    // running game.
    game().scene().FindObjectOfType<game::GenericSave>()->SaveData();
    Relaunch();
    game().Frame();
    ASSERT_EQ(game().player().maxScore, 321);
    ASSERT_TRUE(game().Pressable("GoogleYes"));
    // The answer to the first start's question, clicked inside a frame.
    auto& ui = game().scene().System<engine::UiSystem>();
    const engine::PixelRect yes =
        ui.FindControl("GoogleYes")->GetComponent<engine::UiElement>()->ScreenRect();
    const engine::Vec2 centre{yes.x + yes.w / 2, yes.y + yes.h / 2};
    game().input().PointerPress(centre);
    // Press and release both come before the one frame, in that order, so that frame has a whole
    // click to handle.
    game().input().PointerRelease(centre);
    game().Frame();
    ASSERT_TRUE(games().IsAuthenticated());
    const game::GamesProfile::Score* best =
        games().profile().Best(GPGSIds::leaderboard_leaderboards);
    ASSERT_NE(best, nullptr) << "the leaderboard is not empty after the first sign-in";
    EXPECT_EQ(best->score, 321);

    game().menu().LogOut();
    game().menu().LogIn();
    Relaunch();
    game().Frames(2);
    EXPECT_TRUE(games().IsAuthenticated()) << "the saved wish signs in again";
    EXPECT_EQ(games().reportedScores(), std::vector<int64_t>{}) << "the service has it already";
    game::GamesFileReading file = game::ReadGamesFileText(ReadAll(File()));
    ASSERT_TRUE(file.profile) << file.error;
    // The player has signed in three times by now: by the click, by LogIn and at the relaunch.
    // Equal scores are kept side by side, so a second report of 321 would make this 2.
    EXPECT_EQ(file.profile->scores.size(), 1u);
}

}  // namespace
}  // namespace scenario
