// levelkit: makes, checks and draws the game's level files.
//   levelkit generate [--settings F] [--out DIR] [--mode M --scene S] [--check] [--quiet]
//   levelkit solve    [--dir DIR] MODE SCENE LEVEL [--limit N]   or   BOARD.xml TRAY.xml LEVEL
//   levelkit verify   [DIR | --dir DIR]   or   BOARD.xml TRAY.xml
//   levelkit render   [--dir DIR] MODE SCENE [LEVEL] --out FILE.png
//   levelkit stats    [DIR | --dir DIR]
// Unknown options, missing values and extra arguments are refused with the usage (status 2).
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/block/puzzle/rules/LevelFile.h"
#include "Classes/block/puzzle/rules/LevelFormat.h"
#include "tools/levelkit/Generator.h"
#include "tools/levelkit/LevelSource.h"
#include "tools/levelkit/ProgressBar.h"
#include "tools/levelkit/Renderer.h"
#include "tools/levelkit/Solver.h"
#include "tools/levelkit/Stats.h"
#include "tools/levelkit/Verifier.h"

#ifndef LEVELKIT_SOURCE_DIR
// Used when the build does not define the source folder; default paths then resolve against the
// working directory.
#define LEVELKIT_SOURCE_DIR "."
#endif

using namespace levelkit;

