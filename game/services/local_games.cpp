/*
 * Keeps one player's unlocks and scores in memory and mirrors them to a JSON file. Load reads that
 * file once, and the outcome decides whether Write may replace it: a file left in place unused
 * sets keepFile_, and from then on changes stay in memory. Sign-in has to come first, since
 * ReportProgress and ReportScore refuse while signed out. An accepted change goes into profile_,
 * and Write then puts out the whole profile. The callback tells whether a report was accepted, not
 * whether it reached the disk.
 */
#include "game/services/local_games.h"

#include <algorithm>
#include <cerrno>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/log.h"
#include "engine/platform/clock.h"
#include "engine/platform/file_io.h"
#include "engine/platform/write_failure_log.h"

namespace game {
namespace {

using Json = nlohmann::ordered_json;

// The reader takes only this exact number, so raising it makes existing profiles count as broken
// and, where writing is allowed, be moved aside.
constexpr int kFileVersion = 1;
constexpr const char* kWho = "Games service: ";

// The type is tested first because get<std::string>() throws on any other JSON type; this way a
// number or null is simply not a date.
bool IsDate(const Json& value) {
    return value.is_string() && engine::ParseLocalDateTime(value.get<std::string>()).has_value();
}

bool Fail(GamesFileReading& reading, std::string why) {
    reading.error = std::move(why);
    return false;
}

bool ReadUnlocks(const Json& list, GamesProfile& profile, GamesFileReading& reading) {
    if (!list.is_array()) return Fail(reading, "\"achievements\" is not a list");
    for (const Json& entry : list) {
        if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_string() ||
            !entry.contains("date") || !IsDate(entry["date"]))
            return Fail(reading, "an achievement without an id and a date");
        std::string id = entry["id"].get<std::string>();
        // A repeat refuses the whole file instead of dropping one entry; ReportProgress never
        // stores an id twice.
        if (profile.Find(id)) return Fail(reading, "the achievement " + id + " is there twice");
        profile.unlocked.push_back({std::move(id), entry["date"].get<std::string>()});
    }
    return true;
}

bool ReadScores(const Json& list, GamesProfile& profile, GamesFileReading& reading) {
    if (!list.is_array()) return Fail(reading, "\"scores\" is not a list");
    for (const Json& entry : list) {
        if (!entry.is_object() || !entry.contains("leaderboard") ||
            !entry["leaderboard"].is_string() || !entry.contains("score") ||
            !entry["score"].is_number_integer() || !entry.contains("date") ||
            !IsDate(entry["date"]))
            return Fail(reading, "a score without a leaderboard, a whole number and a date");
        profile.scores.push_back({entry["leaderboard"].get<std::string>(),
                                  entry["score"].get<int64_t>(), entry["date"].get<std::string>()});
    }
    return true;
}

// Best first; of equal scores the earlier stays ahead, as it was there first.
void Rank(std::vector<GamesProfile::Score>& scores) {
    std::stable_sort(scores.begin(), scores.end(), [](const auto& a, const auto& b) {
        if (a.leaderboard != b.leaderboard) return a.leaderboard < b.leaderboard;
        return a.score > b.score;
    });
    std::vector<GamesProfile::Score> kept;
    size_t rank = 0;
    for (size_t i = 0; i < scores.size(); ++i) {
        // Sorting has put each leaderboard's scores side by side, so rank restarts at 0 where the
        // name changes. With boards A, A, B the ranks are 0, 1, 0, and each board keeps its own
        // first kKeptScores.
        rank = i > 0 && scores[i].leaderboard == scores[i - 1].leaderboard ? rank + 1 : 0;
        if (rank < GamesProfile::kKeptScores) kept.push_back(scores[i]);
    }
    scores = std::move(kept);
}

}  // namespace

const GamesProfile::Unlock* GamesProfile::Find(std::string_view id) const {
    for (const Unlock& unlock : unlocked)
        if (unlock.id == id) return &unlock;
    return nullptr;
}

