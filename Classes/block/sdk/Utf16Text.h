// Text conversion between the game's UTF-8 strings and Java's UTF-16 strings.
// Java's own "UTF-8" entry points (NewStringUTF, GetStringUTFChars) speak modified UTF-8,
// which spells characters outside the BMP (emoji) as two 3-byte surrogates and a NUL as
// two bytes, so the bridge converts through UTF-16 with these functions instead.
// Malformed input never fails: each bad sequence becomes U+FFFD.
#pragma once

#include <string>
#include <string_view>

class Utf16Text {
public:
    // UTF-8 to UTF-16. Overlong forms, surrogates encoded in UTF-8, values above U+10FFFF
    // and truncated sequences each give one U+FFFD.
    static std::u16string fromUtf8(std::string_view utf8);
    // UTF-16 to UTF-8. A surrogate without its partner gives U+FFFD.
    static std::string toUtf8(std::u16string_view utf16);
};
