/*
 * Reads a board file and its tray file, pairs the two elements with the same level number and
 * turns them into a Level once they pass the rules' checks. Both loadLevel forms and loadScene go
 * through fromFiles, so a level is judged alike whichever way it is loaded. Failure is an empty
 * result with the reason in `error`.
 */
#include "tools/levelkit/LevelSource.h"

#include "Classes/block/puzzle/rules/LevelFile.h"
#include "Classes/block/puzzle/rules/LevelFormat.h"

namespace levelkit {

namespace {
std::optional<Level> fromFiles(const rules::LevelFile& board, const rules::LevelFile& tray, int number,
                               std::string& error) {
    const rules::LevelElement* b = board.find(number);
    const rules::LevelElement* t = tray.find(number);
    // If both files lack the level, the board file is the one named.
    if (!b || !t) {
        error = (b ? tray.name : board.name) + ": no level " + std::to_string(number);
        return std::nullopt;
    }
    std::vector<std::string> faults = rules::formatFaults(*b, rules::ElementKind::Board);
    for (const std::string& f : rules::formatFaults(*t, rules::ElementKind::Tray)) faults.push_back(f);
    // The two elements are compared with each other only when each is well formed by itself.
    if (faults.empty()) faults = rules::consistencyFaults(*b, *t);
    if (!faults.empty()) {
        // Only the first fault is reported, board faults before tray faults, under the board
        // file's name in either case.
        error = board.name + ": level " + std::to_string(number) + ": " + faults.front();
        return std::nullopt;
    }
    return levelFromElements(number, *b, *t);
}

// Common stem of a scene's two files: callers add ".xml" for the boards and "_all.xml" for the
// trays, as in Easy/level1.xml and Easy/level1_all.xml.
std::string base(const std::string& dir, int mode, int scene) {
    return dir + "/" + rules::modeFolderName(mode) + "/level" + std::to_string(scene);
}
}  // namespace

std::optional<LoadedLevel> loadLevel(const std::string& boardPath, const std::string& trayPath, int number,
                                     std::string& error) {
    rules::LevelFileResult b = rules::readLevelFile(boardPath), t = rules::readLevelFile(trayPath);
    if (!b.ok() || !t.ok()) {
        error = !b.ok() ? b.error : t.error;
        return std::nullopt;
    }
    auto level = fromFiles(*b.file, *t.file, number, error);
    if (!level) return std::nullopt;
    return LoadedLevel{boardPath, std::move(*level)};
}

std::optional<LoadedLevel> loadLevel(const std::string& xmlDir, int mode, int scene, int number,
                                     std::string& error) {
    auto l =
        loadLevel(base(xmlDir, mode, scene) + ".xml", base(xmlDir, mode, scene) + "_all.xml", number, error);
    // Replaces the board path, set as the name by the other overload, with the shorter mode and
    // scene.
    if (l) l->name = std::string(rules::modeFolderName(mode)) + " " + std::to_string(scene);
    return l;
}

std::optional<std::vector<Level>> loadScene(const std::string& xmlDir, int mode, int scene,
                                            std::string& error) {
    rules::LevelFileResult b = rules::readLevelFile(base(xmlDir, mode, scene) + ".xml");
    rules::LevelFileResult t = rules::readLevelFile(base(xmlDir, mode, scene) + "_all.xml");
    if (!b.ok() || !t.ok()) {
        error = !b.ok() ? b.error : t.error;
        return std::nullopt;
    }
    std::vector<Level> levels;
    // All or nothing: if level 7 is faulty, the six already built are dropped and `error` tells of
    // level 7.
    for (int n = 1; n <= rules::kLevelsPerScene; ++n) {
        auto level = fromFiles(*b.file, *t.file, n, error);
        if (!level) return std::nullopt;
        levels.push_back(std::move(*level));
    }
    return levels;
}

}  // namespace levelkit
