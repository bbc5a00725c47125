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
        kAd,          // ad interstitial (the game shows its interstitial advertisement)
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

// Reads a script one command at a time, as its lines arrive: a program on the other end of
// a pipe can read each dump before it writes the next line.
class ScriptReader {
  public:
    // `fps` turns seconds into frames and bounds both.
    ScriptReader(std::istream& in, int fps = 60);
    // The next command; none at the end of the script or at a malformed line, which
    // `error` then names ("script line N: ...").
    std::optional<ScriptCommand> Next();
    const std::string& error() const { return error_; }

  private:
    std::istream& in_;
    int fps_;
    long long maxFrames_;
    int lines_ = 0;
    int commands_ = 0;
    std::string error_;
};

// The whole script at once, checked before a frame runs.
ScriptParse ParseScript(std::istream& in, int fps = 60);

// Text from outside as a message shows it: quoted, at most about sixty characters, control
// bytes as '?'.
std::string Quote(std::string_view text);

}  // namespace app