// Returns the first match, which is the highest score only if Rank has run since the last push;
// ReadGamesFileText and ReportScore both see to that. Like Find, it points into the vector, so the
// pointer must not be kept across a change to it.
const GamesProfile::Score* GamesProfile::Best(std::string_view leaderboard) const {
    for (const Score& score : scores)
        if (score.leaderboard == leaderboard) return &score;
    return nullptr;
}

GamesFileReading ReadGamesFileText(std::string_view text) {
    GamesFileReading reading;
    Json root = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) {
        reading.error = "it is not JSON";
        return reading;
    }
    if (!root.is_object() || !root.contains("version") || !root["version"].is_number_integer()) {
        reading.error = "it is not a games service profile";
        return reading;
    }
    if (root["version"].get<int64_t>() != kFileVersion) {
        reading.error =
            "it is of version " + root["version"].dump() + ", not " + std::to_string(kFileVersion);
        return reading;
    }
    // Filled apart from the result, so a fault found halfway leaves reading.profile empty and only
    // the error set.
    GamesProfile profile;
    if (!root.contains("created") || !IsDate(root["created"])) {
        reading.error = "it has no date of creation";
        return reading;
    }
    profile.created = root["created"].get<std::string>();
    // An absent list counts as empty, but one present with the wrong type fails.
    if (!ReadUnlocks(root.value("achievements", Json::array()), profile, reading) ||
        !ReadScores(root.value("scores", Json::array()), profile, reading))
        return reading;
    Rank(profile.scores);
    reading.profile = std::move(profile);
    return reading;
}

std::string MakeGamesFileText(const GamesProfile& profile) {
    // Made an array outright: a default Json is null, which would be written for an empty list and
    // then refused by ReadUnlocks as not a list.
    Json unlocks = Json::array();
    for (const auto& unlock : profile.unlocked)
        unlocks.push_back({{"id", unlock.id}, {"date", unlock.date}});
    Json scores = Json::array();
    for (const auto& score : profile.scores)
        scores.push_back(
            {{"leaderboard", score.leaderboard}, {"score", score.score}, {"date", score.date}});
    Json root = {{"version", kFileVersion},
                 {"created", profile.created},
                 {"achievements", std::move(unlocks)},
                 {"scores", std::move(scores)}};
    return root.dump(2) + "\n";
}

LocalGamesProvider::LocalGamesProvider(std::filesystem::path file, Now now, bool mayWrite,
                                       engine::WriteFailureLog* failures)
    : file_(std::move(file)), now_(std::move(now)), mayWrite_(mayWrite), failures_(failures) {}

void LocalGamesProvider::Initialize() {
    Load();
}

void LocalGamesProvider::Load() {
    if (loaded_) return;
    // Set before anything can fail, so a bad file is not tried again and a later sign-in never
    // replaces the profile in memory.
    loaded_ = true;
    if (file_.empty()) return;
    std::string error;
    // A write killed midway leaves its temporary file; nothing else ever removes it.
    if (mayWrite_) {
        engine::RemoveStaleTemporaries(file_, &error);
        if (!error.empty())
            engine::LogWarning(std::string(kWho) +
                               "a temporary file of an interrupted write stays: " + error);
        error.clear();
    }
    std::error_code ec;
    // symlink_status looks at the link itself, so a link whose target is gone still counts as
    // there and goes on to the read instead of being reported missing.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file_, ec))) {
        state_ = "missing";
        engine::LogInfo(std::string(kWho) + "no profile at " + file_.string() +
                        " yet; signing in makes one");
        return;
    }
    engine::ReadFailure failure = engine::ReadFailure::kNone;
    std::optional<std::string> bytes =
        engine::ReadWholeFile(file_, &error, kMaxGamesFileBytes, &failure);
    GamesFileReading reading;
    if (bytes) {
        reading = ReadGamesFileText(*bytes);
        if (reading.profile) {
            profile_ = std::move(*reading.profile);
            state_ = "read";
            return;
        }
        error = reading.error;
    } else if (failure == engine::ReadFailure::kUnreadable) {
        // The system refused it; the profile in it may be perfectly good.
        keepFile_ = true;
        state_ = "kept";
        engine::LogError(std::string(kWho) + "the profile " + file_.string() +
                         " could not be read (" + error +
                         "); play goes on with an empty profile, and the file is not written "
                         "over");
        return;
    }
    // Composed now because error is cleared and reused for the move.
    const std::string broken =
        std::string(kWho) + "the profile " + file_.string() + " is broken (" + error + ")";
    std::string aside;
    error.clear();
    if (mayWrite_ && engine::MoveAside(file_, &aside, &error)) {
        // keepFile_ stays false here: the broken file has left this path, so the next Write may
        // make a new one.
        state_ = "broken";
        brokenCopy_ = aside;
        engine::LogError(broken + "; it is kept as " + aside +
                         " and play goes on with an empty "
                         "profile");
        return;
    }
    keepFile_ = true;
    state_ = "kept";
    // Without mayWrite_ no move is tried, so error is still empty and the message leaves that part
    // out.
    engine::LogError(broken + (error.empty() ? "" : " and cannot be put aside (" + error + ")") +
                     "; play goes on with an empty profile, and the file is not written over");
}

