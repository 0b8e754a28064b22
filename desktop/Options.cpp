/*
 * Turns the command line into an Options value, or into a failure carrying one line of text for
 * the user. Arguments are read left to right; small parsers turn each text into a number, size,
 * mode or code, and the first bad value ends the reading. Rules between options are checked after
 * the last argument, so the order in which options are given does not matter to them. The parsers
 * report bad text as an empty optional, and the caller words the message. The help text is kept
 * here too and has to be changed by hand along with the parser.
 */
#include "desktop/Options.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace qv::desktop {

namespace {

using Fail = Result<Options>;

// The cast matters: std::tolower is undefined for negative values, which a plain char holding a
// non-ASCII byte can be.
std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Takes a name in any case or its index, so "VeryHard" and "3" both give 3. The order of the names
// is the numbering, so moving one changes what a number selects. "4" and "-1" parse as integers
// but fall outside the table and give nullopt.
std::optional<int> parseMode(const std::string& text) {
    static const char* const names[] = {"easy", "normal", "hard", "veryhard"};
    const std::string l = lower(text);
    for (int i = 0; i < 4; ++i)
        if (l == names[i]) return i;
    std::optional<int> n = parseInt(text);
    if (n && *n >= 0 && *n <= 3) return n;
    return std::nullopt;
}

// Splits at the first x or X, and both halves must be whole integers: "450x720" gives 450 and 720,
// while "450x", "x720" and "450x720x2" give nullopt, the last because "720x2" is not an integer.
// Zero and negative numbers pass here; the caller applies the range.
std::optional<std::pair<int, int>> parseSize(const std::string& text) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return std::nullopt;
    std::optional<int> w = parseInt(text.substr(0, x));
    std::optional<int> h = parseInt(text.substr(x + 1));
    if (!w || !h) return std::nullopt;
    return std::make_pair(*w, *h);
}

// Stored counters that cannot be negative: coins, props, stars, the grade, a scene's
// completed levels ("%d_scene%d"), and the times something was done or is left.
bool isCountKey(const std::string& key) {
    // Compared whole and with case, so "Coin" matches but "coin" or "Coins" does not. A new
    // counter has to be added here for its negative values to be refused.
    static const char* const counts[] = {"Coin",           "PROP_COLOR",     "Star_Number", "User_Grade",
                                         "hitsVideoTimes", "coinVideoTimes", "Spin_Times",  "Sale_Times",
                                         "Ad_Times",       "Rate_Times"};
    for (const char* c : counts)
        if (key == c) return true;
    // Digits are required on both sides of "_scene": for "2_scene5" the marker is at 1, so the
    // parts are "2" and, six characters further on, "5". With nothing in front (at is 0), or with
    // a part such as "5b", the key is not a count.
    const size_t at = key.find("_scene");
    if (at == 0 || at == std::string::npos) return false;
    auto digits = [](std::string_view d) {
        return !d.empty() && d.find_first_not_of("0123456789") == std::string_view::npos;
    };
    return digits(std::string_view(key).substr(0, at)) && digits(std::string_view(key).substr(at + 6));
}

// Checks the shape only, not a list of languages: "de" passes, while "DE" and "deu" do not.
bool isLanguageCode(const std::string& s) {
    return s.size() == 2 && std::islower(static_cast<unsigned char>(s[0])) &&
           std::islower(static_cast<unsigned char>(s[1]));
}

}  // namespace

// The whole text must be one decimal int. from_chars takes no leading plus, so one is skipped
// first: "+12" gives 12. It skips no spaces and stops at the first foreign character, so "12a"
// leaves p before end and is refused, as are empty text, a lone "+" and values beyond int such as
// 2147483648.
std::optional<int> parseInt(const std::string& text) {
    int v = 0;
    const char* end = text.data() + text.size();
    const char* begin = text.data();
    if (begin != end && *begin == '+') ++begin;
    auto [p, ec] = std::from_chars(begin, end, v);
    if (ec != std::errc() || p != end || begin == end) return std::nullopt;
    return v;
}

