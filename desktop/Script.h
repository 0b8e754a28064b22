// A player script for `quorvane --script FILE`: one command a line (tap, down, move, up,
// drag, key back, wait, shot, quit; blank lines and # comments allowed), parsed and checked
// as a whole before the game starts. Plain data; the ScriptPlayer plays it frame by frame.
// The language is described in desktop/README.md.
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
    enum class Kind { Tap, Down, Move, Up, Drag, KeyBack, Wait, Shot, Quit };
    Kind kind = Kind::Quit;
    int line = 0;        // 1-based line in the file
    Vec2 from, to;       // tap/down/move/up use `from`; drag goes from `from` to `to`
    double seconds = 0;  // wait, drag
    std::string path;    // shot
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
    [[nodiscard]] const std::string& name() const { return name_; }

private:
    std::string name_;
    std::vector<ScriptCommand> commands_;
};

}  // namespace qv::desktop
