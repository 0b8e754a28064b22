// levelkit generate: builds the levels of every mode and scene from the settings, in a
// fixed order (scene by scene, Easy to VeryHard, level 1 to 50), so a seed gives the same
// files byte for byte. A level may be kept only when it is new, meets its plan, and is not
// easier than the same level of the mode below.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/levelkit/BoardShaper.h"
#include "tools/levelkit/Curve.h"
#include "tools/levelkit/Level.h"

namespace levelkit {

// Measured figures of one level.
struct LevelStats {
    int boardCells = 0;  // all cells, fixed ones included
    int openCells = 0;   // cells to cover
    int fixedCells = 0;
    int pieces = 0;
    int smallestPiece = 0, largestPiece = 0;
    uint64_t solutions = 0;  // covers, counted up to kSolutionCap
    uint64_t effort = 0;     // placements tried to count covers up to 2
    int placements = 0;      // places of all pieces on the empty board
    int choicePieces = 0;    // pieces with more than one place on the empty board
    BoardStyle style = BoardStyle::Organic;
};

inline constexpr uint64_t kSolutionCap = 100;

// A level is plain when fewer than two pieces have a choice of place: only the first few
// levels of Easy may be.
[[nodiscard]] inline bool isPlain(const LevelStats& s) {
    return s.choicePieces < 2;
}
[[nodiscard]] inline bool mayBePlain(int mode, int scene, int level) {
    return mode == 0 && scene == 1 && level <= 3;
}

// Measures a level (the style is not known from the files and stays Organic).
[[nodiscard]] LevelStats measure(const Level& level);

struct GeneratedLevel {
    Level level;
    LevelStats stats;
    LevelPlan plan;
    int attempts = 0;
};

class Generator {
public:
    explicit Generator(Settings settings);

    // Generates everything up to and including (mode, scene) in the fixed order; returns
    // that scene's 50 levels. `progress` gets (levels done, levels to do).
    const std::vector<GeneratedLevel>& scene(int mode, int scene,
                                             const std::function<void(int, int)>& progress = nullptr);
    // Generates all 20 scenes.
    void all(const std::function<void(int, int)>& progress = nullptr);

    [[nodiscard]] const std::vector<GeneratedLevel>& done(int mode, int scene) const {
        return scenes_[static_cast<size_t>(mode)][static_cast<size_t>(scene - 1)];
    }
    // Slots for which no candidate met every rule (the best partial one was kept).
    [[nodiscard]] const std::vector<std::string>& compromises() const { return compromises_; }

private:
    GeneratedLevel makeLevel(int mode, int scene, int level);

    Settings settings_;
    std::array<std::array<std::vector<GeneratedLevel>, kScenes>, kModes> scenes_;
    int nextIndex_ = 0;  // position in the fixed order
    std::set<std::string> keys_;
    std::vector<std::string> compromises_;
};

}  // namespace levelkit
