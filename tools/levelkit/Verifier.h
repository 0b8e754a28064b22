// levelkit verify: checks level files against the level format, the consistency of each
// board with its tray, solvability, the screen layout at 800 x 1280 and the level numbers
// of each file. Each fault is one line naming the file, the line, the level and the fault.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace levelkit {

struct VerifyResult {
    std::vector<std::string> faults;
    int levels = 0;  // levels examined
    [[nodiscard]] bool ok() const { return faults.empty(); }
};

// One scene: its board file and its tray file.
[[nodiscard]] VerifyResult verifyScene(const std::string& boardPath, const std::string& trayPath);

// Every scene of every mode under `xmlDir` (xmlDir/<Mode>/level<N>.xml and _all.xml), plus
// a check that no two levels are alike. `progress` (may be null) is called after each scene.
[[nodiscard]] VerifyResult verifyDirectory(
    const std::string& xmlDir, const std::function<void(int done, int total)>& progress = nullptr);

}  // namespace levelkit
