#include "app/headless_runner.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>

#include "app/autoplayer.h"
#include "app/bot_choice.h"
#include "app/game_app.h"
#include "app/offscreen_window.h"
#include "app/replay_file.h"
#include "app/script.h"
#include "engine/input/input.h"
#include "engine/platform/clock.h"
#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "game/menus/ad_mob_script.h"
#include "game/replay/replay_desk.h"

namespace app {
namespace {

constexpr long long kDefaultFrames = 300;
// An autoplayer run that never ends (it should) is given up after an hour of play.
constexpr long long kBotSecondsPerRun = 60LL * 60;
// `bot on` in a script plays for as long as the script says.
constexpr int kEndlessRuns = 1 << 30;
constexpr int kTouchFinger = 0;

constexpr int kExitRunFailure = 1;
constexpr int kExitBadLine = 2;

class ScriptRunner {
  public:
    ScriptRunner(GameApp& game, std::ostream& out, std::ostream& err, int botRuns)
        : game_(game),
          out_(out),
          err_(err),
          autoplayer_(MakeAutoplayer(game.options(), game.scene(), botRuns, game.frameTime())) {}

    // The exit code: 0, or the first failing line's.
    int Run(const std::vector<ScriptCommand>& commands) {
        for (const ScriptCommand& c : commands)
            if (int code = Step(c); code != 0 || game_.quitRequested()) return code;
        return 0;
    }

    // Each command as its line arrives, `first` already read; every dump is out before the
    // next line is asked for. A malformed line stops the script there.
    int Stream(ScriptReader& reader, std::optional<ScriptCommand> first) {
        for (std::optional<ScriptCommand> c = std::move(first); c; c = reader.Next())
            if (int code = Step(*c); code != 0 || game_.quitRequested()) return code;
        if (reader.error().empty()) return 0;
        err_ << reader.error() << "\n";
        return kExitBadLine;
    }

    // How a script that is read as it comes gets real pixels at its first screenshot.
    void OnFirstScreenshot(std::function<bool(std::string&)> attach) {
        attachPixels_ = std::move(attach);
    }

    void Frames(long long n) {
        for (long long i = 0; i < n && !game_.quitRequested(); ++i) Frame();
    }

    // Lets the autoplayer finish its runs; false when it is still playing at the limit.
    bool PlayOut(long long frameLimit) {
        while (!autoplayer_->finished() && framesRun_ < frameLimit && !game_.quitRequested())
            Frame();
        return autoplayer_->finished();
    }

    void SetBot(bool on) {
        bot_ = on;
        autoplayer_->Play(on);
    }
    bool bot() const { return bot_; }
    long long framesRun() const { return framesRun_; }

  private:
    int Step(const ScriptCommand& c) {
        std::string error;
        const int code = Execute(c, error);
        out_.flush();
        if (code != 0) err_ << "script line " << c.line << ": " << error << "\n";
        return code;
    }

    void Frame() {
        game_.Frame(game_.frameTime());
        ++framesRun_;
        ShowWantedInterstitial();
    }

    int Execute(const ScriptCommand& c, std::string& error) {
        using Kind = ScriptCommand::Kind;
        auto badLine = [](bool ok) { return ok ? 0 : kExitBadLine; };
        switch (c.kind) {
            case Kind::kFrames:
            case Kind::kSeconds:
                Frames(c.count);
                return 0;
            case Kind::kTap:
                Input().KeyTap();
                return 0;
            case Kind::kTouch:
                return badLine(Touch(c.number, c.y, error));
            case Kind::kTilt:
                Input().SetTilt(static_cast<float>(c.number));
                return 0;
            case Kind::kKeyBack:
                Input().Back();
                return 0;
            case Kind::kPress:
                return badLine(Press(c.words[0], error));
            case Kind::kScreenshot:
                if (attachPixels_ && !std::exchange(attachPixels_, nullptr)(error))
                    return kExitRunFailure;
                // Like --screenshot: a file that cannot be written fails at run time.
                return game_.Screenshot(c.words[0], error) ? 0 : kExitRunFailure;
            case Kind::kAd:
                return badLine(ShowInterstitial(error));
            case Kind::kBot:
                SetBot(c.flag);
                return 0;
            case Kind::kScene:
                return 0;  // chosen before the game was made
            case Kind::kClock:
                game_.scene().System<engine::Clock>().Set(*engine::ParseLocalDateTime(c.words[0]));
                return 0;
            case Kind::kAppPause:
                game_.AppPaused(true);
                return 0;
            case Kind::kAppResume:
                game_.AppPaused(false);
                return 0;
            case Kind::kSet:
                return badLine(SetPath(game_.scene(), c.words[0], c.words[1], error));
            case Kind::kDump: {
                nlohmann::json full = game_.Dump();
                if (c.words.empty()) {
                    out_ << full.dump() << "\n";
                    return 0;
                }
                nlohmann::json picked;
                if (!SelectPaths(full, c.words, picked, error)) return kExitBadLine;
                out_ << picked.dump() << "\n";
                return 0;
            }
        }
        return kExitBadLine;
    }

