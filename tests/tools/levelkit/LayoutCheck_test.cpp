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
    // The largest board clears the tray and the top bar on every screen shape the game
    // supports: on a 3:4 tablet the play area is the reference screen, scaled down.
    for (float height : {1066.0f, 1200.0f, 1280.0f, 1422.0f})
        EXPECT_EQ(joined(boardClearanceFaults(full, {800, height})), "") << height;
    // A board pushed a row lower than the grid allows reaches into the tray background.
    std::vector<rules::LevelCell> tall = full;
    for (int c = 0; c < rules::kBoardColumns; ++c) tall.push_back({{7, c}, 1});
    const std::string low = joined(boardClearanceFaults(tall));
    EXPECT_NE(low.find("into the tray background"), std::string::npos) << low;
}

}  // namespace
}  // namespace levelkit
