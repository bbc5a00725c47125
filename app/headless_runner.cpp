#include "app/headless_runner.h"

#include <cmath>
#include <fstream>
#include <iostream>

#include "app/game_app.h"
#include "app/script.h"

namespace app {
namespace {

constexpr long long kDefaultFrames = 300;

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
        for (long long i = 0; i < n && !game_.quitRequested(); ++i) game_.Frame(game_.frameTime());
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
            default:
                error = "not available in this build yet";
                return false;
        }
    }

    GameApp& game_;
    std::ostream& out_;
    std::ostream& err_;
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
    GameApp game(options);
    ScriptRunner runner(game, out, err);
    if (!options.script.empty()) {
        int code = runner.Run(script.commands);
        if (code != 0) return code;
        if (options.frames >= 0) runner.Frames(options.frames);
        return 0;
    }
    runner.Frames(options.frames >= 0 ? options.frames : kDefaultFrames);
    out << game.Dump().dump() << "\n";
    return 0;
}

}  // namespace app
