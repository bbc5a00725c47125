#include "app/headless_runner.h"

#include <cmath>
#include <fstream>
#include <iostream>

#include "app/autoplayer.h"
#include "app/game_app.h"
#include "app/offscreen_window.h"
#include "app/script.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"

namespace app {
namespace {

constexpr long long kDefaultFrames = 300;
// An autoplayer run that never ends (it should) stops after an hour of play.
constexpr long long kBotFrameLimit = 60LL * 60 * 60;

class ScriptRunner {
  public:
    ScriptRunner(GameApp& game, std::ostream& out, std::ostream& err)
        : game_(game), out_(out), err_(err) {}

    int Run(const std::vector<ScriptCommand>& commands) {
        for (const ScriptCommand& c : commands) {
            std::string error;
            if (!Execute(c, error)) {
                err_ << "script line " << c.line << ": " << error << "\n";
                return 2;
            }
            if (game_.quitRequested()) break;
        }
        return 0;
    }

    void Frames(long long n) {
        for (long long i = 0; i < n && !game_.quitRequested(); ++i) {
            if (bot_) autoplayer_.BeforeFrame();
            game_.Frame(game_.frameTime());
        }
    }

  private:
    bool Execute(const ScriptCommand& c, std::string& error) {
        using Kind = ScriptCommand::Kind;
        switch (c.kind) {
            case Kind::kFrames:
                Frames(c.count);
                return true;
            case Kind::kSeconds:
                Frames(std::llround(c.number * game_.options().fps));
                return true;
            case Kind::kTap:
                Input().KeyTap();
                return true;
            case Kind::kTilt:
                Input().SetTilt(static_cast<float>(c.number));
                return true;
            case Kind::kKeyBack:
                Input().Back();
                return true;
            case Kind::kPress:
                return Press(c.words[0], error);
            case Kind::kScreenshot:
                return game_.Screenshot(c.words[0], error);
            case Kind::kBot:
                bot_ = c.flag;
                return true;
            case Kind::kScene:
                return true;  // chosen before the game was made
            case Kind::kAppPause:
                game_.scene().AppPaused(true);
                return true;
            case Kind::kAppResume:
                game_.scene().AppPaused(false);
                return true;
            case Kind::kSet:
                return SetPath(game_.scene(), c.words[0], c.words[1], error);
            case Kind::kDump: {
                nlohmann::json full = game_.Dump();
                if (c.words.empty()) {
                    out_ << full.dump() << "\n";
                    return true;
                }
                nlohmann::json picked;
                if (!SelectPaths(full, c.words, picked, error)) return false;
                out_ << picked.dump() << "\n";
                return true;
            }
        }
        return false;
    }

    engine::Input& Input() { return game_.scene().System<engine::Input>(); }

    // Clicks the control as a pointer would, at its centre: a hidden or disabled control,
    // or one covered by another, ignores it like it ignores a finger.
    bool Press(const std::string& name, std::string& error) {
        auto& ui = game_.scene().System<engine::UiSystem>();
        engine::Button* button = ui.FindControl(name);
        if (!button) {
            error = "no control named '" + name + "'";
            return false;
        }
        ui.Click(*button);
        return true;
    }

    GameApp& game_;
    std::ostream& out_;
    std::ostream& err_;
    bool bot_ = false;
    Autoplayer autoplayer_{game_.scene(), game_.options().seed, 1 << 30};
};

}  // namespace

int RunHeadless(const Options& options, std::ostream& out, std::ostream& err) {
    ScriptParse script;
    if (!options.script.empty()) {
        if (options.script == "-") {
            script = ParseScript(std::cin);
        } else {
            std::ifstream file(options.script);
            if (!file) {
                err << "cannot open script '" << options.script << "'\n";
                return 2;
            }
            script = ParseScript(file);
        }
        if (!script.error.empty()) {
            err << script.error << "\n";
            return 2;
        }
    }
    Options chosen = options;
    if (!script.commands.empty() && script.commands.front().kind == ScriptCommand::Kind::kScene)
        chosen.scene = script.commands.front().words[0];
    GameApp game(chosen);
    // Pictures need real pixels: SDL's offscreen driver and its software renderer.
    OffscreenWindow offscreen;
    bool wantsPixels = !options.screenshot.empty();
    for (const ScriptCommand& c : script.commands)
        wantsPixels |= c.kind == ScriptCommand::Kind::kScreenshot;
    if (wantsPixels) {
        std::string error;
        if (!offscreen.Open(options.screenWidth, options.screenHeight, error) ||
            !game.AttachWindow(offscreen.window(), /*software=*/true, error)) {
            err << "lumivale: cannot draw offscreen: " << error << "\n";
            return 1;
        }
    }
    ScriptRunner runner(game, out, err);
    if (options.bot) {
        Autoplayer bot(game.scene(), options.seed, options.runs);
        long long limit = options.frames >= 0 ? options.frames : kBotFrameLimit * options.runs;
        for (long long i = 0; i < limit && !bot.finished() && !game.quitRequested(); ++i) {
            bot.BeforeFrame();
            game.Frame(game.frameTime());
        }
        if (!bot.finished()) {
            err << "lumivale: the autoplayer did not finish its runs in " << limit << " frames\n";
            return 1;
        }
        return 0;
    }
    auto finish = [&]() {
        if (options.screenshot.empty()) return 0;
        std::string error;
        if (game.Screenshot(options.screenshot, error)) return 0;
        err << "lumivale: " << error << "\n";
        return 1;
    };
    if (!options.script.empty()) {
        int code = runner.Run(script.commands);
        if (code != 0) return code;
        if (options.frames >= 0) runner.Frames(options.frames);
        return finish();
    }
    runner.Frames(options.frames >= 0 ? options.frames : kDefaultFrames);
    out << game.Dump().dump() << "\n";
    return finish();
}

}  // namespace app
