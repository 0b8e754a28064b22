#include "tools/levelkit/LayoutCheck.h"

#include <gtest/gtest.h>

namespace levelkit {
namespace {

using rules::TrayPiece;

std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += x + "\n";
    return s;
}

TEST(LayoutCheck, ATidyTrayPasses) {
    const std::vector<TrayPiece> tray{{1, {{2, 4}, {2, 5}}}, {2, {{2, 8}, {3, 8}}}, {3, {{6, 12}}}};
    EXPECT_EQ(joined(trayLayoutFaults(tray)), "");
}

TEST(LayoutCheck, TrayFaults) {
    const struct {
        const char* name;
        std::vector<TrayPiece> tray;
        const char* expect;
    } cases[] = {
        {"side by side",
         {{1, {{2, 4}}}, {2, {{2, 5}}}},
         "piece 1 (letter 'b') touches piece 2 (letter 'c') in the tray"},
        {"below the background",
         {{1, {{11, 4}}}},
         "piece 1 (letter 'b') lies outside the tray background at (row 11, column 4)"},
        // Apart on the grid, but the first piece's touch area covers the second's cell.
        {"touch area over another piece",
         {{1, {{2, 4}, {2, 8}}}, {2, {{2, 6}}}},
         "a touch on piece 2 (letter 'c') at (row 2, column 6) picks piece 1 (letter 'b')"},
    };
    for (const auto& c : cases) {
        const std::string faults = joined(trayLayoutFaults(c.tray));
        EXPECT_NE(faults.find(c.expect), std::string::npos) << c.name << "\ngot: " << faults;
    }
}

TEST(LayoutCheck, BoardClearance) {
    std::vector<rules::LevelCell> full;
    for (int r = 0; r < rules::kBoardRows; ++r) {
        for (int c = 0; c < rules::kBoardColumns; ++c) full.push_back({{r, c}, 1});
    }
    EXPECT_EQ(joined(boardClearanceFaults(full)), "");
    // On a 3:4 tablet shape the largest board reaches into the tray background.
    const std::string tablet = joined(boardClearanceFaults(full, {800, 1066}));
    EXPECT_NE(tablet.find("into the tray background"), std::string::npos) << tablet;
}

}  // namespace
}  // namespace levelkit
