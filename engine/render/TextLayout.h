// Text helpers shared by the two label kinds: UTF-8 decoding and greedy line breaking.
// Plain functions over plain data, so they are tested without fonts.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// Code points of UTF-8 text; a malformed byte becomes U+FFFD (it is never dropped silently,
// so a broken text shows where it is broken).
[[nodiscard]] std::u32string decodeUtf8(std::string_view text);
[[nodiscard]] std::string encodeUtf8(std::u32string_view text);

// Breaks text into lines. '\n' always breaks. With maxWidth > 0 a line is broken at the
// last space that keeps it within maxWidth; a word wider than a line is broken between
// characters, and CJK ideographs may break anywhere. Spaces at a break are dropped.
// `measure` gives the width of a run of text.
[[nodiscard]] std::vector<std::u32string> breakLines(
    const std::u32string& text, float maxWidth, const std::function<float(std::u32string_view)>& measure);

}  // namespace qv