    engine::Input& Input() { return game_.scene().System<engine::Input>(); }

    // A finger down and up again within the next frame, as a quick tap on a phone: the
    // controls see a press and a release there, the game touch 0 at that point.
    bool Touch(double x, double y, std::string& error) {
        const auto& screen = game_.scene().System<engine::RenderSystem>().screen();
        if (x >= screen.width || y >= screen.height) {
            error = "touch needs a point on the " + std::to_string(screen.width) + "x" +
                    std::to_string(screen.height) + " screen";
            return false;
        }
        engine::Vec2 at{static_cast<float>(x), static_cast<float>(y)};
        Input().TouchBegin(kTouchFinger, at);
        Input().TouchEnd(kTouchFinger, at);
        return true;
    }

    // Clicks the control as a pointer would, at its centre: a hidden or disabled control,
    // or one covered by another, ignores it like it ignores a finger.
    bool Press(const std::string& name, std::string& error) {
        auto& ui = game_.scene().System<engine::UiSystem>();
        engine::Button* button = ui.FindControl(name);
        if (!button) {
            error = "no control named " + Quote(name);
            return false;
        }
        game_.Press(*button);
        return true;
    }

    // The game's own request and show: one that is loaded shows now, else one is asked
    // for and shows after the frame in which it has loaded (never, when none loads).
    bool ShowInterstitial(std::string& error) {
        auto* ads = game_.scene().FindObjectOfType<game::AdMobScript>();
        if (!ads) {
            error = "this scene shows no advertisements";
            return false;
        }
        interstitialWanted_ = !ads->interstitialLoaded();
        if (interstitialWanted_)
            ads->RequestInterstitial();
        else
            ads->ShowInterstitialAd();
        return true;
    }

    void ShowWantedInterstitial() {
        if (!interstitialWanted_) return;
        auto* ads = game_.scene().FindObjectOfType<game::AdMobScript>();
        if (!ads || !ads->interstitialLoaded()) return;
        interstitialWanted_ = false;
        ads->ShowInterstitialAd();
    }

