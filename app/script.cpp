/*
 * Turns script text into checked commands, one line at a time. ScriptReader::Next reads a bounded
 * line, drops its comment, splits it into words and checks them against the verb, so a command
 * that comes out has the right shape, though its names and paths are not looked up here. The first
 * bad line sets an error that stays and ends the reading. ParseScript drives the same reader to
 * the end for callers that want the whole script or nothing.
 */
#include "app/script.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/platform/clock.h"

namespace app {
namespace {

constexpr size_t kMaxQuotedChars = 60;

enum class LineRead { kLine, kEnd, kTooLong };

// getline without its appetite: stops after kMaxScriptLineBytes.
LineRead ReadLine(std::istream& in, std::string& line) {
    line.clear();
    // Tells an empty line from the end of the input, and lets a last line without a newline still
    // count as a line.
    bool any = false;
    for (char ch; in.get(ch);) {
        any = true;
        if (ch == '\n') return LineRead::kLine;
        // The newline is tested first, so a line of exactly 4096 bytes passes and the 4097th byte
        // is what refuses it.
        if (line.size() == kMaxScriptLineBytes) return LineRead::kTooLong;
        line.push_back(ch);
    }
    return any ? LineRead::kLine : LineRead::kEnd;
}

std::vector<std::string> Words(const std::string& line) {
    std::istringstream stream(line);
    std::vector<std::string> words;
    for (std::string w; stream >> w;) words.push_back(w);
    return words;
}

// The whole text must be the number: '12x', '+5' and an empty text fail, and so does a value too
// big for the type. `out` may already be changed when this returns false.
bool ParseCount(const std::string& text, long long limit, long long& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out >= 0 && out <= limit;
}

bool ParseReal(const std::string& text, double& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // from_chars accepts 'inf' and 'nan', which would slip through or confuse the range checks of
    // the callers.
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

}  // namespace

std::string Quote(std::string_view text) {
    std::string quoted = "'";
    for (char ch : text.substr(0, kMaxQuotedChars)) {
        // A plain char may be signed; without the cast, bytes from 0x80 up would compare as below
        // 0x20 and non-ASCII text would turn into question marks.
        auto byte = static_cast<unsigned char>(ch);
        quoted += byte < 0x20 || byte == 0x7f ? '?' : ch;
    }
    if (text.size() > kMaxQuotedChars) quoted += "...";
    return quoted + "'";
}

// The frame limit follows the frame rate: at 60 fps a day is 86400 * 60 = 5184000 frames.
ScriptReader::ScriptReader(std::istream& in, int fps)
    : in_(in), fps_(fps), maxFrames_(std::llround(kMaxScriptSeconds * fps)) {}

std::optional<ScriptCommand> ScriptReader::Next() {
    using Kind = ScriptCommand::Kind;
    const std::string dayOfFrames = std::to_string(maxFrames_);
    std::string line;
    // Once a line has failed, later calls read nothing more and the first error stands.
    if (!error_.empty()) return std::nullopt;
    for (LineRead read; (read = ReadLine(in_, line)) != LineRead::kEnd;) {
        // Blank and comment lines count too, so the number in a message matches the script as an
        // editor shows it.
        const int number = ++lines_;
        auto fail = [&](const std::string& why) -> std::optional<ScriptCommand> {
            error_ = "script line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        if (read == LineRead::kTooLong)
            return fail("longer than " + std::to_string(kMaxScriptLineBytes) +
                        " bytes; a command fits in a short line");
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A '#' starts a comment wherever it stands, even inside a word: 'set a b#c' sets the
        // value 'b'.
        auto hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::vector<std::string> w = Words(line);
        if (w.empty()) continue;
        ScriptCommand c;
        c.line = number;
        const std::string& verb = w[0];
        size_t args = w.size() - 1;
        const int fps = fps_;
        // The kind stays at its default, kFrames.
        if (verb == "frames") {
            if (args != 1 || !ParseCount(w[1], maxFrames_, c.count))
                return fail("frames needs a whole number from 0 to " + dayOfFrames + " (a day at " +
                            std::to_string(fps) + " fps)");
        } else if (verb == "seconds") {
            c.kind = Kind::kSeconds;
            if (args != 1 || !ParseReal(w[1], c.number) || c.number < 0 ||
                c.number > kMaxScriptSeconds)
                return fail("seconds needs a duration from 0 to 86400 (a day)");
            // Rounded to the nearest frame: at 60 fps, 0.5 s gives 30 frames, 0.01 s gives 1 and
            // 0.001 s gives 0.
            c.count = std::llround(c.number * fps);
        } else if (verb == "tap") {
            c.kind = Kind::kTap;
            if (args != 0) return fail("tap takes nothing");
        } else if (verb == "touch") {
            c.kind = Kind::kTouch;
            if (args != 2 || !ParseReal(w[1], c.number) || !ParseReal(w[2], c.y) || c.number < 0 ||
                c.y < 0)
                return fail("touch needs a screen point in pixels, X and Y");
        } else if (verb == "tilt") {
            c.kind = Kind::kTilt;
            if (args != 1 || !ParseReal(w[1], c.number)) return fail("tilt needs a number");
        } else if (verb == "key") {
            c.kind = Kind::kKeyBack;
            if (args != 1 || w[1] != "back") return fail("the only key is 'key back'");
        } else if (verb == "press") {
            c.kind = Kind::kPress;
            if (args != 1) return fail("press needs one control name");
            c.words = {w[1]};
        } else if (verb == "app") {
            if (args != 1 || (w[1] != "pause" && w[1] != "resume"))
                return fail("app needs pause or resume");
            c.kind = w[1] == "pause" ? Kind::kAppPause : Kind::kAppResume;
        } else if (verb == "set") {
            c.kind = Kind::kSet;
            if (args != 2) return fail("set needs a path and a value (\"\" for an empty text)");
            // Splitting at spaces can never yield an empty word, so a pair of quotes stands for
            // one; quotes do not group words otherwise.
            c.words = {w[1], w[2] == "\"\"" ? std::string() : w[2]};
        } else if (verb == "dump") {
            c.kind = Kind::kDump;
            // With no paths the list stays empty, which is a valid dump.
            c.words.assign(w.begin() + 1, w.end());
        } else if (verb == "screenshot") {
            c.kind = Kind::kScreenshot;
            if (args != 1) return fail("screenshot needs a file name");
            c.words = {w[1]};
        } else if (verb == "bot") {
            c.kind = Kind::kBot;
            if (args != 1 || (w[1] != "on" && w[1] != "off")) return fail("bot needs on or off");
            c.flag = w[1] == "on";
        } else if (verb == "scene") {
            c.kind = Kind::kScene;
            if (args != 1 || (w[1] != "game" && w[1] != "demo"))
                return fail("scene needs game or demo");
            // Only accepted commands are counted, so comments and blank lines may come before the
            // scene, but a second scene is refused.
            if (commands_ > 0) return fail("scene must come before every other command");
            c.words = {w[1]};
        } else if (verb == "clock") {
            c.kind = Kind::kClock;
            if (args != 2 || !engine::ParseLocalDateTime(w[1] + " " + w[2]))
                return fail("clock needs a local date and time, e.g. 2026-03-05 14:20");
            c.words = {w[1] + " " + w[2]};
        } else if (verb == "ad") {
            c.kind = Kind::kAd;
            if (args != 1 || w[1] != "interstitial")
                return fail("the only advertisement to show is 'ad interstitial'");
            c.words = {w[1]};
        } else {
            return fail("unknown command " + Quote(verb));
        }
        ++commands_;
        return c;
    }
    // ReadLine reports the end for a failed stream as well as for a finished one; the bad bit
    // tells them apart.
    if (in_.bad()) error_ = "cannot read the script past line " + std::to_string(lines_);
    return std::nullopt;
}

ScriptParse ParseScript(std::istream& in, int fps) {
    ScriptParse result;
    ScriptReader reader(in, fps);
    while (std::optional<ScriptCommand> c = reader.Next()) result.commands.push_back(std::move(*c));
    // The commands before the bad line are dropped, so a caller cannot run half a script.
    if (!reader.error().empty()) {
        result.error = reader.error();
        result.commands.clear();
    }
    return result;
}

}  // namespace app
