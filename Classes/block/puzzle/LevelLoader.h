// Finds a level's board and tray elements in their two files and checks them against the
// level format before anything is built from them. A missing file, a document that does not
// parse, a missing level or an element the board cannot safely be built from (too many
// rows, rows too long, letters out of range, a piece of more than 50 cells) gives one
// readable line naming the file, the level and the fault, and no elements. Elements with
// a missing or wrong "color" attribute still load, as the level format allows.
#pragma once

#include <optional>
#include <string>

#include "Classes/block/puzzle/rules/LevelElement.h"

struct LoadedLevel {
    rules::LevelElement board;
    rules::LevelElement tray;
};

struct LevelLoadResult {
    std::optional<LoadedLevel> level;
    std::string error;  // set when level is empty
};

// difficulty 0..3, sceneIndex 0..4, level 1..50; files are read through the file search paths.
LevelLoadResult loadLevel(int difficulty, int sceneIndex, int level);
