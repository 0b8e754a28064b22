/*
 * Turns a difficulty, scene and level number into a checked pair of elements, one from the board
 * file and one from the tray file. Both go through the same read, parse, find and check steps, and
 * the first step that fails writes the error text and ends the load. The level is filled in after
 * both succeed, so a caller never gets half of one.
 */
#include "Classes/block/puzzle/LevelLoader.h"

#include "Classes/block/puzzle/rules/LevelFile.h"
#include "Classes/block/puzzle/rules/LevelFormat.h"
#include "engine/platform/FileUtils.h"

namespace {
std::optional<rules::LevelElement> findElement(const std::string& path, int level, rules::ElementKind kind,
                                               std::string& error) {
    auto text = qv::FileUtils::getInstance().getStringFromFile(path);
    if (!text) {
        error = path + ": level " + std::to_string(level) + ": the file is missing or unreadable";
        return std::nullopt;
    }
    rules::LevelFileResult file = rules::parseLevelFile(*text, path);
    if (!file.ok()) {
        error = file.error + " (level " + std::to_string(level) + ")";
        return std::nullopt;
    }
    const rules::LevelElement* e = file.file->find(level);
    if (!e) {
        error = path + ": level " + std::to_string(level) + ": no element has this level";
        return std::nullopt;
    }
    // The checks depend on the kind of element; the first fault found is the one reported.
    auto faults = rules::loadFaults(*e, kind);
    if (!faults.empty()) {
        error = path + ": level " + std::to_string(level) + ": " + faults.front();
        return std::nullopt;
    }
    // Returned as a copy, because e points into the parsed file, which ends with this function.
    return *e;
}
}  // namespace

LevelLoadResult loadLevel(int difficulty, int sceneIndex, int level) {
    LevelLoadResult result;
    if (difficulty < 0 || difficulty > 3 || sceneIndex < 0 || sceneIndex > 4) {
        result.error = "level " + std::to_string(difficulty) + "/" + std::to_string(sceneIndex) + "/" +
                       std::to_string(level) + ": no such mode or scene";
        return result;
    }
    // File paths number the scenes from 1, so scene index 0 reads the files of scene 1.
    auto board = findElement(rules::boardFilePath(difficulty, sceneIndex + 1), level,
                             rules::ElementKind::Board, result.error);
    if (!board) return result;
    auto tray = findElement(rules::trayFilePath(difficulty, sceneIndex + 1), level, rules::ElementKind::Tray,
                            result.error);
    if (!tray) return result;
    result.level = LoadedLevel{std::move(*board), std::move(*tray)};
    return result;
}
