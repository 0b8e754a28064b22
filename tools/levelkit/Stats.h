// levelkit stats: the difficulty curve as measured on the level files, per mode and scene
// (cells, pieces, fixed cells, solutions, search effort), and the curve's checks: the same
// level never easier in a harder mode, no plain levels after the first few of Easy.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/levelkit/Generator.h"

namespace levelkit {

struct StatsTable {
    // [mode][scene - 1][level - 1]
    std::vector<std::vector<std::vector<LevelStats>>> levels;
};

[[nodiscard]] std::optional<StatsTable> collectStats(const std::string& xmlDir, std::string& error,
                                                     const std::function<void(int, int)>& progress = nullptr);

// Problems with the curve, one line each (empty when it holds).
[[nodiscard]] std::vector<std::string> curveFaults(const StatsTable& table);

// A Markdown report: one table row per mode and scene, then the curve's checks.
[[nodiscard]] std::string statsReport(const StatsTable& table);

}  // namespace levelkit
