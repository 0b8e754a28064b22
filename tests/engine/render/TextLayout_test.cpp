/*
 * Checks UTF-8 decoding and line breaking on plain strings, with a fixed character width in place
 * of a font, so no fixture or display is needed.
 */
#include "engine/render/TextLayout.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(TextLayoutTest, DecodesUtf8AndMarksMalformedBytes) {
    struct Case {
        std::string in;
        std::u32string out;
    } cases[] = {
        {"Ab", U"Ab"},
        {"\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},
        {"\xE5\x85\xB3\xE5\x8D\xA1", U"\u5173\u5361"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"a\xFFz", U"a\uFFFDz"},                  // stray byte
        {"\xC3", U"\uFFFD"},                      // cut short
        {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // surrogate
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decodeUtf8(c.in), c.out) << c.in;
        // Only well-formed input can make the round trip: the replacement character encodes to
        // three bytes of its own and not to the bad byte it stands for.
        if (c.out.find(U'\uFFFD') == std::u32string::npos) {
            EXPECT_EQ(encodeUtf8(c.out), c.in);
        }
    }
}

// Every character is 10 wide.
float tenEach(std::u32string_view s) {
    // Makes widths easy to work out: a limit of 60 holds six characters.
    return float(s.size()) * 10;
}

TEST(TextLayoutTest, BreaksAtSpacesWithinTheWidth) {
    struct Case {
        std::u32string text;
        float width;
        std::vector<std::u32string> lines;
    } cases[] = {
        {U"tap a piece", 0, {U"tap a piece"}},
        {U"tap a piece", 60, {U"tap a", U"piece"}},
        {U"tap a piece", 110, {U"tap a piece"}},
        {U"one\ntwo", 0, {U"one", U"two"}},
        {U"one\n\ntwo", 100, {U"one", U"", U"two"}},
        {U"abcdefgh", 30, {U"abc", U"def", U"gh"}},  // a word longer than a line is cut
        {U"go   far", 30, {U"go", U"far"}},          // spaces at the break are dropped
        {U"\u5173\u5361\u5b8c\u6210", 20, {U"\u5173\u5361", U"\u5b8c\u6210"}},  // ideographs break anywhere
        {U"", 50, {U""}},
    };
    // Width 0 means no limit. The 11 characters of "tap a piece" measure 110, so a limit of
    // exactly 110 still fits them on one line, while 60 breaks after "tap a".
    for (const auto& c : cases)
        EXPECT_EQ(breakLines(c.text, c.width, tenEach), c.lines) << encodeUtf8(c.text);
}

}  // namespace
}  // namespace qv
