#pragma once

#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace app {

// One line of a driver script, already checked for shape.
struct ScriptCommand {
    enum class Kind {
        kFrames,      // frames N
        kSeconds,     // seconds S
        kTap,         // tap
        kTilt,        // tilt X
        kKeyBack,     // key back
        kPress,       // press NAME
        kAppPause,    // app pause
        kAppResume,   // app resume
        kSet,         // set PATH VALUE
        kDump,        // dump [PATH...]
        kScreenshot,  // screenshot FILE
        kBot,         // bot on|off
        kScene,       // scene game|demo (first command only: which scene to load)
    };
    Kind kind = Kind::kFrames;
    int line = 0;
    long long count = 0;             // frames
    double number = 0;               // seconds, tilt
    bool flag = false;               // bot on/off
    std::vector<std::string> words;  // press NAME, set PATH VALUE, dump PATHS, screenshot FILE
};

struct ScriptParse {
    std::vector<ScriptCommand> commands;
    std::string error;  // "script line N: ..." when the script is malformed
};

ScriptParse ParseScript(std::istream& in);

}  // namespace app
