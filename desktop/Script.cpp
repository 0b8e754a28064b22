/*
 * Turns the text of a player script into a checked list of commands, or into one error line that
 * quotes the offending line. load() reads a file and hands its bytes to parse(), which walks them
 * line by line: settings are checked by parseOptions() and kept as command-line arguments, while
 * plain commands and 'at FRAME' events go into one list in file order. State carried from line to
 * line (finger down, last frame, background) lets it refuse sequences that cannot be played.
 * checkInside() is a separate step because it needs the size of the visible area.
 */
#include "desktop/Script.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "desktop/Options.h"

namespace qv::desktop {

namespace {

using Kind = ScriptCommand::Kind;

// Blank input comes back empty, which is how parse() finds the lines to skip. The casts matter:
// isspace() is undefined for negative values, and UTF-8 bytes are negative where char is signed.
std::string trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return std::string(s.substr(b, e - b));
}

// The line without its comment: '#' at the start or after a blank begins one.
std::string_view stripComment(std::string_view s) {
    // 'wait 1 # pause' is cut to 'wait 1 ', but 'shot board#2.png' stays whole because no blank
    // stands before its '#'.
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(s[i - 1]))))
            return s.substr(0, i);
    return s;
}

std::vector<std::string> words(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

bool endsWithPng(const std::string& p) {
    if (p.size() < 5) return false;
    std::string ext = p.substr(p.size() - 4);
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".png";
}

// The length of the well-formed UTF-8 sequence at s[i] (no overlong forms, surrogates or
// code points above U+10FFFF), or 0.
size_t utf8Length(const std::string& s, size_t i) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    size_t n = 0;
    // Some first bytes narrow this range: a second byte below 0xa0 after 0xe0, or below 0x90 after
    // 0xf0, would be overlong; one above 0x9f after 0xed would be a surrogate; one above 0x8f
    // after 0xf4 would pass U+10FFFF.
    unsigned char lo = 0x80, hi = 0xbf;  // the range of the second byte
    if (c < 0x80) return 1;
    if (c >= 0xc2 && c <= 0xdf) {
        n = 2;
    } else if (c >= 0xe0 && c <= 0xef) {
        n = 3;
        if (c == 0xe0) lo = 0xa0;
        if (c == 0xed) hi = 0x9f;
    } else if (c >= 0xf0 && c <= 0xf4) {
        n = 4;
        if (c == 0xf0) lo = 0x90;
        if (c == 0xf4) hi = 0x8f;
    } else {
        return 0;
    }
    // Must precede the reads below: a sequence cut off by the end of the string counts as
    // malformed and is not read past it.
    if (i + n > s.size()) return 0;
    if (b(i + 1) < lo || b(i + 1) > hi) return 0;
    for (size_t k = 2; k < n; ++k)
        if (b(i + k) < 0x80 || b(i + k) > 0xbf) return 0;
    return n;
}

// The message as one readable line: control characters of the input it quotes (a stray
// carriage return, escape sequences) and bytes that are not UTF-8 are shown as '?'.
std::string printable(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const size_t n = utf8Length(s, i);
        if (n == 0 || (n == 1 && c != '\t' && (c < 0x20 || c == 0x7f))) {
            out += '?';
            ++i;
        } else {
            out.append(s, i, n);
            i += n;
        }
    }
    return out;
}

// Text for the unknown-command error; parse() does not consult it. A new command needs an entry
// here as well as a branch there, or the message goes stale.
const char* const kCommandList =
    "tap, down, move, up, drag, key back, wait, shot, quit; settings seed, start, date, size, lang, set, "
    "level, "
    "sdk; at FRAME ...";
const char* const kStampedList =
    "down, move, up, cancel ID X Y; key back down|up; background; foreground; "
    "resize W H; sdk has|video RESULT; shot FILE.png; quit";

// parse() puts '--' before these words to form options. An option missing from this list, such as
// headless, cannot be set by a script and ends as an unknown command.
bool isSetting(const std::string& w) {
    return w == "seed" || w == "start" || w == "date" || w == "size" || w == "lang" || w == "set" ||
           w == "level" || w == "sdk";
}

}  // namespace