namespace {

// What a command accepts: options with a value, flags, and how many plain arguments.
struct CommandShape {
    // Compared with the first command-line word, and repeated in the command's error messages.
    const char* name;
    std::vector<std::string> valued;
    std::vector<std::string> flags;
    // Both bounds are inclusive.
    size_t minPositional, maxPositional;
};

// The one place that says what each command accepts; parseArgs enforces it before a command runs,
// so the commands index their positional arguments without checking again. Both forms of solve
// take exactly three arguments, which is why its bounds are equal.
const CommandShape kCommands[] = {
    {"generate", {"--settings", "--out", "--mode", "--scene"}, {"--check", "--quiet"}, 0, 0},
    {"solve", {"--dir", "--limit"}, {}, 3, 3},
    {"verify", {"--dir"}, {"--quiet"}, 0, 2},
    {"render", {"--dir", "--out"}, {}, 2, 3},
    {"stats", {"--dir"}, {"--quiet"}, 0, 1},
};

// The parsed command line. Options are keyed by their full name with the dashes; a flag is stored
// as "1", so has() answers for flags and valued options alike.
struct Args {
    std::vector<std::string> positional;
    std::map<std::string, std::string> options;
    bool has(const std::string& k) const { return options.count(k) != 0; }
    std::string get(const std::string& k, const std::string& fallback) const {
        auto it = options.find(k);
        return it == options.end() ? fallback : it->second;
    }
};

bool contains(const std::vector<std::string>& list, const std::string& s) {
    for (const std::string& x : list) {
        if (x == s) return true;
    }
    return false;
}

// The command's arguments, or the reason they are refused. "--opt VALUE" and "--opt=VALUE"
// are the same; "--" ends the options.
bool parseArgs(const CommandShape& shape, int argc, char** argv, int from, Args& a, std::string& error) {
    bool optionsEnded = false;
    for (int i = from; i < argc; ++i) {
        std::string s = argv[i];
        // A lone "-" and an empty argument count as plain arguments. Anything longer that starts
        // with a dash is read as an option, so "-5" is refused as unknown unless it follows "--"
        // or is taken as an option's value.
        if (optionsEnded || s.size() < 2 || s.rfind("-", 0) != 0) {
            a.positional.push_back(s);
            continue;
        }
        if (s == "--") {
            optionsEnded = true;
            continue;
        }
        std::string value;
        bool inlineValue = false;
        // Splits at the first "=" so the value may hold more of them: "--out=a=b" gives "--out"
        // and "a=b".
        if (auto eq = s.find('='); eq != std::string::npos) {
            value = s.substr(eq + 1);
            s = s.substr(0, eq);
            inlineValue = true;
        }
        // A flag written with a value, such as "--check=1", fails this test and ends in the
        // unknown option branch. Repeating a flag changes nothing, while a repeated valued option
        // is refused.
        if (contains(shape.flags, s) && !inlineValue) {
            a.options[s] = "1";
        } else if (contains(shape.valued, s)) {
            if (a.has(s)) {
                error = s + " is given twice";
                return false;
            }
            if (!inlineValue) {
                // A following word that starts with "--" is taken as the next option, so "--out
                // --quiet" reports a missing value. A value that really starts that way can be
                // given as "--out=--name".
                if (i + 1 >= argc || std::string(argv[i + 1]).rfind("--", 0) == 0) {
                    error = s + " needs a value";
                    return false;
                }
                // Advances the loop as well, so the value is not read again as a plain argument.
                value = argv[++i];
            }
            // Catches "--out=" as well as an empty word after the option, so a stored value is
            // never empty.
            if (value.empty()) {
                error = s + " needs a value";
                return false;
            }
            a.options[s] = value;
        } else {
            // Quotes argv rather than s, which has lost its "=value" part by now.
            error = "unknown option " + std::string(argv[i]);
            return false;
        }
    }
    if (a.positional.size() < shape.minPositional) {
        error = "not enough arguments";
        return false;
    }
    if (a.positional.size() > shape.maxPositional) {
        // Positions count from 0, so the index maxPositional holds the first argument too many:
        // for stats, which takes one, that is the second.
        error = "unexpected argument \"" + a.positional[shape.maxPositional] + "\"";
        return false;
    }
    return true;
}

// A whole number in [lo, hi] written in full ("3", not "3x").
bool parseNumber(const std::string& s, long long lo, long long hi, long long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it, so an older error would otherwise
    // refuse a good number.
    errno = 0;
    out = std::strtoll(s.c_str(), &end, 10);
    // Text with no digits leaves end at its first character, so the same test that refuses "3x"
    // refuses "abc". The output is written even when the answer is false; callers use it only
    // after success.
    return errno == 0 && *end == '\0' && out >= lo && out <= hi;
}

// Prefers the path under the working directory and falls back to the source tree. The fallback is
// not tested for existence, so the command that opens it reports a missing one.
std::string defaultPath(const std::string& relative) {
    if (std::filesystem::exists(relative)) return relative;
    return std::string(LEVELKIT_SOURCE_DIR) + "/" + relative;
}

// Returns the exit status along with printing: 2 on stderr for a refused command, 0 on stdout when
// help was asked for. Callers pass it straight on.
int usage(FILE* to = stderr) {
    std::fprintf(
        to,
        "usage:\n"
        "  levelkit generate [--settings FILE] [--out DIR] [--mode MODE --scene N] [--check] [--quiet]\n"
        "  levelkit solve [--dir DIR] MODE SCENE LEVEL [--limit N]\n"
        "  levelkit solve BOARD.xml TRAY.xml LEVEL [--limit N]\n"
        "  levelkit verify [DIR | --dir DIR] [--quiet]\n"
        "  levelkit verify BOARD.xml TRAY.xml\n"
        "  levelkit render [--dir DIR] MODE SCENE [LEVEL] --out FILE.png\n"
        "  levelkit stats [DIR | --dir DIR] [--quiet]\n"
        "DIR is a level tree (DIR/<Mode>/level<N>.xml and level<N>_all.xml), by default the\n"
        "committed one. MODE is Easy, Normal, Hard or VeryHard; scenes and levels count from 1.\n");
    return to == stderr ? 2 : 0;
}

// The comparison is exact, so "easy" does not match "Easy". An unknown name, the empty one
// included, gives -1.
int modeIndex(const std::string& name) {
    for (int m = 0; m < kModes; ++m) {
        if (name == rules::modeFolderName(m)) return m;
    }
    return -1;
}

// Makes the folders above the file first; that call throws if they cannot be made. Binary mode
// here and in readFile keeps line ends untouched, so --check compares the same bytes that would be
// written.
bool writeFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

// A file that cannot be opened reads as empty text, so --check reports it as differing instead of
// stopping.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Refuses a command's arguments: the reason, then the usage.
int refuse(const char* cmd, const std::string& why) {
    std::fprintf(stderr, "levelkit %s: %s\n", cmd, why.c_str());
    // The status of a refused command, 2, comes from usage().
    return usage();
}

// The level tree a command reads: DIR or --dir DIR (named once), else the committed one.
// Empty when it was named twice; a tree that is not a folder is reported and refused.
std::optional<std::string> levelTree(const char* cmd, const Args& a, int& status) {
    // When this returns nothing the message is already printed and status is set: 2 for a tree
    // named twice, 1 for a path that is no folder. On success status is left as it was.
    if (!a.positional.empty() && a.has("--dir")) {
        status = refuse(cmd, "name the level tree once: DIR or --dir DIR");
        return std::nullopt;
    }
    const std::string dir =
        !a.positional.empty() ? a.positional[0] : a.get("--dir", defaultPath("assets/xml"));
    // The overload with an error code does not throw, so a path that cannot be examined ends in
    // the same message as one that is not a folder.
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        std::fprintf(stderr, "levelkit %s: %s is not a folder\n", cmd, dir.c_str());
        status = 1;
        return std::nullopt;
    }
    return dir;
}

