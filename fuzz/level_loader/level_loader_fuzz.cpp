// Fuzzes loadLevel, the game's entry to a level: the input's two texts are written as the
// board and tray files of Easy scene 1 in a resource folder of their own, and every level
// the board file names is loaded through the file search paths. The loader must agree with
// the level rules read directly (a level loads exactly when both files parse, both name it
// and neither element has a format fault), give what it found, and otherwise say which
// file and level failed.
//
// Input: the board file's text, the line "=== tray ===", the tray file's text (no line: no
// tray file).
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/block/puzzle/LevelLoader.h"
#include "Classes/block/puzzle/rules/LevelFile.h"
#include "Classes/block/puzzle/rules/LevelFormat.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "fuzz/support/FuzzSupport.h"

namespace fs = std::filesystem;

namespace {

// Each load reads and parses both files again, so only the first few levels are loaded.
constexpr size_t kMaxLevelsPerInput = 8;
fs::path gRoot;

void removeRoot() {
    std::error_code ec;
    fs::remove_all(gRoot, ec);
}

void writeOrRemove(const std::string& name, const std::optional<std::string_view>& text) {
    const fs::path path = gRoot / name;
    if (!text) {
        std::error_code ec;
        fs::remove(path, ec);
        return;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text->data(), static_cast<std::streamsize>(text->size()));
}

// The level as the rules see it, or null when it cannot load.
bool expectLoads(const rules::LevelFileResult& board, const rules::LevelFileResult& tray, int level) {
    if (!board.ok() || !tray.ok()) return false;
    const rules::LevelElement* b = board.file->find(level);
    const rules::LevelElement* t = tray.file->find(level);
    return b && t && rules::loadFaults(*b, rules::ElementKind::Board).empty() &&
           rules::loadFaults(*t, rules::ElementKind::Tray).empty();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char tmpl[] = "/tmp/qv_fuzz_level_loader_XXXXXX";
    const char* dir = mkdtemp(tmpl);
    if (!dir) std::abort();
    gRoot = dir;
    std::atexit(removeRoot);
    fs::create_directories(gRoot / "xml/Easy");
    qv::FileUtils::getInstance().setResourceRoot(gRoot.string());
    qv::setLogToStderr(std::getenv("QV_FUZZ_LOG") != nullptr);  // QV_FUZZ_LOG=1 shows the log
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const qv::fuzz::LevelPair pair = qv::fuzz::splitLevelPair(qv::fuzz::asText(data, size));
    const std::string boardPath = rules::boardFilePath(0, 1);
    const std::string trayPath = rules::trayFilePath(0, 1);
    writeOrRemove(boardPath, pair.board);
    writeOrRemove(trayPath, pair.tray);
    qv::FileUtils::getInstance().purgeCachedEntries();

    const rules::LevelFileResult board = rules::parseLevelFile(pair.board, boardPath);
    const rules::LevelFileResult tray =
        pair.tray ? rules::parseLevelFile(*pair.tray, trayPath) : rules::LevelFileResult{};

    std::vector<int> levels{0, rules::kLevelsPerScene + 1};
    if (board.ok()) {
        for (const rules::LevelElement& e : board.file->elements) {
            if (levels.size() >= kMaxLevelsPerInput) break;
            if (e.levelText && std::find(levels.begin(), levels.end(), e.level()) == levels.end())
                levels.push_back(e.level());
        }
    }
    for (int level : levels) {
        const LevelLoadResult r = loadLevel(0, 0, level);
        QV_FUZZ_CHECK(r.level.has_value() == expectLoads(board, tray, level));
        if (r.level) {
            QV_FUZZ_CHECK(r.error.empty());
            QV_FUZZ_CHECK(r.level->board.rows == board.file->find(level)->rows);
            QV_FUZZ_CHECK(r.level->tray.rows == tray.file->find(level)->rows);
            QV_FUZZ_CHECK(r.level->board.colorText == board.file->find(level)->colorText);
        } else {
            // One line naming the file and the level.
            QV_FUZZ_CHECK(r.error.find("xml/Easy/level1") != std::string::npos);
            QV_FUZZ_CHECK(r.error.find("level " + std::to_string(level)) != std::string::npos);
        }
    }
    // Modes and scenes outside the game never reach a file.
    for (auto [mode, scene] : {std::pair{-1, 0}, std::pair{4, 0}, std::pair{0, -1}, std::pair{0, 5}}) {
        const LevelLoadResult r = loadLevel(mode, scene, 1);
        QV_FUZZ_CHECK(!r.level && !r.error.empty());
    }
    return 0;
}
