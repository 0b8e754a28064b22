#include "Classes/block/frame/RequiredFiles.h"

#include <filesystem>
#include <system_error>

#include "engine/platform/FileUtils.h"

const std::vector<std::string>& RequiredFiles::list() {
    static const std::vector<std::string> files = {
        // Every cell and piece of the board (BlockCell, MoveBox, the hint).
        "GameHex.plist",
        "GameHex.png",
        // The frame of both full screens, the home screen, mode, scene and level selection,
        // the game screen and the victory screen.
        "CSBs/KuangJia.csb",
        "CSBs/MainScene.csb",
        "CSBs/01ShouYe.csb",
        "CSBs/02ShouYe.csb",
        "CSBs/guanqiaanniu.csb",
        "CSBs/gameScene.csb",
        "CSBs/15shengli.csb",
    };
    return files;
}

std::optional<std::string> RequiredFiles::firstMissing(const qv::FileUtils& files) {
    for (const std::string& name : list()) {
        std::optional<std::string> path = files.fullPathForFilename(name);
        std::error_code ec;
        if (!path || std::filesystem::file_size(*path, ec) == 0 || ec) return name;
    }
    return std::nullopt;
}
