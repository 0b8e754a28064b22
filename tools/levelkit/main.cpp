// levelkit: makes, checks and draws the game's level files.
//   levelkit generate [--settings F] [--out DIR] [--mode M --scene S] [--check] [--quiet]
//   levelkit solve    [--dir DIR] MODE SCENE LEVEL [--limit N]   or   BOARD.xml TRAY.xml LEVEL
//   levelkit verify   [--dir DIR]   or   BOARD.xml TRAY.xml
//   levelkit render   [--dir DIR] MODE SCENE [LEVEL] --out FILE.png
//   levelkit stats    [--dir DIR]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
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
#define LEVELKIT_SOURCE_DIR "."
#endif

using namespace levelkit;

namespace {

struct Args {
    std::vector<std::string> positional;
    std::map<std::string, std::string> options;
    bool has(const std::string& k) const { return options.count(k) != 0; }
    std::string get(const std::string& k, const std::string& fallback) const {
        auto it = options.find(k);
        return it == options.end() ? fallback : it->second;
    }
};

Args parseArgs(int argc, char** argv, int from) {
    static const char* const kFlags[] = {"--check", "--quiet"};
    Args a;
    for (int i = from; i < argc; ++i) {
        std::string s = argv[i];
        if (s.rfind("--", 0) == 0) {
            bool flag = false;
            for (const char* f : kFlags) flag = flag || s == f;
            if (flag || i + 1 >= argc) {
                a.options[s] = "1";
            } else {
                a.options[s] = argv[++i];
            }
        } else {
            a.positional.push_back(s);
        }
    }
    return a;
}

std::string defaultPath(const std::string& relative) {
    if (std::filesystem::exists(relative)) return relative;
    return std::string(LEVELKIT_SOURCE_DIR) + "/" + relative;
}

int usage() {
    std::fprintf(
        stderr,
        "usage:\n"
        "  levelkit generate [--settings FILE] [--out DIR] [--mode MODE --scene N] [--check] [--quiet]\n"
        "  levelkit solve [--dir DIR] MODE SCENE LEVEL [--limit N]\n"
        "  levelkit solve BOARD.xml TRAY.xml LEVEL [--limit N]\n"
        "  levelkit verify [--dir DIR] | BOARD.xml TRAY.xml\n"
        "  levelkit render [--dir DIR] MODE SCENE [LEVEL] --out FILE.png\n"
        "  levelkit stats [--dir DIR]\n"
        "MODE is Easy, Normal, Hard or VeryHard; scenes and levels count from 1.\n");
    return 2;
}

int modeIndex(const std::string& name) {
    for (int m = 0; m < kModes; ++m) {
        if (name == rules::modeFolderName(m)) return m;
    }
    return -1;
}

bool writeFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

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
    if (a.has("--mode") || a.has("--scene")) {
        onlyMode = modeIndex(a.get("--mode", ""));
        onlyScene = std::atoi(a.get("--scene", "0").c_str());
        if (onlyMode < 0 || onlyScene < 1 || onlyScene > kScenes) return usage();
    }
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
            if (onlyMode >= 0 && (m != onlyMode || s != onlyScene)) continue;
            std::vector<Level> levels;
            for (const GeneratedLevel& g : gen.done(m, s)) levels.push_back(g.level);
            const std::string base = out + "/" + rules::modeFolderName(m) + "/level" + std::to_string(s);
            const std::string board =
                levelFileText(levels, rules::ElementKind::Board, rules::modeFolderName(m), s);
            const std::string tray =
                levelFileText(levels, rules::ElementKind::Tray, rules::modeFolderName(m), s);
            if (a.has("--check")) {
                for (const auto& [path, text] :
                     {std::pair{base + ".xml", board}, std::pair{base + "_all.xml", tray}}) {
                    if (readFile(path) != text) {
                        std::printf("%s: differs from what the settings generate\n", path.c_str());
                        ++differences;
                    }
                }
            } else {
                if (!writeFile(base + ".xml", board) || !writeFile(base + "_all.xml", tray)) {
                    std::fprintf(stderr, "levelkit generate: cannot write %s\n", base.c_str());
                    return 1;
                }
                written += 2;
            }
        }
    }
    if (a.has("--check")) {
        if (differences == 0) std::printf("generated files match the committed ones\n");
        return differences == 0 ? 0 : 1;
    }
    std::printf("wrote %d files under %s\n", written, out.c_str());
    return gen.compromises().empty() ? 0 : 1;
}