void LocalGamesProvider::Write() {
    // Returning here leaves state_ as Load set it, so it still tells how the file was found.
    if (file_.empty() || !mayWrite_ || keepFile_) return;
    std::string error;
    int code = 0;
    const std::string text = MakeGamesFileText(profile_);
    // The profile is not worth the save's last room.
    if (!engine::LeavesRoomForTheSave(file_.parent_path(), text.size())) {
        code = ENOSPC;
        error = "the disk has no room to spare";
    }
    if (code != 0 || !engine::CreateFolders(file_.parent_path(), &error) ||
        !engine::WriteFileAtomically(file_, text, &error, &code)) {
        state_ = "unsaved";
        const std::string line = std::string(kWho) + "the profile could not be written (" + error +
                                 "); the previous file is kept";
        if (failures_)
            failures_->Report(line, code);
        else
            engine::LogError(line);
        return;
    }
    state_ = "written";
    ++writes_;
}

void LocalGamesProvider::Authenticate(const Done& done) {
    Load();
    // SignOut clears signedIn_, so this is true again on the sign-in after it. The date of
    // creation, which the reader requires, then keeps an existing profile from being stamped and
    // written again.
    const bool first = !signedIn_;
    signedIn_ = true;
    if (first && profile_.created.empty()) {
        profile_.created = now_();
        Write();
    }
    if (done) done(true);
}

void LocalGamesProvider::ReportProgress(std::string_view achievement, double percent,
                                        const Done& done) {
    // A real service keeps partial progress; the game only ever completes an achievement.
    if (!signedIn_ || percent < 100.0) {
        if (done) done(false);
        return;
    }
    // The game asks again every frame its condition holds: only the first unlock counts.
    if (!profile_.Find(achievement)) {
        profile_.unlocked.push_back({std::string(achievement), now_()});
        Write();
    }
    if (done) done(true);
}

void LocalGamesProvider::ReportScore(std::string_view leaderboard, int64_t score,
                                     const Done& done) {
    if (!signedIn_) {
        if (done) done(false);
        return;
    }
    profile_.scores.push_back({std::string(leaderboard), score, now_()});
    // The new entry was pushed last, so the stable sort puts it behind equal scores. If that
    // places it past kKeptScores it is dropped again, yet the file is written and done still gets
    // true.
    Rank(profile_.scores);
    Write();
    if (done) done(true);
}

// Signed out, callers see an empty profile while profile_ keeps its contents for the next sign-in.
// The empty one is static so that the returned reference stays valid.
const GamesProfile& LocalGamesProvider::profile() const {
    static const GamesProfile kNobody;
    return signedIn_ ? profile_ : kNobody;
}

}  // namespace game