// Stops at the first bad line and returns no partial script. A line that is not blank takes one of
// three paths: setting, 'at' event or plain command. Empty text gives a script without commands.
Result<Script> Script::parse(std::string_view text, const std::string& name) {
    Script script;
    script.name_ = name;
    // Follows the plain down and up commands. Stamped events leave it alone: they carry finger ids
    // of their own, so several fingers may be down at once.
    bool fingerDown = false;
    bool sawEvent = false;
    long long lastFrame = 0;
    int backgroundLine = 0;  // the line that sent the app to the background, until it is back
    int lineNo = 0;
    size_t pos = 0;
    // A last line without a newline puts nl at text.size(), which ends the loop. Text that does
    // end in a newline gives one more, empty line, which is skipped.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        std::string_view raw = text.substr(pos, nl - pos);
        pos = nl + 1;
        ++lineNo;
        const std::string line = trim(stripComment(raw));
        if (line.empty()) {
            if (nl == text.size()) break;
            continue;
        }
        auto fail = [&](const std::string& msg) {
            return Result<Script>::failure(
                printable(name + ":" + std::to_string(lineNo) + ": " + msg + "  [" + trim(raw) + "]"));
        };
        std::vector<std::string> w = words(line);
        ScriptCommand c;
        c.line = lineNo;
        // 'sdk' is a setting, but after 'at' it is also an event with two more words. 'sdk has 1'
        // without its 'at' is kept out of the settings and ends in the unknown-command error.
        if (isSetting(w[0]) && !(w[0] == "sdk" && w.size() == 3)) {
            if (sawEvent) return fail("settings come before the first command");
            // 'size 450x720' becomes the arguments --size 450x720. Each settings line is parsed on
            // its own, so a conflict between two lines does not show here.
            std::vector<std::string> args{"--" + w[0]};
            if (w[0] == "start") {
                if (w.size() != 3) return fail("'start' needs a date and a time: start YYYY-MM-DD HH:MM:SS");
                args.push_back(w[1] + " " + w[2]);
            } else {
                args.insert(args.end(), w.begin() + 1, w.end());
            }
            Result<Options> o = parseOptions(args);
            if (!o) return fail(o.error());
            script.settingArgs_.insert(script.settingArgs_.end(), args.begin(), args.end());
            if (nl == text.size()) break;
            continue;
        }
        sawEvent = true;
        if (w[0] == "at") {
            long long frame = -1;
            if (w.size() >= 2) {
                // The pointer test refuses trailing text such as '12x', and a number too large for
                // long long sets ec. Both fall back to -1, which is reported below.
                auto [p, ec] = std::from_chars(w[1].data(), w[1].data() + w[1].size(), frame);
                if (ec != std::errc() || p != w[1].data() + w[1].size()) frame = -1;
            }
            if (frame < 0 || w.size() < 3)
                return fail("'at' needs a frame number (0 or more) and an event: at FRAME EVENT");
            // Equal frames are allowed, so several events can come before one frame. Going back is
            // not, because the player only counts forward.
            if (frame < lastFrame)
                return fail("frame " + w[1] + " comes before the frame of an earlier line");
            if (frame > 24LL * 3600 * 40) return fail("frames are limited to a day of play (3456000)");
            lastFrame = frame;
            script.stamped_ = true;
            c.frame = frame;
            // From here w[0] is the event and the word counts below include it, so 'ID X Y' means
            // four. ev must be bound after this erase, which shifts the strings.
            w.erase(w.begin(), w.begin() + 2);
            const std::string& ev = w[0];
            auto num = [&](size_t i) { return parseNumber(w[i]); };
            auto wrong = [&](const std::string& what) { return fail("'at " + w[0] + "' needs " + what); };
            if (ev == "down" || ev == "move" || ev == "up" || ev == "cancel") {
                if (w.size() != 4) return wrong("ID X Y");
                std::optional<int> id = parseInt(w[1]);
                std::optional<double> x = num(2), y = num(3);
                if (!id || *id < 0 || !x || !y) return wrong("ID X Y: a finger 0 or more and two numbers");
                // Converting a double beyond the range of float is undefined, so such values are
                // refused before the Vec2 is built.
                if (std::fabs(*x) > double(std::numeric_limits<float>::max()) ||
                    std::fabs(*y) > double(std::numeric_limits<float>::max()))
                    return fail("a coordinate is too large");
                c.kind = ev == "down"   ? Kind::Down
                         : ev == "move" ? Kind::Move
                         : ev == "up"   ? Kind::Up
                                        : Kind::Cancel;
                c.id = *id;
                c.from = Vec2(float(*x), float(*y));
            } else if (ev == "key") {
                if (w.size() != 3 || w[1] != "back" || (w[2] != "down" && w[2] != "up"))
                    return wrong("back down or back up");
                c.kind = w[2] == "down" ? Kind::KeyDown : Kind::KeyUp;
            } else if (ev == "background" || ev == "foreground") {
                if (w.size() != 1) return wrong("nothing after it");
                c.kind = ev == "background" ? Kind::Background : Kind::Foreground;
            } else if (ev == "resize") {
                std::optional<int> rw = w.size() == 3 ? parseInt(w[1]) : std::nullopt;
                std::optional<int> rh = w.size() == 3 ? parseInt(w[2]) : std::nullopt;
                if (!rw || !rh || *rw < 1 || *rh < 1) return wrong("W H in pixels");
                c.kind = Kind::Resize;
                c.width = *rw;
                c.height = *rh;
            } else if (ev == "sdk") {
                std::optional<int> r = w.size() == 3 ? parseInt(w[2]) : std::nullopt;
                if (!r || (w[1] != "has" && w[1] != "video")) return wrong("has RESULT or video RESULT");
                c.kind = Kind::SdkAnswer;
                c.path = w[1];
                c.id = *r;
            } else if (ev == "shot") {
                // Cut from the line instead of the word list so that spaces survive: 'at 12 shot
                // my board.png' gives 'my board.png'. The first 'shot' found is the event itself,
                // as only 'at' and a number precede it.
                const std::string rest = trim(std::string_view(line).substr(line.find("shot") + 4));
                if (rest.empty() || !endsWithPng(rest)) return wrong("a file name ending in .png");
                c.kind = Kind::Shot;
                c.path = rest;
            } else if (ev == "quit") {
                if (w.size() != 1) return wrong("nothing after it");
                c.kind = Kind::Quit;
            } else {
                return fail("unknown event '" + ev + "' after 'at' (events: " + kStampedList + ")");
            }
            // No frame runs in the background: a replay would wait there for ever.
            if (backgroundLine > 0 && c.kind != Kind::Foreground && c.kind != Kind::Quit &&
                c.kind != Kind::Background && c.frame != script.commands_.back().frame)
                return fail("no frame runs while the app is in the background (line " +
                            std::to_string(backgroundLine) +
                            "): bring it back with 'at FRAME foreground' first");
            // A repeated background keeps the first line number for the messages. It is set just
            // before the push below, so the test above can rely on commands_.back(). That test
            // lets the same frame through: after 'at 100 background', 'at 100 up 1 5 5' passes and
            // 'at 101 up 1 5 5' fails.
            if (c.kind == Kind::Background && backgroundLine == 0) backgroundLine = lineNo;
            if (c.kind == Kind::Foreground) backgroundLine = 0;
            script.commands_.push_back(std::move(c));
            if (nl == text.size()) break;
            continue;
        }
        if (backgroundLine > 0)
            return fail("no frame runs while the app is in the background (line " +
                        std::to_string(backgroundLine) + "): bring it back with 'at FRAME foreground' first");
        const std::string& cmd = w[0];

        // Reads `count` numbers after the command word into `out`.
        auto numbers = [&](size_t count, const char* shape, std::vector<double>& out) -> std::string {
            if (w.size() - 1 != count)
                return "'" + cmd + "' needs " + shape + " (" + std::to_string(count) +
                       (count == 1 ? " number" : " numbers") + "), got " + std::to_string(w.size() - 1);
            for (size_t i = 1; i < w.size(); ++i) {
                std::optional<double> v = parseNumber(w[i]);
                if (!v) return "'" + w[i] + "' is not a number (write 12, -3 or 0.5)";
                out.push_back(*v);
            }
            return "";
        };

        std::vector<double> n;
        // Points are kept as floats: a coordinate beyond their range is refused here (the
        // visible-area check names the merely distant ones).
        auto tooLarge = [&](size_t count) -> std::string {
            // n[i] was read from w[i + 1], since w[0] is the command. A drag passes 4, which
            // leaves its fifth number, the seconds, out of the coordinate check.
            for (size_t i = 0; i < count; ++i)
                if (std::fabs(n[i]) > double(std::numeric_limits<float>::max()))
                    return "'" + w[i + 1] + "' is too large for a coordinate";
            return "";
        };
        if (cmd == "tap" || cmd == "down" || cmd == "move" || cmd == "up") {
            if (std::string e = numbers(2, "X Y", n); !e.empty()) return fail(e);
            if (std::string e = tooLarge(2); !e.empty()) return fail(e);
            c.kind = cmd == "tap"    ? Kind::Tap
                     : cmd == "down" ? Kind::Down
                     : cmd == "move" ? Kind::Move
                                     : Kind::Up;
            c.from = Vec2(float(n[0]), float(n[1]));
            // A tap presses and lifts by itself, so it needs the finger up and leaves fingerDown
            // unchanged. The player gives all plain touches one id, so two presses at once could
            // not be told apart.
            if ((c.kind == Kind::Tap || c.kind == Kind::Down) && fingerDown)
                return fail("'" + cmd + "' while the finger is still down (lift it with up X Y first)");
            if ((c.kind == Kind::Move || c.kind == Kind::Up) && !fingerDown)
                return fail("'" + cmd + "' but no finger is down (put it down with down X Y first)");
            if (c.kind == Kind::Down) fingerDown = true;
            if (c.kind == Kind::Up) fingerDown = false;
        } else if (cmd == "drag") {
            if (std::string e = numbers(5, "X1 Y1 X2 Y2 SECONDS", n); !e.empty()) return fail(e);
            if (std::string e = tooLarge(4); !e.empty()) return fail(e);
            // Zero is accepted: the player still makes one move between the press and the lift.
            if (n[4] < 0) return fail("a drag cannot last a negative time");
            if (n[4] > 24 * 3600) return fail("drags are limited to a day (86400 seconds)");
            if (fingerDown) return fail("'drag' while the finger is still down (lift it with up X Y first)");
            c.kind = Kind::Drag;
            c.from = Vec2(float(n[0]), float(n[1]));
            c.to = Vec2(float(n[2]), float(n[3]));
            c.seconds = n[4];
        } else if (cmd == "key") {
            if (w.size() != 2 || w[1] != "back") return fail("'key' knows one key: write 'key back'");
            c.kind = Kind::KeyBack;
        } else if (cmd == "wait") {
            if (std::string e = numbers(1, "SECONDS", n); !e.empty()) return fail(e);
            if (n[0] < 0) return fail("cannot wait a negative time");
            if (n[0] > 24 * 3600) return fail("waits are limited to a day (86400 seconds)");
            c.kind = Kind::Wait;
            c.seconds = n[0];
        } else if (cmd == "shot") {
            const std::string path = trim(std::string_view(line).substr(cmd.size()));
            if (path.empty()) return fail("'shot' needs a file name, e.g. shot board.png");
            if (!endsWithPng(path)) return fail("'shot' writes PNG pictures: the file name must end in .png");
            c.kind = Kind::Shot;
            c.path = path;
        } else if (cmd == "quit") {
            if (w.size() != 1) return fail("'quit' takes nothing after it");
            c.kind = Kind::Quit;
        } else {
            return fail("unknown command '" + cmd + "' (commands: " + kCommandList + ")");
        }
        script.commands_.push_back(std::move(c));
        if (nl == text.size()) break;
    }
    return script;
}

