/*
 * Turns the program's arguments into an Options value, or into a message that says what is wrong
 * with them. One pass reads the arguments from left to right, each branch checking its own value
 * as it stores it; rules that join several options wait until the pass is over. The first failure
 * ends the parse, and the options read so far are dropped. Nothing is carried out here: help,
 * version, replay and the rest are only noted for the caller.
 */
#include "app/command_line.h"

#include <charconv>
#include <cmath>

#include "app/script.h"
#include "engine/platform/clock.h"
#include "game/services/away_games.h"
#include "game/services/local_ads.h"

namespace app {
namespace {

// Accepts the text only when the number fills it: "60" passes, while "60fps", an empty text, a
// leading space or plus sign and a value too large for T fail. A failed call may still have
// written to out, as "60fps" leaves 60 there, so callers must go by the result.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Splits at the first lowercase x: "1080x1920" gives 1080 and 1920, while "1080x1920x2" fails
// because "1920x2" is no whole number. Each side may run from 1 to 16384.
bool ParseScreen(const std::string& text, int& width, int& height) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    return ParseNumber(text.substr(0, x), width) && ParseNumber(text.substr(x + 1), height) &&
           width > 0 && height > 0 && width <= 16384 && height <= 16384;
}

}  // namespace

// Kept by hand beside the branches of ParseCommandLine: a new option needs a line here and a
// branch there.
std::string HelpText() {
    return "usage: lumivale [options]\n"
           "  --headless           run without a window (null renderer and audio)\n"
           "  --seed N             seed of the random source (default 1)\n"
           "  --fps N              simulated frames per second (default 60)\n"
           "  --screen WxH         screen size in pixels (default 1080x1920 headless)\n"
           "  --data-dir DIR       folder for the save file and preferences\n"
           "  --lang CODE          device language, e.g. en, es, de\n"
           "  --device             behave as on a phone (tilt, touches, speed 12)\n"
           "  --script FILE|-      run a driver script (see README)\n"
           "  --frames N           stop after N frames (also in a window)\n"
           "  --screenshot FILE    write the last frame as a PNG (in a window: with --frames)\n"
           "  --scene NAME         scene to load: game (default) or demo\n"
           "  --bot [human]        let the autoplayer play; human: with a person's limits\n"
           "  --runs N             with --bot: play N runs in a row\n"
           "  --check-save FILE    decode a save file, print its best score, and exit\n"
           "  --version            print the version and exit\n"
           "  --ads PROVIDER       advertisements: local (default), none or failing\n"
           "  --games PROVIDER     the games service: local (default), none or failing\n"
           "  --clock 'DATE TIME'  local date and time to start at, e.g. '2026-03-05 14:20'\n"
           "  --record FILE        write the best run of this session as a run recording\n"
           "  --replay FILE        play a run recording back and print its line\n"
           "  --quiet              log errors only\n"
           "  --verbose            log information lines too (default: warnings and errors)\n"
           "  --help               this text\n";
}

// A repeated option overwrites its earlier value, so "--seed 1 --seed 2" leaves 2.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    Options o;
    auto fail = [](std::string message) { return ParseResult{std::nullopt, std::move(message)}; };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the argument after the option and moves i onto it, so that the loop does not read
        // it again as an option. A value may start with a dash, as the - of --script does. At the
        // end of the list it returns false and leaves out alone.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--device") {
            o.device = true;
        } else if (a == "--bot") {
            o.bot = true;
            // The word is optional, so it is looked at before it is taken: in "--bot --runs 3" the
            // next argument stays for the loop to read as an option.
            if (i + 1 < args.size() && args[i + 1] == "human") {
                o.humanBot = true;
                ++i;
            }
        } else if (a == "--help" || a == "-h") {
            // Reading goes on after this, so a bad option later in the line still gives its error
            // instead of the help.
            o.help = true;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--check-save") {
            if (!value(o.checkSave) || o.checkSave.empty())
                return fail("--check-save needs a save file");
        } else if (a == "--seed") {
            if (!value(v) || !ParseNumber(v, o.seed)) return fail("--seed needs a whole number");
        } else if (a == "--fps") {
            // The order matters: the range is tested only once v has been parsed into o.fps.
            if (!value(v) || !ParseNumber(v, o.fps) || o.fps < 1 || o.fps > 1000)
                return fail("--fps needs a number from 1 to 1000");
        } else if (a == "--screen") {
            if (!value(v) || !ParseScreen(v, o.screenWidth, o.screenHeight))
                return fail("--screen needs WIDTHxHEIGHT, e.g. 1080x1920");
            // Lets a typed size be told from the default, even when the two are equal.
            o.screenGiven = true;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir) || o.dataDir.empty()) return fail("--data-dir needs a folder");
        } else if (a == "--lang") {
            if (!value(o.lang) || o.lang.empty()) return fail("--lang needs a language code");
        } else if (a == "--script") {
            if (!value(o.script) || o.script.empty()) return fail("--script needs a file or -");
        } else if (a == "--frames") {
            // Zero is allowed and counts as given in the --replay check below; the upper bound has
            // to wait for the final --fps.
            if (!value(v) || !ParseNumber(v, o.frames) || o.frames < 0)
                return fail("--frames needs a number of frames");
        } else if (a == "--screenshot") {
            if (!value(o.screenshot) || o.screenshot.empty())
                return fail("--screenshot needs a file name");
        } else if (a == "--scene") {
            if (!value(o.scene) || (o.scene != "game" && o.scene != "demo"))
                return fail("--scene needs game or demo");
        } else if (a == "--runs") {
            if (!value(v) || !ParseNumber(v, o.runs) || o.runs < 1)
                return fail("--runs needs a number of runs");
        } else if (a == "--ads") {
            // The lookup serves only as a check here; the options keep the provider's name as
            // text.
            if (!value(o.ads) || !game::AdProviderModeNamed(o.ads))
                return fail("--ads needs local, none or failing");
        } else if (a == "--games") {
            if (!value(o.games) || !game::GamesProviderModeNamed(o.games))
                return fail("--games needs local, none or failing");
        } else if (a == "--clock") {
            // Parsed only to check its form: the result is dropped and the text is kept.
            if (!value(o.clock) || !engine::ParseLocalDateTime(o.clock))
                return fail("--clock needs a local date and time, e.g. '2026-03-05 14:20'");
        } else if (a == "--record") {
            if (!value(o.record) || o.record.empty()) return fail("--record needs a file name");
        } else if (a == "--replay") {
            if (!value(o.replay) || o.replay.empty()) return fail("--replay needs a run recording");
        } else {
            // Stray words end here too, such as a "human" that does not directly follow --bot.
            return fail("unknown option " + Quote(a) + " (see --help)");
        }
    }
    // Tested after the loop, so the two clash in whichever order they were typed.
    if (o.quiet && o.verbose) return fail("--quiet and --verbose cannot go together");
    // A replay plays what was recorded: nobody else may play along.
    if (!o.replay.empty() && (o.bot || !o.script.empty() || o.frames >= 0))
        return fail("--replay plays alone: it goes with no --bot, --script or --frames");
    // Checked once every option is read: the bound follows --fps wherever it stands.
    if (long long day = std::llround(kMaxScriptSeconds * o.fps); o.frames > day)
        return fail("--frames needs at most " + std::to_string(day) + " frames (a day at " +
                    std::to_string(o.fps) + " fps)");
    // An empty message goes with filled options; fail returns the reverse, a message and no
    // options.
    return {o, {}};
}

}  // namespace app
