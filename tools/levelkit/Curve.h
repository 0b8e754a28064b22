// The difficulty curve: the committed settings (seed and, per mode, the figures at the
// first level of scene 1 and at the last level of scene 5) and the plan they give each
// level. Each scene restarts a little below where the previous one ended.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace levelkit {

inline constexpr int kModes = 4;
inline constexpr int kScenes = 5;

// A figure that moves from `first` (scene 1, level 1) to `last` (scene 5, level 50).
struct Ramp {
    int first = 0;
    int last = 0;
};

struct ModeCurve {
    Ramp pieces, openCells, fixedCells, minSize, maxSize, maxSolutions, effortLog;
};

struct Settings {
    uint64_t seed = 0;
    int candidates = 6;  // levels built per slot; the one closest to the effort target wins
    std::array<ModeCurve, kModes> modes{};
};

// What one level should be. effortLog is the target search effort as log2 in 16ths.
struct LevelPlan {
    int mode = 0, scene = 1, level = 1;
    int pieces = 3, openCells = 10, fixedCells = 0, minSize = 2, maxSize = 6, maxSolutions = 999;
    int effortLog = 0;
};

// Reads the settings text ("seed 12345", "Easy pieces 3 7", ...). Empty with `error` set
// when a line does not parse.
[[nodiscard]] std::optional<Settings> parseSettings(const std::string& text, std::string& error);
[[nodiscard]] std::optional<Settings> readSettings(const std::string& path, std::string& error);

[[nodiscard]] LevelPlan planFor(const Settings& settings, int mode, int scene, int level);

// log2(x) in 16ths, piecewise linear between powers of two (integer only, so the same on
// every machine). log2x16(1) = 0, log2x16(2) = 16, log2x16(3) = 24.
[[nodiscard]] int log2x16(uint64_t x);

}  // namespace levelkit
