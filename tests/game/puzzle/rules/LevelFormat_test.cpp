/*
 * Checks the two validators of level data. formatFaults looks at one element alone, under the
 * limits of its kind, while consistencyFaults compares a board with its tray piece by piece. Both
 * return a list of messages that is empty when nothing is wrong, so the tests join the list and
 * search it for the expected text.
 */
#include "Classes/block/puzzle/rules/LevelFormat.h"

#include <gtest/gtest.h>

namespace rules {
namespace {

// A null `level` or `color` leaves that attribute absent, which is a different fault from one with
// a bad value.
LevelElement element(const char* level, const char* color, std::vector<std::string> rows) {
    LevelElement e;
    if (level) e.levelText = level;
    if (color) e.colorText = color;
    e.rows = std::move(rows);
    return e;
}

std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += x + "\n";
    return s;
}

TEST(LevelFormat, WellFormedElementsHaveNoFaults) {
    EXPECT_TRUE(formatFaults(element("1", "4", {"abbc", "addc", "anda"}), ElementKind::Board).empty());
    // Level 50 is the highest number accepted; 51 is refused in the next test.
    EXPECT_TRUE(formatFaults(element("50", "2", {"abbaaaaaaaaaaaaaaac"}), ElementKind::Tray).empty());
}

TEST(LevelFormat, EachFaultIsNamed) {
    const struct {
        LevelElement e;
        ElementKind kind;
        const char* expect;
    } cases[] = {
        {element(nullptr, "1", {"ab"}), ElementKind::Board, "no \"level\" attribute"},
        {element("x7", "1", {"ab"}), ElementKind::Board,
         "\"level\" attribute \"x7\" is not a decimal number"},
        {element("51", "1", {"ab"}), ElementKind::Board, "\"level\" attribute \"51\" is outside 1 to 50"},
        {element("1", nullptr, {"ab"}), ElementKind::Board, "no \"color\" attribute (it should be 1)"},
        {element("1", "2", {"ab"}), ElementKind::Board,
         "\"color\" attribute is 2 but the rows use 1 different letters"},
        {element("1", "1", {"abbbbbbbbbb"}), ElementKind::Board, "row 0 has 11 letters (at most 9)"},
        {element("1", "1", {"a", "a", "a", "a", "a", "a", "a", "b"}), ElementKind::Board, "has 8 rows"},
        {element("1", "1", {"aBa"}), ElementKind::Board, "row 0 column 1: letter 'B' is not one of a to n"},
        {element("1", "1", {"ana"}), ElementKind::Tray, "row 0 column 1: letter 'n' is not one of a to m"},
        {element("1", "0", {"aaa"}), ElementKind::Tray, "has no cells"},
        {element("1", "1", {std::string(51, 'b')}), ElementKind::Tray, "row 0 has 51 letters (at most 19)"},
    };
    // One element may break several rules at once, so a case passes when its message is anywhere
    // among the faults.
    for (const auto& c : cases) {
        const std::string faults = joined(formatFaults(c.e, c.kind));
        EXPECT_NE(faults.find(c.expect), std::string::npos)
            << "expected: " << c.expect << "\ngot: " << faults;
    }
    // Each row has 18 letters 'b' after the 'a', so three rows make 54 cells, over the limit of
    // 50, while each row still keeps within 19 letters.
    std::vector<std::string> many(3, "abbbbbbbbbbbbbbbbbb");
    const std::string big = joined(formatFaults(element("1", "1", many), ElementKind::Tray));
    EXPECT_NE(big.find("piece 1 (letter 'b') has 54 cells (at most 50)"), std::string::npos) << big;
}

TEST(LevelFormat, ConsistencyOfBoardAndTray) {
    // The 'n' cell at row 2, column 1 belongs to no piece, so its absence from the tray is no
    // fault.
    const LevelElement board = element("1", "3", {"abbc", "addc", "anda"});
    // The same shapes elsewhere in the tray, moved by odd and even column shifts.
    const LevelElement moved = element("1", "3", {"abbaaaaac", "aaaadaaac", "aaaaadaaa", "aaaaadaaa"});
    // Piece 'd' lies at (1,1), (1,2), (2,2) on the board and at (1,4), (2,5), (3,5) in the tray.
    // The shift is three columns, and the two cells that land in an odd column drop one row,
    // because even columns sit lower. The shape is therefore the same although the row numbers
    // differ.
    EXPECT_EQ(joined(consistencyFaults(board, moved)), "");

    const struct {
        LevelElement tray;
        const char* expect;
    } cases[] = {
        {element("1", "3", {"abbac", "aaaac", "addd"}), "piece 3 (letter 'd') does not fit its board area"},
        {element("1", "3", {"abbac", "aaaac", "adda"}),
         "piece 3 (letter 'd') has 2 cells in the tray but 3 on the board"},
        {element("1", "2", {"abbac", "aaaac"}),
         "piece 3 (letter 'd') has a board area but no piece in the tray"},
        {element("1", "4", {"abbac", "aaaac", "addae", "aaada"}),
         "piece 4 (letter 'e') is in the tray but has no board area"},
    };
    for (const auto& c : cases) {
        const std::string faults = joined(consistencyFaults(board, c.tray));
        EXPECT_NE(faults.find(c.expect), std::string::npos)
            << "expected: " << c.expect << "\ngot: " << faults;
    }
}

}  // namespace
}  // namespace rules
