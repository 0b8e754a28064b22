// The files the game cannot be played without, checked once at start-up: the atlas of the
// board's cells and pieces and the layouts of the screens on the road to a level. Without
// one of them the game would show an empty board that can never be won, or a screen with
// no button, so start-up stops instead with one line naming the file and status 1 (as a
// first level that cannot be loaded does). Any other missing picture only draws nothing.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qv {
class FileUtils;
}

class RequiredFiles {
public:
    // The paths, as the game asks for them (through the search paths).
    static const std::vector<std::string>& list();
    // The first listed file that cannot be found or is empty, or nothing.
    static std::optional<std::string> firstMissing(const qv::FileUtils& files);
};
