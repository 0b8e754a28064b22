// Counting the covers (up to 2) of every committed level, one thread: the check that
// verify and generate run over and over. Levels are read once, outside the timing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "tools/levelkit/Curve.h"
#include "tools/levelkit/LevelSource.h"
#include "tools/levelkit/Solver.h"

namespace {

const std::vector<levelkit::Level>& allLevels() {
    static const std::vector<levelkit::Level> levels = [] {
        std::vector<levelkit::Level> out;
        std::string error;
        for (int m = 0; m < levelkit::kModes; ++m) {
            for (int s = 1; s <= levelkit::kScenes; ++s) {
                auto scene = levelkit::loadScene(std::string(QV_SOURCE_DIR) + "/assets/xml", m, s, error);
                if (!scene) {
                    std::fprintf(stderr, "%s\n", error.c_str());
                    std::exit(1);
                }
                out.insert(out.end(), scene->begin(), scene->end());
            }
        }
        return out;
    }();
    return levels;
}

// Placements worked out for each level, then the search (what verify and generate do).
void BM_CountUpToTwo_AllLevels(benchmark::State& state) {
    const auto& levels = allLevels();
    uint64_t nodes = 0, unique = 0;
    for (auto _ : state) {
        nodes = unique = 0;
        for (const levelkit::Level& l : levels) {
            const auto pieces = l.pieceCells();
            const levelkit::Solver solver(l.openMask(), pieces);
            const levelkit::SolveResult r = solver.count(2);
            nodes += r.nodes;
            unique += r.solutions == 1 ? 1 : 0;
            benchmark::DoNotOptimize(r.solutions);
        }
    }
    state.counters["levels"] = static_cast<double>(levels.size());
    state.counters["placements_tried"] = static_cast<double>(nodes);
    state.counters["single_solution"] = static_cast<double>(unique);
}
BENCHMARK(BM_CountUpToTwo_AllLevels)->Unit(benchmark::kMillisecond);

std::vector<levelkit::Solver> allSolvers() {
    std::vector<levelkit::Solver> solvers;
    for (const levelkit::Level& l : allLevels()) {
        const auto pieces = l.pieceCells();
        solvers.emplace_back(l.openMask(), pieces);
    }
    return solvers;
}

// The search alone, with the placements ready (the solvers are made before the timing).
void BM_CountUpToTwo_SearchOnly(benchmark::State& state) {
    const std::vector<levelkit::Solver> solvers = allSolvers();
    for (auto _ : state) {
        for (const levelkit::Solver& s : solvers) benchmark::DoNotOptimize(s.count(2).solutions);
    }
    // The effort of one pass, counted after the timing.
    uint64_t nodes = 0;
    for (const levelkit::Solver& s : solvers) nodes += s.count(2).nodes;
    state.counters["placements_tried"] = static_cast<double>(nodes);
}
BENCHMARK(BM_CountUpToTwo_SearchOnly)->Unit(benchmark::kMillisecond);

// The first-open-cell search that measures a level's effort, for comparison.
void BM_CountUpToTwo_InOrderSearchOnly(benchmark::State& state) {
    const std::vector<levelkit::Solver> solvers = allSolvers();
    uint64_t nodes = 0;
    for (auto _ : state) {
        nodes = 0;
        for (const levelkit::Solver& s : solvers) {
            const levelkit::SolveResult r = s.countInOrder(2);
            nodes += r.nodes;
            benchmark::DoNotOptimize(r.solutions);
        }
    }
    state.counters["placements_tried"] = static_cast<double>(nodes);
}
BENCHMARK(BM_CountUpToTwo_InOrderSearchOnly)->Unit(benchmark::kMillisecond);

}  // namespace
