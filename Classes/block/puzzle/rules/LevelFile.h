// Reading a level file (board "level%d.xml" or tray "level%d_all.xml") into plain data with
// tinyxml2. A file that cannot be read or parsed gives a readable error naming the file,
// never a crash; checking the elements against the format is LevelFormat's job.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Classes/block/puzzle/rules/LevelElement.h"

namespace rules {

struct LevelFile {
    std::string name;                    // path or name used in messages
    std::vector<LevelElement> elements;  // the root's child elements, in document order

    // The element whose "level" attribute (by atoi) equals `level`; the last one wins, as in
    // the game. Null when there is none.
    [[nodiscard]] const LevelElement* find(int level) const;
};

struct LevelFileResult {
    std::optional<LevelFile> file;
    std::string error;  // "<name>: <what went wrong>" when file is empty
    [[nodiscard]] bool ok() const { return file.has_value(); }
};

// Parses the text of a level file; `name` is used in the error message.
[[nodiscard]] LevelFileResult parseLevelFile(std::string_view text, const std::string& name);
// Reads and parses a file from disk.
[[nodiscard]] LevelFileResult readLevelFile(const std::string& path);

// The game's relative paths: "xml/<Mode>/level<scene>.xml" and ".._all.xml", scene from 1.
[[nodiscard]] const char* modeFolderName(int difficulty);  // "Easy", "Normal", "Hard", "VeryHard"
[[nodiscard]] std::string boardFilePath(int difficulty, int sceneNumber);
[[nodiscard]] std::string trayFilePath(int difficulty, int sceneNumber);

}  // namespace rules
