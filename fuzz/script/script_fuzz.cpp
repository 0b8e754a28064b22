// Fuzzes the desktop program's player scripts (`quorvane --script FILE`). A refused script
// must name one line of it in one readable line (no control characters echoed); an
// accepted one must be what the player and the host rely on: finite points and times,
// frame counts that fit (a day at most), the finger down only between down and up, PNG
// shot paths, and a visible-area check that names the first point outside. An accepted
// script written out again reads back the same.
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

#include "desktop/Script.h"
#include "fuzz/support/FuzzSupport.h"

namespace {

using qv::desktop::Script;
using qv::desktop::ScriptCommand;
using Kind = ScriptCommand::Kind;

const std::string kName = "fuzz.txt";
constexpr double kDay = 24 * 3600;

bool startsWith(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

bool touches(Kind k) {
    return k == Kind::Tap || k == Kind::Down || k == Kind::Move || k == Kind::Up || k == Kind::Drag;
}

// "fuzz.txt:N: ..." with N a line of the input; returns N (0 when the shape is wrong).
int lineOf(const std::string& message, int lines) {
    if (!startsWith(message, kName + ":")) return 0;
    const char* begin = message.data() + kName.size() + 1;
    const char* end = message.data() + message.size();
    int n = 0;
    auto [p, ec] = std::from_chars(begin, end, n);
    if (ec != std::errc() || p == end || *p != ':' || n < 1 || n > lines) return 0;
    return n;
}

template <class T>
std::string number(T v) {
    char buf[512];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    QV_FUZZ_CHECK(ec == std::errc());
    return std::string(buf, p);
}

// As doubles: the exact value of each float, which reads back as that float.
std::string point(qv::Vec2 p) {
    return number(double(p.x)) + " " + number(double(p.y));
}

// A recording's event, after its "at FRAME ".
std::string stampedEvent(const ScriptCommand& c) {
    const std::string finger = " " + std::to_string(c.id) + " " + point(c.from);
    switch (c.kind) {
        case Kind::Down:
            return "down" + finger;
        case Kind::Move:
            return "move" + finger;
        case Kind::Up:
            return "up" + finger;
        case Kind::Cancel:
            return "cancel" + finger;
        case Kind::KeyDown:
            return "key back down";
        case Kind::KeyUp:
            return "key back up";
        case Kind::Background:
            return "background";
        case Kind::Foreground:
            return "foreground";
        case Kind::Resize:
            return "resize " + std::to_string(c.width) + " " + std::to_string(c.height);
        case Kind::SdkAnswer:
            return "sdk " + c.path + " " + std::to_string(c.id);
        case Kind::Shot:
            return "shot " + c.path;
        case Kind::Quit:
            return "quit";
        default:
            QV_FUZZ_CHECK(false);  // no other event is accepted after "at"
            return "";
    }
}

// The script as a file that should read back the same (its settings are left out: they
// are options, checked by the options' parser, and are not commands).
std::string writeOut(const Script& s) {
    std::string out;
    for (const ScriptCommand& c : s.commands()) {
        if (c.frame >= 0) {
            out += "at " + std::to_string(c.frame) + " " + stampedEvent(c) + "\n";
            continue;
        }
        switch (c.kind) {
            case Kind::Tap:
                out += "tap " + point(c.from);
                break;
            case Kind::Down:
                out += "down " + point(c.from);
                break;
            case Kind::Move:
                out += "move " + point(c.from);
                break;
            case Kind::Up:
                out += "up " + point(c.from);
                break;
            case Kind::Drag:
                out += "drag " + point(c.from) + " " + point(c.to) + " " + number(c.seconds);
                break;
            case Kind::KeyBack:
                out += "key back";
                break;
            case Kind::Wait:
                out += "wait " + number(c.seconds);
                break;
            case Kind::Shot:
                out += "shot " + c.path;
                break;
            case Kind::Quit:
                out += "quit";
                break;
            default:
                QV_FUZZ_CHECK(false);  // the other kinds come only after "at"
                break;
        }
        out += '\n';
    }
    return out;
}

bool same(const ScriptCommand& a, const ScriptCommand& b) {
    return a.kind == b.kind && a.frame == b.frame && a.id == b.id && a.from == b.from && a.to == b.to &&
           a.seconds == b.seconds && a.path == b.path && a.width == b.width && a.height == b.height;
}

void checkAccepted(const Script& s, int lines) {
    int lastLine = 0;
    bool fingerDown = false;
    for (const ScriptCommand& c : s.commands()) {
        QV_FUZZ_CHECK(c.line > lastLine && c.line <= lines);
        lastLine = c.line;
        if (touches(c.kind)) {
            QV_FUZZ_CHECK(std::isfinite(c.from.x) && std::isfinite(c.from.y));
            QV_FUZZ_CHECK(std::isfinite(c.to.x) && std::isfinite(c.to.y));
        }
        // A recording's events are played as the window gave them: several fingers, anywhere.
        if (c.frame >= 0) continue;
        switch (c.kind) {
            case Kind::Tap:
            case Kind::Drag:
                QV_FUZZ_CHECK(!fingerDown);
                break;
            case Kind::Down:
                QV_FUZZ_CHECK(!fingerDown);
                fingerDown = true;
                break;
            case Kind::Move:
                QV_FUZZ_CHECK(fingerDown);
                break;
            case Kind::Up:
                QV_FUZZ_CHECK(fingerDown);
                fingerDown = false;
                break;
            default:
                break;
        }
        if (c.kind == Kind::Wait || c.kind == Kind::Drag) {
            // The player turns these into frames of 0.025 s; a day of them still fits.
            QV_FUZZ_CHECK(std::isfinite(c.seconds) && c.seconds >= 0 && c.seconds <= kDay);
        }
        if (c.kind == Kind::Shot) {
            QV_FUZZ_CHECK(c.path.size() > 4 && c.path.find('\n') == std::string::npos);
            std::string ext = c.path.substr(c.path.size() - 4);
            for (char& ch : ext) ch = char(std::tolower(static_cast<unsigned char>(ch)));
            QV_FUZZ_CHECK(ext == ".png" && !std::isspace(static_cast<unsigned char>(c.path.front())));
        }
    }

    // The host checks every point against the visible area before the game starts.
    for (qv::Size visible : {qv::Size(800, 1280), qv::Size(800, 1422.2222f), qv::Size(0, 0)}) {
        const std::string bad = s.checkInside(visible);
        auto inside = [&](qv::Vec2 p) {
            return p.x >= 0 && p.x <= visible.width && p.y >= 0 && p.y <= visible.height;
        };
        int firstOutside = 0;
        for (const ScriptCommand& c : s.commands()) {
            if (!touches(c.kind) || c.frame >= 0) continue;
            if (!inside(c.from) || (c.kind == Kind::Drag && !inside(c.to))) {
                firstOutside = c.line;
                break;
            }
        }
        if (firstOutside == 0) {
            QV_FUZZ_CHECK(bad.empty());
        } else {
            QV_FUZZ_CHECK(lineOf(bad, lines) == firstOutside);
            QV_FUZZ_CHECK(bad.find("lies outside the visible area") != std::string::npos);
        }
    }

    const qv::Result<Script> again = Script::parse(writeOut(s), kName);
    QV_FUZZ_CHECK(again.ok());
    QV_FUZZ_CHECK(again->commands().size() == s.commands().size());
    for (size_t i = 0; i < s.commands().size(); ++i)
        QV_FUZZ_CHECK(same(again->commands()[i], s.commands()[i]));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = qv::fuzz::asText(data, size);
    int lines = 1;
    for (char c : text) lines += c == '\n';

    const qv::Result<Script> script = Script::parse(text, kName);
    if (!script) {
        const std::string& e = script.error();
        QV_FUZZ_CHECK(lineOf(e, lines) > 0);
        // One readable line on stderr: the input's control characters are not echoed.
        for (char c : e) QV_FUZZ_CHECK(c == '\t' || (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f));
        return 0;
    }
    QV_FUZZ_CHECK(script->name() == kName);
    checkAccepted(script.value(), lines);
    return 0;
}