// Works as parseInt does, for decimals. The fixed format leaves an exponent unread, so "1e3" stops
// at the e and is refused, while "0.5" passes. from_chars also reads "inf" and "nan", hence the
// isfinite test. The decimal sign is a point whatever the locale.
std::optional<double> parseNumber(const std::string& text) {
    double v = 0;
    const char* end = text.data() + text.size();
    const char* begin = text.data();
    if (begin != end && *begin == '+') ++begin;
    auto [p, ec] = std::from_chars(begin, end, v, std::chars_format::fixed);
    if (ec != std::errc() || p != end || begin == end || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Each round of the loop handles one option and moves i past the separate values it used. When a
// single-valued option is repeated the last one wins, whereas --set adds an entry each time. The
// first error returns at once and the options read so far are dropped.
Result<Options> parseOptions(const std::vector<std::string>& args) {
    Options o;
    // Remember that --frame and --out were given at all, so that even "--frame 0" without
    // --preview is noticed after the loop.
    bool sawFrame = false, sawOut = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        // Only names starting with two dashes are split, and only at the first equals sign:
        // "--set=Coin=500" becomes the name "--set" and the value "Coin=500", which the --set
        // branch splits again.
        if (name.rfind("--", 0) == 0) {
            const size_t eq = name.find('=');
            if (eq != std::string::npos) {
                inlineValue = name.substr(eq + 1);
                name = name.substr(0, eq);
            }
        }
        // The next argument as this option's value (or the part after '=').
        auto value = [&]() -> std::optional<std::string> {
            // An inline value wins and leaves i alone, so in "--lang=de --fast" the next argument
            // is still read as an option.
            if (inlineValue) return inlineValue;
            if (i + 1 >= args.size()) return std::nullopt;
            // Advancing i keeps the loop from reading the value again as an option. Call this once
            // per option, since a second call would take a further argument. The argument is taken
            // as it stands, even when it begins with a dash.
            return args[++i];
        };
        auto missing = [&](const char* what) {
            return Fail::failure(name + " needs " + what + " (see --help)");
        };
        auto noValue = [&]() -> bool { return !inlineValue; };

        if (name == "--help" || name == "-h") {
            if (!noValue()) return Fail::failure(name + " takes no value");
            o.help = true;
        } else if (name == "--headless" || name == "--fast" || name == "--demo" || name == "--draw-frames" ||
                   name == "--crash-store") {
            // A switch takes no value, so "--fast=1" is an error instead of being read as on or
            // off.
            if (!noValue()) return Fail::failure(name + " takes no value");
            (name == "--headless"      ? o.headless
             : name == "--fast"        ? o.fast
             : name == "--demo"        ? o.demo
             : name == "--crash-store" ? o.crashStore
                                       : o.drawFrames) = true;
        } else if (name == "--size") {
            auto v = value();
            if (!v) return missing("a size WIDTHxHEIGHT in pixels, e.g. 450x720");
            auto s = parseSize(*v);
            // The missing result is tested first, so the pair is read only when parsing succeeded.
            // Both bounds are allowed: 16x16 and 8192x8192 pass.
            if (!s || s->first < 16 || s->second < 16 || s->first > 8192 || s->second > 8192)
                return Fail::failure("--size '" + *v +
                                     "' is not WIDTHxHEIGHT in pixels between 16 and 8192, e.g. 450x720");
            o.width = s->first;
            o.height = s->second;
        } else if (name == "--resources") {
            auto v = value();
            // "--resources=" arrives as an empty text, not as a missing one, so both are refused.
            // The other path options do the same, and the checks after the loop rely on it: they
            // take an empty path to mean the option was not given.
            if (!v || v->empty()) return missing("a folder (the game's Resources)");
            o.resourcesDir = *v;
        } else if (name == "--data-dir") {
            auto v = value();
            if (!v || v->empty()) return missing("a folder for the stored state");
            o.dataDir = *v;
        } else if (name == "--lang") {
            auto v = value();
            if (!v) return missing("a two-letter language code (en, de, fr, it, zh, es, ...)");
            if (!isLanguageCode(*v))
                return Fail::failure(
                    "--lang '" + *v +
                    "' is not a two-letter ISO 639-1 code in lower case (en, de, fr, it, zh, es, ...)");
            o.lang = *v;
        } else if (name == "--date") {
            auto v = value();
            if (!v) return missing("a date YYYY-MM-DD");
            std::optional<DateTime> d;
            // The length is tested before parsing, so a longer text with a time of day is not
            // accepted as a date; --start asks for its 19 characters in the same way.
            if (v->size() == 10) d = DateTime::parse(*v);
            if (!d)
                return Fail::failure("--date '" + *v +
                                     "' is not a real date written YYYY-MM-DD, e.g. 2025-03-14");
            o.date = d;
        } else if (name == "--start") {
            auto v = value();
            if (!v) return missing("a date and time \"YYYY-MM-DD HH:MM:SS\"");
            std::optional<DateTime> d;
            if (v->size() == 19) d = DateTime::parse(*v);
            if (!d)
                return Fail::failure("--start '" + *v +
                                     "' is not a real date and time written \"YYYY-MM-DD HH:MM:SS\"");
            o.start = d;
        } else if (name == "--seed") {
            auto v = value();
            if (!v) return missing("a whole number");
            uint64_t n = 0;
            // parseInt stops at 32 bits, so the seed is read straight into 64 unsigned bits. No
            // sign is accepted here, not even a plus, and trailing text or a number past the
            // maximum is refused.
            auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
            if (v->empty() || ec != std::errc() || p != v->data() + v->size())
                return Fail::failure("--seed '" + *v +
                                     "' is not a whole number from 0 to 18446744073709551615");
            o.seed = n;
        } else if (name == "--set") {
            auto v = value();
            if (!v) return missing("KEY=VALUE, e.g. --set Coin=500");
            const size_t eq = v->find('=');
            if (eq == std::string::npos || eq == 0)
                return Fail::failure("--set '" + *v +
                                     "' is not KEY=VALUE, e.g. --set Coin=500 or --set soundOn=false");
            StoreSetting s;
            s.key = v->substr(0, eq);
            const std::string text = v->substr(eq + 1);
            // The two words are tried before the number and must be in lower case. isBool keeps
            // "true" apart from a plain 1, as both leave 1 in value.
            if (text == "true" || text == "false") {
                s.isBool = true;
                s.value = text == "true" ? 1 : 0;
            } else if (auto n = parseInt(text)) {
                // Only counters refuse negative values; under any other key "-1" is kept.
                if (*n < 0 && isCountKey(s.key))
                    return Fail::failure("--set " + s.key + "=" + text + ": " + s.key +
                                         " is a count and cannot be negative");
                s.value = *n;
            } else {
                return Fail::failure("--set " + s.key + ": '" + text +
                                     "' is neither a whole number (32 bits) nor true/false");
            }
            // Entries stay in the order given, and a repeated key is not merged.
            o.settings.push_back(s);
        } else if (name == "--level") {
            // One inline text cannot carry three values, so the form with an equals sign is
            // refused outright.
            if (inlineValue) return Fail::failure("--level takes three values: --level MODE SCENE LEVEL");
            // The last value sits at i + 3, which must be a valid index: with --level first, four
            // arguments are just enough. The three are copied before i moves past them, and the
            // loop's own step then reaches the next option.
            if (i + 3 >= args.size()) return missing("MODE SCENE LEVEL, e.g. --level VeryHard 5 50");
            const std::string m = args[i + 1], sc = args[i + 2], lv = args[i + 3];
            i += 3;
            auto mode = parseMode(m);
            if (!mode)
                return Fail::failure("--level: mode '" + m +
                                     "' is not Easy, Normal, Hard, VeryHard or 0 to 3");
            auto scene = parseInt(sc);
            if (!scene || *scene < 1 || *scene > 5)
                return Fail::failure("--level: scene '" + sc + "' is not a number from 1 to 5");
            auto level = parseInt(lv);
            if (!level || *level < 1 || *level > 50)
                return Fail::failure("--level: level '" + lv + "' is not a number from 1 to 50");
            o.level = LevelChoice{*mode, *scene, *level};
        } else if (name == "--sdk") {
            auto v = value();
            if (!v) return missing("none or simulated");
            if (*v == "none")
                o.sdk = SdkChoice::None;
            else if (*v == "simulated")
                o.sdk = SdkChoice::Simulated;
            else
                return Fail::failure("--sdk '" + *v + "' is neither none nor simulated");
            // Set for either choice, so that an explicit "--sdk simulated" can be told from the
            // default.
            o.sdkGiven = true;
        } else if (name == "--script") {
            auto v = value();
            if (!v || v->empty()) return missing("a script file");
            o.scriptPath = *v;
        } else if (name == "--record") {
            auto v = value();
            if (!v || v->empty()) return missing("a file to write the session's replay script to");
            o.recordPath = *v;
        } else if (name == "--trace-writes") {
            auto v = value();
            if (!v || v->empty()) return missing("a file to append the acknowledged writes to");
            o.traceWrites = *v;
        } else if (name == "--preview") {
            auto v = value();
            if (!v || v->empty()) return missing("a layout path, e.g. CSBs/KuangJia.csb");
            o.previewLayout = *v;
        } else if (name == "--frame") {
            auto v = value();
            if (!v) return missing("a timeline frame number");
            auto n = parseInt(*v);
            if (!n || *n < 0) return Fail::failure("--frame '" + *v + "' is not a frame number (0 or more)");
            o.previewFrame = *n;
            sawFrame = true;
        } else if (name == "--out") {
            auto v = value();
            if (!v || v->empty()) return missing("a PNG file to write");
            o.previewOut = *v;
            sawOut = true;
        } else {
            // Quotes args[i], not name, so the user sees the argument as typed, with any "=value"
            // part. It still is that argument because no branch has called value().
            if (name.rfind("-", 0) == 0)
                return Fail::failure("unknown option '" + args[i] + "' (see --help)");
            return Fail::failure("unexpected argument '" + args[i] + "' (options start with --, see --help)");
        }
    }
    // Help skips the checks between options, but not the errors found in the loop: "--help --size
    // 5" still fails on the size.
    if (o.help) return o;

    // These checks need the complete set of options, so they wait until the loop is done. --out is
    // required with --preview, while --frame may be left out.
    if (!o.previewLayout.empty()) {
        if (!sawOut) return Fail::failure("--preview needs --out FILE.png");
        if (!o.scriptPath.empty() || o.level || o.demo)
            return Fail::failure(
                "--preview draws one layout and ends; it does not combine with --script, --level or --demo");
    } else if (sawFrame || sawOut) {
        // When both were given without --preview, only --frame is named.
        return Fail::failure(std::string(sawFrame ? "--frame" : "--out") + " belongs to --preview LAYOUT");
    }
    if (o.drawFrames && !o.headless)
        return Fail::failure("--draw-frames belongs to --headless (a window draws every frame)");
    if (o.date && o.start)
        return Fail::failure("--date stops the calendar, --start runs it: give one of them");
    if (o.demo && !o.recordPath.empty())
        return Fail::failure("--record records the game, not the widget demo: drop --record or --demo");
    if (o.demo && o.level)
        return Fail::failure("--demo shows the widget demo, not a level: drop --level or --demo");
    return o;
}

// The raw literal runs to the first closing parenthesis directly followed by a double quote, so
// that pair must not appear inside the text. Line breaks and spaces are printed as written. Limits
// such as scene 1 to 5 and level 1 to 50 are repeated from parseOptions and must be kept equal to
// it.
std::string usageText() {
    return R"(Usage: quorvane [OPTIONS]
Runs the Quorvane hexagon puzzle in a window, or headless for tests and tools.

Window and clock
  --size WxH              window size in pixels (default: 800 x 1280 scaled to fit the screen;
                          headless: 450x720); the visible height follows the aspect
  --headless              no window: the software renderer draws off screen (screenshots;
                          frames nobody sees are only visited, not drawn)
  --draw-frames           headless: draw every frame off screen as a window would
  --fast                  every frame advances the clock by exactly one frame interval
                          (0.025 s), as fast as the machine goes
  --demo                  show the widget demo scene instead of the game

Game set-up
  --resources DIR         the game's resource folder (default: ../Resources beside the program)
  --data-dir DIR          stored state and written files (default: $XDG_DATA_HOME/quorvane,
                          else ~/.local/share/quorvane); created if missing
  --lang CODE             device language as an ISO 639-1 code: en, de, fr, it, zh, es, ...
                          (default: from the locale)
  --date YYYY-MM-DD       today's date for the game's daily rules
  --start "YYYY-MM-DD HH:MM:SS"
                          the calendar starts there and runs with the game's frame clock
  --seed N                seed of the game's random numbers
  --set KEY=VALUE         store an integer (or true/false) under KEY before start; repeatable,
                          e.g. --set Coin=500
  --level MODE SCENE LEVEL
                          open that level after loading: MODE Easy, Normal, Hard, VeryHard or
                          0 to 3; SCENE 1 to 5; LEVEL 1 to 50
  --sdk none|simulated    the phone SDK's stand-in (default simulated: videos complete after a
                          2-second overlay, analytics go to DATA_DIR/analytics.jsonl)

Tools
  --script FILE           play FILE's commands, then quit (see desktop/README.md):
                          tap X Y, down X Y, move X Y, up X Y, drag X1 Y1 X2 Y2 SECONDS,
                          key back, wait SECONDS, shot FILE.png, quit
                          (design units of the visible area, origin bottom left); a
                          recording's frame-stamped lines "at FRAME ..." too
  --record FILE           write the session's input (touches, back key, focus, the SDK's
                          answers, with their frames) to FILE as a script that --script
                          plays again; the frame clock then steps exactly, as with --fast
  --crash-store           a crash record also holds the stored values as they were at the
                          start (start.db), so that its replay needs no copy of the data
  --trace-writes FILE     append "pending KEY" when a stored value is written and
                          "ok KEY VALUE" once it is committed to settings.db (fsynced), for
                          the kill run's checker (scripts/killrun.py)
  --preview LAYOUT --frame N --out FILE.png
                          draw one layout document at a timeline frame into a PNG, then quit
  --help                  this text

Exit status: 0 done, 1 could not run (no display, a screenshot not written, the game did
not start), 2 bad options or a bad script.
)";
}

}  // namespace qv::desktop