    GameApp& game_;
    std::ostream& out_;
    std::ostream& err_;
    bool bot_ = false;
    long long framesRun_ = 0;
    std::function<bool(std::string&)> attachPixels_;
    bool interstitialWanted_ = false;
    std::unique_ptr<Autoplayer> autoplayer_;
};

bool ReadScript(const std::string& name, int fps, ScriptParse& script, std::ostream& err) {
    std::error_code ignored;
    if (std::filesystem::is_directory(name, ignored)) {
        err << "lumivale: the script " << Quote(name) << " is a folder, not a file\n";
        return false;
    }
    std::ifstream file(name, std::ios::binary);
    if (!file) {
        err << "lumivale: cannot open the script " << Quote(name) << "\n";
        return false;
    }
    script = ParseScript(file, fps);
    if (!script.error.empty()) {
        err << script.error << "\n";
        return false;
    }
    return true;
}

bool WriteScreenshot(GameApp& game, const std::string& path, std::ostream& err) {
    std::string error;
    if (game.Screenshot(path, error)) return true;
    err << "lumivale: " << error << "\n";
    return false;
}

// Plays a recording back to its final death screen and prints its line, as the autoplayer
// printed it when it played the run.
int RunReplay(const Options& options, std::ostream& out, std::ostream& err) {
    RecordingFile file = ReadRecordingFile(options.replay);
    if (!file.recording) {
        err << "lumivale: " << file.error << "\n";
        return kExitRunFailure;
    }
    Options chosen = options;
    chosen.seed = file.recording->seed;
    chosen.device = file.recording->device;
    chosen.screenWidth = file.recording->screenWidth;
    chosen.screenHeight = file.recording->screenHeight;
    const int64_t frames = file.recording->frames;
    const int64_t recordedScore = file.recording->score;
    const int64_t recordedFrames = file.recording->runFrames();
    GameApp game(chosen, std::move(file.recording));
    OffscreenWindow offscreen;
    if (!options.screenshot.empty()) {
        std::string error;
        if (!offscreen.Open(chosen.screenWidth, chosen.screenHeight, error) ||
            !game.AttachWindow(offscreen.window(), /*software=*/true, error)) {
            err << "lumivale: cannot draw offscreen: " << error << "\n";
            return kExitRunFailure;
        }
    }
    auto& desk = game.scene().System<game::ReplayDesk>();
    for (int64_t i = 0; i <= frames && !desk.watchFinished() && !game.quitRequested(); ++i)
        game.Frame(game.frameTime());
    const game::RunLine& l = desk.watchLine();
    Autoplayer::RunResult r;
    r.score = l.score;
    r.stars = l.stars;
    r.money = l.money;
    r.frames = l.frames;
    r.revived = l.revived;
    r.cape = l.cape;
    out << Autoplayer::Describe(l.number, r) << "\n";
    if (!options.screenshot.empty() && !WriteScreenshot(game, options.screenshot, err))
        return kExitRunFailure;
    if (desk.watchMatched()) return 0;
    err << "lumivale: " << (desk.verdict().empty() ? "the replay did not end" : desk.verdict())
        << "; it was recorded as score " << recordedScore << " in " << recordedFrames
        << " frames\n";
    return kExitRunFailure;
}

}  // namespace

int RunHeadless(const Options& options, std::ostream& out, std::ostream& err) {
    if (!options.replay.empty()) return RunReplay(options, out, err);
    // A script from a file is checked whole before a frame runs; one from standard input is
    // run line by line as it arrives, so only its first command is read before the game.
    const bool streamed = options.script == "-";
    ScriptParse script;
    ScriptReader stdinReader(std::cin, options.fps);
    std::optional<ScriptCommand> first;
    if (streamed) {
        first = stdinReader.Next();
        if (!stdinReader.error().empty()) {
            err << stdinReader.error() << "\n";
            return kExitBadLine;
        }
        if (first) script.commands.push_back(*first);
    } else if (!options.script.empty() && !ReadScript(options.script, options.fps, script, err)) {
        return kExitBadLine;
    }
    Options chosen = options;
    if (!script.commands.empty() && script.commands.front().kind == ScriptCommand::Kind::kScene)
        chosen.scene = script.commands.front().words[0];
    GameApp game(chosen);
    // Pictures need real pixels: SDL's offscreen driver and its software renderer.
    OffscreenWindow offscreen;
    auto attachPixels = [&](std::string& error) {
        if (offscreen.Open(options.screenWidth, options.screenHeight, error) &&
            game.AttachWindow(offscreen.window(), /*software=*/true, error))
            return true;
        error = "cannot draw offscreen: " + error;
        return false;
    };
    bool wantsPixels = !options.screenshot.empty();
    for (const ScriptCommand& c : script.commands)
        wantsPixels |= c.kind == ScriptCommand::Kind::kScreenshot;
    if (wantsPixels) {
        std::string error;
        if (!attachPixels(error)) {
            err << "lumivale: " << error << "\n";
            return kExitRunFailure;
        }
    }
    ScriptRunner runner(game, out, err, options.bot ? options.runs : kEndlessRuns);
    // With --bot the autoplayer plays from the first frame, the script's frames included.
    runner.SetBot(options.bot);
    if (streamed && !wantsPixels) runner.OnFirstScreenshot(attachPixels);
    const int code =
        streamed ? runner.Stream(stdinReader, std::move(first)) : runner.Run(script.commands);
    if (code != 0) return code;
    if (options.frames >= 0) {
        runner.Frames(options.frames);
    } else if (options.bot && runner.bot()) {
        const long long limit = kBotSecondsPerRun * options.fps * options.runs;
        if (!runner.PlayOut(limit)) {
            err << "lumivale: the autoplayer did not finish " << options.runs
                << (options.runs == 1 ? " run" : " runs") << " in an hour of play each (" << limit
                << " frames)\n";
            return kExitRunFailure;
        }
    } else if (options.script.empty()) {
        runner.Frames(kDefaultFrames);
    }
    if (options.script.empty() && !options.bot) out << game.Dump().dump() << "\n";
    std::string error;
    if (!options.screenshot.empty() && !game.Screenshot(options.screenshot, error)) {
        err << "lumivale: " << error << "\n";
        return kExitRunFailure;
    }
    // The recording asked for is the run's result as much as its line.
    if (const std::string& failed = game.scene().System<game::ReplayDesk>().recordError();
        !failed.empty()) {
        err << "lumivale: the run recording was not written: " << failed << "\n";
        return kExitRunFailure;
    }
    return 0;
}

}  // namespace app