Result<Script> Script::load(const std::string& path) {
    std::error_code ec;
    // Opening a folder as a stream succeeds on some systems, hence this check first. With ec the
    // call does not throw: a path that cannot be examined gives false and is left to the open
    // below.
    if (std::filesystem::is_directory(path, ec))
        return Result<Script>::failure(printable(path + ": is a folder, not a script file"));
    std::ifstream in(path, std::ios::binary);
    if (!in) return Result<Script>::failure(printable(path + ": cannot read the script file"));
    std::ostringstream ss;
    // With an empty file this sets the fail bit of ss, not of in, so the result is an empty script
    // and no error.
    ss << in.rdbuf();
    if (in.bad()) return Result<Script>::failure(printable(path + ": cannot read the script file"));
    return parse(ss.str(), path);
}

std::string Script::checkInside(Size visible) const {
    auto inside = [&](Vec2 p) {
        return p.x >= 0 && p.x <= visible.width && p.y >= 0 && p.y <= visible.height;
    };
    for (const ScriptCommand& c : commands_) {
        bool touches = c.kind == Kind::Tap || c.kind == Kind::Down || c.kind == Kind::Move ||
                       c.kind == Kind::Up || c.kind == Kind::Drag;
        // What a window gave in a recording is played as it came (a held mouse may leave it).
        if (!touches || c.frame >= 0) continue;
        // Testing the two ends of a drag is enough: the player moves along the straight line
        // between them, which stays within a rectangle that holds both. If both lie outside, the
        // start is named.
        Vec2 bad;
        if (!inside(c.from))
            bad = c.from;
        else if (c.kind == Kind::Drag && !inside(c.to))
            bad = c.to;
        else
            continue;
        char buf[160];
        // The height is rounded down to hundredths so that the printed limit is not above the real
        // one: 835.567 shows as 835.56, since a point at 835.57 would be refused.
        std::snprintf(
            buf, sizeof buf,
            "point (%g, %g) lies outside the visible area (0..%g x 0..%g design units, origin bottom left)",
            double(bad.x), double(bad.y), double(visible.width),
            std::floor(double(visible.height) * 100) / 100);
        return printable(name_ + ":" + std::to_string(c.line) + ": " + buf);
    }
    return "";
}

}  // namespace qv::desktop