// Loads one level from the positional arguments: MODE SCENE LEVEL or BOARD TRAY LEVEL.
std::optional<LoadedLevel> loadFromArgs(const Args& a, size_t wanted, std::string& error) {
    if (a.positional.size() < wanted) {
        error = "not enough arguments";
        return std::nullopt;
    }
    const std::string& first = a.positional[0];
    if (first.size() > 4 && first.substr(first.size() - 4) == ".xml") {
        return loadLevel(first, a.positional[1], std::atoi(a.positional[2].c_str()), error);
    }
    const int mode = modeIndex(first);
    if (mode < 0) {
        error = "unknown mode \"" + first + "\"";
        return std::nullopt;
    }
    return loadLevel(a.get("--dir", defaultPath("assets/xml")), mode, std::atoi(a.positional[1].c_str()),
                     std::atoi(a.positional[2].c_str()), error);
}

int cmdSolve(const Args& a) {
    std::string error;
    auto loaded = loadFromArgs(a, 3, error);
    if (!loaded) {
        std::fprintf(stderr, "levelkit solve: %s\n", error.c_str());
        return error == "not enough arguments" ? usage() : 1;
    }
    const uint64_t limit = std::strtoull(a.get("--limit", "1000").c_str(), nullptr, 10);
    const auto pieces = loaded->level.pieceCells();
    const Solver solver(loaded->level.openMask(), pieces);
    const SolveResult r = solver.count(limit);
    std::printf("%s level %d: %llu solution%s%s, %llu placements tried\n", loaded->name.c_str(),
                loaded->level.number, static_cast<unsigned long long>(r.solutions),
                r.solutions == 1 ? "" : "s", r.solutions >= limit ? " (limit reached)" : "",
                static_cast<unsigned long long>(r.nodes));
    if (r.solutions > 0) {
        std::vector<std::string> rows(rules::kBoardRows, std::string(rules::kBoardColumns, '.'));
        for (const rules::LevelCell& c : loaded->level.board) {
            if (c.colour == rules::kFixedColour)
                rows[static_cast<size_t>(c.pos.row)][static_cast<size_t>(c.pos.column)] = 'n';
        }
        for (size_t i = 0; i < r.first.size(); ++i) {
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
    if (a.positional.size() >= 2) {
        r = verifyScene(a.positional[0], a.positional[1]);
    } else {
        ProgressBar bar("verify", a.has("--quiet"));
        r = verifyDirectory(a.get("--dir", defaultPath("assets/xml")),
                            [&](int d, int t) { bar.update(d, t); });
    }
    for (const std::string& f : r.faults) std::printf("%s\n", f.c_str());
    if (r.ok()) {
        std::printf("verify: %d levels, no faults\n", r.levels);
    } else {
        std::fprintf(stderr, "verify: %zu fault%s in %d levels\n", r.faults.size(),
                     r.faults.size() == 1 ? "" : "s", r.levels);
    }
    return r.ok() ? 0 : 1;
}

int cmdRender(const Args& a) {
    if (a.positional.size() < 2 || !a.has("--out")) return usage();
    const int mode = modeIndex(a.positional[0]);
    const int scene = std::atoi(a.positional[1].c_str());
    if (mode < 0 || scene < 1 || scene > kScenes) return usage();
    const std::string dir = a.get("--dir", defaultPath("assets/xml"));
    std::string error;
    std::vector<RenderItem> items;
    for (int n = 1; n <= rules::kLevelsPerScene; ++n) {
        if (a.positional.size() >= 3 && n != std::atoi(a.positional[2].c_str())) continue;
        auto loaded = loadLevel(dir, mode, scene, n, error);
        if (!loaded) {
            std::fprintf(stderr, "levelkit render: %s\n", error.c_str());
            return 1;
        }
        char caption[64];
        std::snprintf(caption, sizeof caption, "%s %d - %d", rules::modeFolderName(mode), scene, n);
        items.push_back({loaded->level, measure(loaded->level), caption});
    }
    const std::string out = a.get("--out", "");
    std::filesystem::path parent = std::filesystem::path(out).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent);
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
    std::string error;
    ProgressBar bar("stats", a.has("--quiet"));
    auto table = collectStats(a.get("--dir", defaultPath("assets/xml")), error,
                              [&](int d, int t) { bar.update(d, t); });
    bar.finish();
    if (!table) {
        std::fprintf(stderr, "levelkit stats: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s", statsReport(*table).c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string cmd = argv[1];
    const Args a = parseArgs(argc, argv, 2);
    if (cmd == "generate") return cmdGenerate(a);
    if (cmd == "solve") return cmdSolve(a);
    if (cmd == "verify") return cmdVerify(a);
    if (cmd == "render") return cmdRender(a);
    if (cmd == "stats") return cmdStats(a);
    return usage();
}
