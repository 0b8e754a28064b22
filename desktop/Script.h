// A player script for `quorvane --script FILE`: one command a line (tap, down, move, up,
// drag, key back, wait, shot, quit; blank lines and # comments allowed), parsed and checked
// as a whole before the game starts. Plain data; the ScriptPlayer plays it frame by frame.
// The language is described in desktop/README.md.
//
// A recorded session (--record) is a script too: settings first (seed, start or date,
// size, lang, set, level, sdk: the command line's options of the same names), then events
// stamped with the frame they came before ("at 120 down 1 400 835.5"): touches with their
// finger, the back key's press and release, background and foreground, a resize, the
// simulated SDK's answers, shots, and the end.
//
//   Result<Script> s = Script::load("play.txt");
//   if (!s) { std::cerr << s.error() << "\n"; return 2; }   // "play.txt:4: tap needs X Y ..."
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Types.h"
#include "engine/platform/Result.h"

namespace qv::desktop {

struct ScriptCommand {
    enum class Kind {
        Tap,
        Down,
        Move,
        Up,
        Drag,
        KeyBack,
        Wait,
        Shot,
        Quit,
        // Only after "at FRAME":
        Cancel,
        KeyDown,
        KeyUp,
        Background,
        Foreground,
        Resize,
        SdkAnswer
    };
    Kind kind = Kind::Quit;
    int line = 0;               // 1-based line in the file
    long long frame = -1;       // "at FRAME": delivered before that frame (0 = the first); -1 = none
    int id = 0;                 // at's touches: the finger; sdk: the answer's result
    Vec2 from, to;              // tap/down/move/up use `from`; drag goes from `from` to `to`
    double seconds = 0;         // wait, drag
    std::string path;           // shot; sdk: "has" or "video"
    int width = 0, height = 0;  // resize
};

class Script {
public:
    // `name` is used in error messages ("name:LINE: ...").
    [[nodiscard]] static Result<Script> parse(std::string_view text, const std::string& name);
    // Reads and parses a file; a file that cannot be read is an error too.
    [[nodiscard]] static Result<Script> load(const std::string& path);

    // Every touch must lie inside the visible area (0..width, 0..height in design units).
    // Empty when all do, else the first offending line's message.
    [[nodiscard]] std::string checkInside(Size visible) const;

    [[nodiscard]] const std::vector<ScriptCommand>& commands() const { return commands_; }
    // The settings lines as command-line options ("--seed", "7", "--size", "450x720", ...),
    // already checked.
    [[nodiscard]] const std::vector<std::string>& settingArgs() const { return settingArgs_; }
    // Whether the SDK's answers come from the script ("sdk" events) rather than its own timing:
    // true for any script with frame-stamped events (a recording).
    [[nodiscard]] bool answersFromScript() const { return stamped_; }
    [[nodiscard]] const std::string& name() const { return name_; }

private:
    std::string name_;
    std::vector<ScriptCommand> commands_;
    std::vector<std::string> settingArgs_;
    bool stamped_ = false;
};

}  // namespace qv::desktop
