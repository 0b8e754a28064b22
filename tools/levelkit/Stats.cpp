/*
 * Measures the level files and condenses them into a Markdown report. collectStats fills a table
 * mode by mode, curveFaults holds each level against its counterpart one mode down, and
 * statsReport makes a row per scene from the same table and appends what curveFaults found. Scenes
 * and levels count from 1 but the table from 0, hence the - 1 in the lookups. Both readers index
 * kModes by kScenes entries unchecked, so a table has to have the shape collectStats gives it.
 */
#include "tools/levelkit/Stats.h"

#include <algorithm>
#include <cstdio>

#include "Classes/block/puzzle/rules/LevelFile.h"
#include "tools/levelkit/LevelSource.h"

namespace levelkit {

std::optional<StatsTable> collectStats(const std::string& xmlDir, std::string& error,
                                       const std::function<void(int, int)>& progress) {
    StatsTable t;
    t.levels.assign(kModes, std::vector<std::vector<LevelStats>>(kScenes));
    int done = 0;
    for (int m = 0; m < kModes; ++m) {
        for (int s = 1; s <= kScenes; ++s) {
            auto levels = loadScene(xmlDir, m, s, error);
            // One scene that cannot be loaded ends the collection, so a partly filled table never
            // reaches the checks.
            if (!levels) return std::nullopt;
            for (const Level& l : *levels)
                t.levels[static_cast<size_t>(m)][static_cast<size_t>(s - 1)].push_back(measure(l));
            // Progress counts scenes, not levels, and reports after each one, so the last call has
            // both numbers equal.
            if (progress) progress(++done, kModes * kScenes);
        }
    }
    return t;
}

namespace {
std::string where(int m, int s, int l) {
    return std::string(rules::modeFolderName(m)) + " " + std::to_string(s) + "-" + std::to_string(l);
}
}  // namespace

std::vector<std::string> curveFaults(const StatsTable& t) {
    std::vector<std::string> faults;
    for (int m = 0; m < kModes; ++m) {
        for (int s = 1; s <= kScenes; ++s) {
            const auto& scene = t.levels[static_cast<size_t>(m)][static_cast<size_t>(s - 1)];
            for (int l = 1; l <= static_cast<int>(scene.size()); ++l) {
                const LevelStats& x = scene[static_cast<size_t>(l - 1)];
                // This test stands before the skip for mode 0, so the lowest mode is checked for
                // plain levels too.
                if (isPlain(x) && !mayBePlain(m, s, l)) {
                    faults.push_back(where(m, s, l) +
                                     ": plain (fewer than two pieces have a choice of place)");
                }
                // The lowest mode has nothing below it to compare with.
                if (m == 0) continue;
                // The lookup is unchecked: a scene needs at least as many levels one mode down as
                // it has here.
                const LevelStats& below = t.levels[static_cast<size_t>(m - 1)][static_cast<size_t>(s - 1)]
                                                  [static_cast<size_t>(l - 1)];
                // One figure moving the wrong way is enough, and equal figures pass. A level with
                // 6 pieces against 5 is still reported if it has 4 solutions against 3, as more
                // solutions count as easier.
                if (x.pieces < below.pieces || x.openCells < below.openCells || x.effort < below.effort ||
                    x.solutions > below.solutions) {
                    faults.push_back(where(m, s, l) + " is easier than " + where(m - 1, s, l));
                }
            }
        }
    }
    return faults;
}

std::string statsReport(const StatsTable& t) {
    std::string out;
    char buf[512];
    out +=
        "| mode | scene | cells (open) | pieces | fixed | piece size | places per piece | solutions: 1 / 2-9 "
        "/ 10+ | effort median (first 10 -> last 10) | effort max |\n";
    out += "|---|---|---|---|---|---|---|---|---|---|\n";
    for (int m = 0; m < kModes; ++m) {
        for (int s = 1; s <= kScenes; ++s) {
            const auto& v = t.levels[static_cast<size_t>(m)][static_cast<size_t>(s - 1)];
            // The figures below need at least one level: the maximum effort is read through an
            // iterator, and minmax would return its start values.
            if (v.empty()) continue;
            auto minmax = [&](auto get) {
                int lo = 1 << 30, hi = -(1 << 30);
                for (const LevelStats& x : v) {
                    lo = std::min(lo, static_cast<int>(get(x)));
                    hi = std::max(hi, static_cast<int>(get(x)));
                }
                return std::pair{lo, hi};
            };
            // Takes its list by value, so sorting leaves the caller's order alone. An even count
            // yields the upper middle value: of 10 efforts, the sixth smallest.
            auto median = [](std::vector<uint64_t> e) {
                std::sort(e.begin(), e.end());
                return e.empty() ? uint64_t{0} : e[e.size() / 2];
            };
            std::vector<uint64_t> efforts, head, tail;
            int unique = 0, few = 0, many = 0, places = 0, pieceTotal = 0;
            for (size_t i = 0; i < v.size(); ++i) {
                efforts.push_back(v[i].effort);
                places += v[i].placements;
                pieceTotal += v[i].pieces;
                if (i < 10) head.push_back(v[i].effort);
                // Adding 10 to i avoids subtracting from an unsigned size, which would wrap in a
                // scene of fewer than 10 levels. With 12 levels the head holds indices 0 to 9 and
                // the tail 2 to 11, so the two overlap in scenes under 20.
                if (i + 10 >= v.size()) tail.push_back(v[i].effort);
                if (v[i].solutions == 1)
                    ++unique;
                else if (v[i].solutions < 10)
                    ++few;
                else
                    ++many;
            }
            const auto cells = minmax([](const LevelStats& x) { return x.openCells; });
            const auto pieces = minmax([](const LevelStats& x) { return x.pieces; });
            const auto fixed = minmax([](const LevelStats& x) { return x.fixedCells; });
            const auto small = minmax([](const LevelStats& x) { return x.smallestPiece; });
            const auto large = minmax([](const LevelStats& x) { return x.largestPiece; });
            // The piece size column runs from the smallest piece in the scene to the largest,
            // taken from two separate ranges. The average number of places is worked out in whole
            // tenths: 47 places over 20 pieces give 470 / 20 = 23, printed as 2.3, and max(1, ...)
            // prevents a division by zero.
            std::snprintf(
                buf, sizeof buf,
                "| %s | %d | %d-%d | %d-%d | %d-%d | %d-%d | %d.%d | %d / %d / %d | %llu (%llu -> %llu) | "
                "%llu |\n",
                rules::modeFolderName(m), s, cells.first, cells.second, pieces.first, pieces.second,
                fixed.first, fixed.second, small.first, large.second,
                places * 10 / std::max(1, pieceTotal) / 10, places * 10 / std::max(1, pieceTotal) % 10,
                unique, few, many, static_cast<unsigned long long>(median(efforts)),
                static_cast<unsigned long long>(median(head)), static_cast<unsigned long long>(median(tail)),
                static_cast<unsigned long long>(*std::max_element(efforts.begin(), efforts.end())));
            out += buf;
        }
    }
    // The checks cover the whole table, so scenes that got a row and their faults come from the
    // same measurements.
    const std::vector<std::string> faults = curveFaults(t);
    out += "\ncurve checks: " +
           (faults.empty() ? std::string("all hold") : std::to_string(faults.size()) + " faults") + "\n";
    for (const std::string& f : faults) out += "  " + f + "\n";
    return out;
}

}  // namespace levelkit
