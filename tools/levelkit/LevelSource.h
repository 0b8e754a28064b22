// Loading committed levels for the kit's commands: one level or one scene from a pair of
// files, refused with the first fault when the level is out of format or inconsistent.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/levelkit/Level.h"

namespace levelkit {

struct LoadedLevel {
    std::string name;  // "Easy 1" or the board file's path
    Level level;
};

[[nodiscard]] std::optional<LoadedLevel> loadLevel(const std::string& boardPath, const std::string& trayPath,
                                                   int number, std::string& error);
[[nodiscard]] std::optional<LoadedLevel> loadLevel(const std::string& xmlDir, int mode, int scene, int number,
                                                   std::string& error);
// The 50 levels of a scene in level order.
[[nodiscard]] std::optional<std::vector<Level>> loadScene(const std::string& xmlDir, int mode, int scene,
                                                          std::string& error);

}  // namespace levelkit