// Generates all the requested scenes first and then compares or writes them. Settings that cannot
// be read end with status 2, before anything is generated.
int cmdGenerate(const Args& a) {
    std::string error;
    const std::string settingsPath = a.get("--settings", defaultPath("tools/levelkit/levels.settings"));
    auto settings = readSettings(settingsPath, error);
    if (!settings) {
        std::fprintf(stderr, "levelkit generate: %s\n", error.c_str());
        return 2;
    }
    const std::string out = a.get("--out", defaultPath("assets/xml"));
    int onlyMode = -1, onlyScene = -1;
    // Giving either option enters this branch. The absent one defaults to an empty string, which
    // both tests below refuse, so neither works alone.
    if (a.has("--mode") || a.has("--scene")) {
        onlyMode = modeIndex(a.get("--mode", ""));
        long long scene = 0;
        if (onlyMode < 0 || !parseNumber(a.get("--scene", ""), 1, kScenes, scene))
            return refuse("generate", "--mode MODE and --scene N (1 to 5) go together");
        onlyScene = static_cast<int>(scene);
    }
    // The block below ends the progress bar's life before the warnings are printed.
    Generator gen(*settings);
    {
        ProgressBar bar("generate", a.has("--quiet"));
        auto progress = [&](int done, int total) { bar.update(done, total); };
        if (onlyMode >= 0) {
            gen.scene(onlyMode, onlyScene, progress);
        } else {
            gen.all(progress);
        }
    }
    for (const std::string& c : gen.compromises()) std::fprintf(stderr, "warning: %s\n", c.c_str());
    int differences = 0, written = 0;
    for (int m = 0; m < kModes; ++m) {
        for (int s = 1; s <= kScenes; ++s) {
            // onlyMode stays -1 when no scene was picked, so nothing is skipped then.
            if (onlyMode >= 0 && (m != onlyMode || s != onlyScene)) continue;
            std::vector<Level> levels;
            for (const GeneratedLevel& g : gen.done(m, s)) levels.push_back(g.level);
            const std::string base = out + "/" + rules::modeFolderName(m) + "/level" + std::to_string(s);
            const std::string board =
                levelFileText(levels, rules::ElementKind::Board, rules::modeFolderName(m), s);
            const std::string tray =
                levelFileText(levels, rules::ElementKind::Tray, rules::modeFolderName(m), s);
            // Checking writes nothing and goes on after a mismatch, counting files rather than
            // scenes: a scene whose board and tray both differ adds 2.
            if (a.has("--check")) {
                for (const auto& [path, text] :
                     {std::pair{base + ".xml", board}, std::pair{base + "_all.xml", tray}}) {
                    if (readFile(path) != text) {
                        std::printf("%s: differs from what the settings generate\n", path.c_str());
                        ++differences;
                    }
                }
            } else {
                // Stops at the first failure, leaving scenes written earlier in place. The message
                // names the shared base path because either of the two files may have failed.
                if (!writeFile(base + ".xml", board) || !writeFile(base + "_all.xml", tray)) {
                    std::fprintf(stderr, "levelkit generate: cannot write %s\n", base.c_str());
                    return 1;
                }
                written += 2;
            }
        }
    }
    if (a.has("--check")) {
        // With --check the status depends on the differences alone; compromises have only been
        // printed as warnings.
        if (differences == 0) std::printf("generated files match the committed ones\n");
        return differences == 0 ? 0 : 1;
    }
    std::printf("wrote %d files under %s\n", written, out.c_str());
    // Compromises give status 1 even though the files were written, so a script can notice them.
    return gen.compromises().empty() ? 0 : 1;
}

