/*
 * Turns a board file and its tray file into a list of fault lines, running the cheap checks before
 * the deep ones. A scene with either file not loaded gets its load error and no level checks. The
 * shared worker checks numbering, then format, then, level by level, the agreement of board and
 * tray, connected pieces, layout and solvability; a level drops out where a failure would make
 * later stages pointless. For a whole directory it also collects a key for each level that reaches
 * the solver, and these are compared once the scenes are done, so twins are found across files.
 */
#include "tools/levelkit/Verifier.h"

#include <algorithm>
#include <map>
#include <optional>

#include "Classes/block/puzzle/rules/LevelFile.h"
#include "Classes/block/puzzle/rules/LevelFormat.h"
#include "tools/levelkit/LayoutCheck.h"
#include "tools/levelkit/Level.h"
#include "tools/levelkit/LevelKey.h"
#include "tools/levelkit/Solver.h"

namespace levelkit {

using rules::ElementKind;
using rules::LevelElement;
using rules::LevelFile;

namespace {

// Search budget for deciding solvability; the committed levels need far fewer placements.
constexpr uint64_t kSolveBudget = 50'000'000;

// Appends to the caller's list through a reference, so that list must outlive the reporter.
struct Reporter {
    std::vector<std::string>& out;
    void file(const std::string& path, const std::string& message) { out.push_back(path + ": " + message); }
    void level(const std::string& path, int line, int level, const std::string& message) {
        out.push_back(path + ":" + std::to_string(line) + ": level " + std::to_string(level) + ": " +
                      message);
    }
};

// Level numbers: each of 1 to 50 exactly once.
void checkNumbers(const LevelFile& file, Reporter& report) {
    std::map<int, std::vector<int>> lines;
    for (const LevelElement& e : file.elements) {
        if (e.levelText && rules::isDecimal(*e.levelText)) lines[e.level()].push_back(e.line);
    }
    for (int n = 1; n <= rules::kLevelsPerScene; ++n) {
        auto it = lines.find(n);
        if (it == lines.end()) {
            report.file(file.name, "level " + std::to_string(n) + " is missing");
        } else if (it->second.size() > 1) {
            std::string at;
            for (int l : it->second) at += (at.empty() ? "" : ", ") + std::to_string(l);
            report.file(file.name, "level " + std::to_string(n) + " appears " +
                                       std::to_string(it->second.size()) + " times (lines " + at + ")");
        }
    }
}

// Either optional is empty when its file did not load; the paths are kept for the fault lines.
struct SceneFiles {
    std::string boardPath, trayPath;
    std::optional<LevelFile> board, tray;
};

VerifyResult verifyLoaded(SceneFiles& s, std::vector<std::pair<std::string, std::string>>* keys) {
    VerifyResult result;
    Reporter report{result.faults};
    // With one half absent there is nothing to pair, so no level is counted; the load error itself
    // is reported through the callers.
    if (!s.board || !s.tray) return result;
    checkNumbers(*s.board, report);
    checkNumbers(*s.tray, report);

    for (const LevelElement& e : s.board->elements) {
        for (const std::string& f : rules::formatFaults(e, ElementKind::Board))
            report.level(s.boardPath, e.line, e.level(), f);
    }
    for (const LevelElement& e : s.tray->elements) {
        for (const std::string& f : rules::formatFaults(e, ElementKind::Tray))
            report.level(s.trayPath, e.line, e.level(), f);
    }

    for (int n = 1; n <= rules::kLevelsPerScene; ++n) {
        const LevelElement* b = s.board->find(n);
        const LevelElement* t = s.tray->find(n);
        if (!b || !t) continue;  // reported as missing above
        // Counted before the checks below, so the total includes levels that turn out to be
        // faulty.
        ++result.levels;
        if (!rules::formatFaults(*b, ElementKind::Board).empty() ||
            !rules::formatFaults(*t, ElementKind::Tray).empty()) {
            continue;  // already reported; the deeper checks would only repeat it
        }
        const std::vector<std::string> consistency = rules::consistencyFaults(*b, *t);
        // A board and its tray disagree: named at the board, with the tray's place.
        for (const std::string& f : consistency) {
            report.level(s.boardPath, b->line, n,
                         f + " (tray at " + s.trayPath + ":" + std::to_string(t->line) + ")");
        }

        // An inconsistent pair still gets the connection and layout checks, since each of these
        // looks at one side alone.
        const Level level = levelFromElements(n, *b, *t);
        for (const rules::TrayPiece& p : level.tray) {
            if (!rules::isConnected(p.cells)) {
                report.level(s.trayPath, t->line, n,
                             rules::colourName(p.colour) + " is not one connected piece");
            }
        }
        for (const std::string& f : boardClearanceFaults(level.board))
            report.level(s.boardPath, b->line, n, f);
        for (const std::string& f : trayLayoutFaults(level.tray)) report.level(s.trayPath, t->line, n, f);
        // Solving needs board and pieces together, so it waits until the two agree.
        if (!consistency.empty()) continue;

        const auto pieces = level.pieceCells();
        const Solver solver(level.openMask(), pieces);
        // A limit of one is enough here: the question is whether a solution exists, not how many
        // there are.
        const SolveResult solved = solver.count(1, kSolveBudget);
        // Asked before the solution count, because zero solutions from an unfinished search would
        // not prove the level unsolvable.
        if (!solved.complete) {
            report.level(s.boardPath, b->line, n,
                         "cannot decide whether the level is solvable within " +
                             std::to_string(kSolveBudget) + " placements");
        } else if (solved.solutions == 0) {
            report.level(s.boardPath, b->line, n,
                         "the level has no solution: its pieces cannot cover the board");
        }
        // Null when a single scene is verified. Levels found unsolvable or undecided are keyed
        // too, so they still take part in the comparison.
        if (keys)
            keys->emplace_back(levelKey(level),
                               s.boardPath + ":" + std::to_string(b->line) + ": level " + std::to_string(n));
    }
    return result;
}

// Reads both files even when the first fails, so one run names both errors.
SceneFiles load(const std::string& boardPath, const std::string& trayPath, std::vector<std::string>& faults) {
    SceneFiles s{boardPath, trayPath, {}, {}};
    rules::LevelFileResult b = rules::readLevelFile(boardPath);
    rules::LevelFileResult t = rules::readLevelFile(trayPath);
    if (!b.ok()) faults.push_back(b.error);
    if (!t.ok()) faults.push_back(t.error);
    s.board = std::move(b.file);
    s.tray = std::move(t.file);
    return s;
}

}  // namespace

VerifyResult verifyScene(const std::string& boardPath, const std::string& trayPath) {
    std::vector<std::string> loadFaults;
    SceneFiles s = load(boardPath, trayPath, loadFaults);
    VerifyResult result = verifyLoaded(s, nullptr);
    // Load errors go in front of the faults found in the levels.
    result.faults.insert(result.faults.begin(), loadFaults.begin(), loadFaults.end());
    return result;
}

VerifyResult verifyDirectory(const std::string& xmlDir, const std::function<void(int, int)>& progress) {
    VerifyResult all;
    std::vector<std::pair<std::string, std::string>> keys;
    const int total = 4 * 5;
    int done = 0;
    for (int mode = 0; mode < 4; ++mode) {
        for (int scene = 1; scene <= 5; ++scene) {
            const std::string base =
                xmlDir + "/" + rules::modeFolderName(mode) + "/level" + std::to_string(scene);
            SceneFiles s = load(base + ".xml", base + "_all.xml", all.faults);
            VerifyResult r = verifyLoaded(s, &keys);
            all.levels += r.levels;
            all.faults.insert(all.faults.end(), r.faults.begin(), r.faults.end());
            if (progress) progress(++done, total);
        }
    }
    std::map<std::string, std::string> firstOf;
    // emplace leaves an existing entry alone, so each later twin is reported against the first one
    // met: three equal levels give two faults, both naming the first.
    for (const auto& [key, where] : keys) {
        auto [it, fresh] = firstOf.emplace(key, where);
        if (!fresh) all.faults.push_back(where + ": the same board and pieces as " + it->second);
    }
    return all;
}

}  // namespace levelkit
