// Texts cross to Java as UTF-16: what goes in as UTF-8 comes back unchanged, characters
// outside the BMP become surrogate pairs (not modified UTF-8), and broken input becomes
// U+FFFD instead of failing.
#include <gtest/gtest.h>

#include "Classes/block/sdk/Utf16Text.h"

namespace {

TEST(Utf16Text, ValidTextRoundTripsWithTheRightCodeUnits) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    const Case cases[] = {
        {"", u""},
        {"guanqiandadian 1-2-3", u"guanqiandadian 1-2-3"},
        {"Gr\xC3\xBC\xC3\x9F"
         "e",
         u"Gr\u00FC\u00DFe"},
        {"\xE6\xBC\xA2\xE5\xAD\x97", u"\u6F22\u5B57"},
        {"\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
        {"\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},  // U+10FFFF, the last one
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf16Text::fromUtf8(c.utf8), c.utf16) << c.utf8;
        EXPECT_EQ(Utf16Text::toUtf8(c.utf16), c.utf8) << c.utf8;
    }
}

TEST(Utf16Text, BrokenUtf8BecomesReplacementCharacters) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    const Case cases[] = {
        {"\xFF", u"\uFFFD"},
        {"a\x80"
         "b",
         u"a\uFFFD"
         "b"},                            // continuation without lead
        {"\xC0\xAF", u"\uFFFD\uFFFD"},    // overlong lead bytes are never valid
        {"\xE0\x80\xAF", u"\uFFFD"},      // overlong 3-byte form
        {"\xED\xA0\x80", u"\uFFFD"},      // a surrogate spelled in UTF-8 (modified UTF-8)
        {"\xF4\x90\x80\x80", u"\uFFFD"},  // above U+10FFFF
        {"\xE6\xBC", u"\uFFFD"},          // truncated at the end
        {"\xE6\xBC"
         "x",
         u"\uFFFD"
         "x"},  // truncated before an ASCII byte
    };
    for (const Case& c : cases) EXPECT_EQ(Utf16Text::fromUtf8(c.utf8), c.utf16);
}

TEST(Utf16Text, LoneSurrogatesFromJavaBecomeReplacementCharacters) {
    EXPECT_EQ(Utf16Text::toUtf8(u"\xD83D"), "\xEF\xBF\xBD");
    EXPECT_EQ(Utf16Text::toUtf8(u"\xDE00x"), "\xEF\xBF\xBDx");
    EXPECT_EQ(Utf16Text::toUtf8(u"\xD83D\xD83D\xDE00"), "\xEF\xBF\xBD\xF0\x9F\x98\x80");
}

}  // namespace