// Loads one level from the positional arguments: MODE SCENE LEVEL or BOARD TRAY LEVEL.
// Arguments that name no level are refused with the usage (status 2 in `status`).
std::optional<LoadedLevel> loadFromArgs(const Args& a, std::string& error, int& status) {
    // Status 1 tells cmdSolve that the reason is in error and still has to be printed; refuse()
    // sets 2 after printing it.
    status = 1;
    const std::string& first = a.positional[0];
    long long level = 0, scene = 0;
    if (!parseNumber(a.positional[2], 1, rules::kLevelsPerScene, level)) {
        status = refuse("solve", "LEVEL is a number from 1 to 50, not \"" + a.positional[2] + "\"");
        return std::nullopt;
    }
    // The ending of the first argument decides which form was meant. The size test keeps a bare
    // ".xml" from counting as a file name.
    if (first.size() > 4 && first.substr(first.size() - 4) == ".xml") {
        if (a.has("--dir")) {
            status = refuse("solve", "--dir does not apply to BOARD.xml TRAY.xml");
            return std::nullopt;
        }
        return loadLevel(first, a.positional[1], static_cast<int>(level), error);
    }
    const int mode = modeIndex(first);
    if (mode < 0) {
        status = refuse("solve", "unknown mode \"" + first + "\"");
        return std::nullopt;
    }
    if (!parseNumber(a.positional[1], 1, kScenes, scene)) {
        status = refuse("solve", "SCENE is a number from 1 to 5, not \"" + a.positional[1] + "\"");
        return std::nullopt;
    }
    return loadLevel(a.get("--dir", defaultPath("assets/xml")), mode, static_cast<int>(scene),
                     static_cast<int>(level), error);
}

// Counts solutions up to --limit, prints the count and draws the first one as text. The status is
// 0 when at least one was found.
int cmdSolve(const Args& a) {
    long long limitValue = 0;
    if (!parseNumber(a.get("--limit", "1000"), 1, 1'000'000'000'000LL, limitValue))
        return refuse("solve", "--limit is a positive number");
    const uint64_t limit = static_cast<uint64_t>(limitValue);
    std::string error;
    int status = 1;
    auto loaded = loadFromArgs(a, error, status);
    if (!loaded) {
        // Only status 1 still needs its message here; a refusal has already printed its own.
        if (status == 1) std::fprintf(stderr, "levelkit solve: %s\n", error.c_str());
        return status;
    }
    const auto pieces = loaded->level.pieceCells();
    const Solver solver(loaded->level.openMask(), pieces);
    const SolveResult r = solver.count(limit);
    // Reaching the limit is noted because more solutions may exist: with --limit 1, one solution
    // found prints "1 solution (limit reached)".
    std::printf("%s level %d: %llu solution%s%s, %llu placements tried\n", loaded->name.c_str(),
                loaded->level.number, static_cast<unsigned long long>(r.solutions),
                r.solutions == 1 ? "" : "s", r.solutions >= limit ? " (limit reached)" : "",
                static_cast<unsigned long long>(r.nodes));
    if (r.solutions > 0) {
        // Starts with dots, marks fixed cells with n, then writes each piece's letter over the
        // cells it covers; a dot that remains is a position with neither.
        std::vector<std::string> rows(rules::kBoardRows, std::string(rules::kBoardColumns, '.'));
        for (const rules::LevelCell& c : loaded->level.board) {
            if (c.colour == rules::kFixedColour)
                rows[static_cast<size_t>(c.pos.row)][static_cast<size_t>(c.pos.column)] = 'n';
        }
        for (size_t i = 0; i < r.first.size(); ++i) {
            // Entry i of the solution is the set of board cells covered by piece i, so tray[i]
            // supplies its letter; this holds as long as pieceCells() keeps the tray's order. The
            // 1 is shifted as a BoardMask because an int is too narrow for the higher bits.
            for (int bit = 0; bit < 63; ++bit) {
                if (r.first[i] & (rules::BoardMask{1} << bit)) {
                    const rules::GridPos p = rules::boardPosOfBit(bit);
                    rows[static_cast<size_t>(p.row)][static_cast<size_t>(p.column)] =
                        rules::letterOf(loaded->level.tray[i].colour);
                }
            }
        }
        std::printf("first solution:\n");
        for (const std::string& row : rows) std::printf("  %s\n", row.c_str());
    }
    return r.solutions > 0 ? 0 : 1;
}

int cmdVerify(const Args& a) {
    VerifyResult r;
    std::string what;  // the files or the tree verified, named in the verdict
    // Two arguments mean a board and a tray; none or one means a level tree.
    if (a.positional.size() == 2) {
        if (a.has("--dir")) return refuse("verify", "--dir does not apply to BOARD.xml TRAY.xml");
        r = verifyScene(a.positional[0], a.positional[1]);
        what = a.positional[0] + " and " + a.positional[1];
    } else {
        int status = 0;
        const std::optional<std::string> dir = levelTree("verify", a, status);
        if (!dir) return status;
        // Lives in this branch only, so it is gone before the faults are printed.
        ProgressBar bar("verify", a.has("--quiet"));
        r = verifyDirectory(*dir, [&](int d, int t) { bar.update(d, t); });
        what = *dir;
    }
    // The faults go to stdout and the closing count to stderr, so a redirected list holds nothing
    // but fault lines.
    for (const std::string& f : r.faults) std::printf("%s\n", f.c_str());
    if (r.ok()) {
        std::printf("verify: %s: %d levels, no faults\n", what.c_str(), r.levels);
    } else {
        std::fprintf(stderr, "verify: %s: %zu fault%s in %d levels\n", what.c_str(), r.faults.size(),
                     r.faults.size() == 1 ? "" : "s", r.levels);
    }
    return r.ok() ? 0 : 1;
}

