#pragma once

#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// A script line longer than this is not a command: the reading stops there, so an endless
// line (a device, a binary file) cannot eat the memory.
inline constexpr size_t kMaxScriptLineBytes = 4096;
// `frames` and `seconds` run at most a day of play in one line.
inline constexpr double kMaxScriptSeconds = 24.0 * 60 * 60;

// One line of a driver script, already checked for shape.
struct ScriptCommand {
    enum class Kind {
        kFrames,      // frames N
        kSeconds,     // seconds S
        kTap,         // tap
        kTouch,       // touch X Y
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
        kClock,       // clock YYYY-MM-DD HH:MM (the local date and time from now on)
    };
    Kind kind = Kind::kFrames;
    int line = 0;
    long long count = 0;             // frames, and seconds turned into frames
    double number = 0;               // seconds, tilt, the touch's x
    double y = 0;                    // the touch's y
    bool flag = false;               // bot on/off
    std::vector<std::string> words;  // press NAME, set PATH VALUE, dump PATHS, screenshot FILE
};

struct ScriptParse {
    std::vector<ScriptCommand> commands;
    std::string error;  // "script line N: ..." when the script is malformed or unreadable
};

// `fps` turns seconds into frames and bounds both.
ScriptParse ParseScript(std::istream& in, int fps = 60);

// Text from outside as a message shows it: quoted, at most about sixty characters, control
// bytes as '?'.
std::string Quote(std::string_view text);

}  // namespace app