int cmdRender(const Args& a) {
    if (!a.has("--out")) return refuse("render", "--out FILE.png is needed");
    const int mode = modeIndex(a.positional[0]);
    // An only of 0 means the whole scene; a LEVEL argument cannot produce it, since its range
    // starts at 1.
    long long scene = 0, only = 0;
    if (mode < 0) return refuse("render", "unknown mode \"" + a.positional[0] + "\"");
    if (!parseNumber(a.positional[1], 1, kScenes, scene))
        return refuse("render", "SCENE is a number from 1 to 5, not \"" + a.positional[1] + "\"");
    if (a.positional.size() == 3 && !parseNumber(a.positional[2], 1, rules::kLevelsPerScene, only))
        return refuse("render", "LEVEL is a number from 1 to 50, not \"" + a.positional[2] + "\"");
    const std::string dir = a.get("--dir", defaultPath("assets/xml"));
    std::string error;
    std::vector<RenderItem> items;
    for (int n = 1; n <= rules::kLevelsPerScene; ++n) {
        if (only != 0 && n != only) continue;
        auto loaded = loadLevel(dir, mode, static_cast<int>(scene), n, error);
        // One level that does not load ends the command before anything is drawn.
        if (!loaded) {
            std::fprintf(stderr, "levelkit render: %s\n", error.c_str());
            return 1;
        }
        char caption[64];
        std::snprintf(caption, sizeof caption, "%s %lld - %d", rules::modeFolderName(mode), scene, n);
        items.push_back({loaded->level, measure(loaded->level), caption});
    }
    const std::string out = a.get("--out", "");
    std::filesystem::path parent = std::filesystem::path(out).parent_path();
    // A plain "x.png" has no folder part, and there is nothing to create for it.
    if (!parent.empty()) std::filesystem::create_directories(parent);
    // One item gets a picture of its own, several share a sheet. Both functions return the reason
    // for a failure, or an empty string on success.
    const std::string problem =
        items.size() == 1
            ? renderLevel(items[0], out)
            : renderSheet(items,
                          std::string(rules::modeFolderName(mode)) + ", scene " + std::to_string(scene), out);
    if (!problem.empty()) {
        std::fprintf(stderr, "levelkit render: %s\n", problem.c_str());
        return 1;
    }
    std::printf("wrote %s\n", out.c_str());
    return 0;
}

int cmdStats(const Args& a) {
    int status = 0;
    const std::optional<std::string> dir = levelTree("stats", a, status);
    if (!dir) return status;
    std::string error;
    ProgressBar bar("stats", a.has("--quiet"));
    auto table = collectStats(*dir, error, [&](int d, int t) { bar.update(d, t); });
    // The bar lives until the function returns, so it is ended by hand before the error or the
    // report is printed.
    bar.finish();
    if (!table) {
        std::fprintf(stderr, "levelkit stats: %s\n", error.c_str());
        return 1;
    }
    // Passed through "%s" so that a percent sign in the report is not taken as a format.
    std::printf("%s", statsReport(*table).c_str());
    return 0;
}

}  // namespace

// Finds the command in kCommands, parses its arguments against that shape and returns the
// command's exit status. No command at all, or an unknown one, prints the usage and gives 2.
int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string cmd = argv[1];
    if (cmd == "--help" || cmd == "-h" || cmd == "help") return usage(stdout);
    for (const CommandShape& shape : kCommands) {
        if (cmd != shape.name) continue;
        Args a;
        std::string error;
        if (!parseArgs(shape, argc, argv, 2, a, error)) return refuse(shape.name, error);
        if (cmd == "generate") return cmdGenerate(a);
        if (cmd == "solve") return cmdSolve(a);
        if (cmd == "verify") return cmdVerify(a);
        if (cmd == "render") return cmdRender(a);
        // Whatever has no test above runs as stats, so a new entry in kCommands needs its own line
        // here.
        return cmdStats(a);
    }
    std::fprintf(stderr, "levelkit: unknown command \"%s\"\n", cmd.c_str());
    return usage();
}
