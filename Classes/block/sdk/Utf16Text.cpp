/*
 * Converts text in both directions by decoding one code point at a time and encoding it again in
 * the other form. Each decoder replaces malformed input before it reaches the append helpers,
 * which therefore check nothing themselves. Every pass of the loops consumes input, so broken text
 * cannot stall them.
 */
#include "Classes/block/sdk/Utf16Text.h"

#include <cstdint>

namespace {
constexpr char32_t kReplacement = 0xFFFD;

// Above the BMP the 20 bits left after the subtraction are split in two halves: U+1F600 gives
// 0xF600, hence D83D and DE00.
void appendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

// The lead byte tells the length and each later byte carries six bits: U+20AC becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}
}  // namespace

std::u16string Utf16Text::fromUtf8(std::string_view in) {
    std::u16string out;
    // Enough for the whole result, since no UTF-16 unit comes from less than one byte.
    out.reserve(in.size());
    size_t i = 0;
    const size_t n = in.size();
    while (i < n) {
        const auto b0 = static_cast<uint8_t>(in[i]);
        if (b0 < 0x80) {
            out.push_back(b0);
            ++i;
            continue;
        }
        int len;
        char32_t cp;
        char32_t min;
        // C0 and C1 are left out because they could only start overlong forms of ASCII.
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            len = 2, cp = b0 & 0x1F, min = 0x80;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            len = 3, cp = b0 & 0x0F, min = 0x800;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            len = 4, cp = b0 & 0x07, min = 0x10000;
        } else {
            // A continuation byte without a lead, or a lead that can only start an
            // overlong or out-of-range form.
            out.push_back(static_cast<char16_t>(kReplacement));
            ++i;
            continue;
        }
        int k = 1;
        for (; k < len && i + k < n; ++k) {
            const auto b = static_cast<uint8_t>(in[i + k]);
            if ((b & 0xC0) != 0x80) break;
            cp = (cp << 6) | (b & 0x3F);
        }
        if (k < len) {
            // Truncated: replace what was read and resume at the byte that broke it.
            out.push_back(static_cast<char16_t>(kReplacement));
            // The breaking byte is not consumed, as it may start a valid character: E2 82 41 gives
            // one U+FFFD and then "A".
            i += k;
            continue;
        }
        i += len;
        // The lead byte alone cannot rule these out: E0 80 80 decodes to 0, below its minimum of
        // 0x800, and ED A0 80 to the surrogate D800.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
        appendUtf16(out, cp);
    }
    return out;
}

std::string Utf16Text::toUtf8(std::u16string_view in) {
    std::string out;
    // Just a starting size; one unit can need three bytes.
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        char32_t cp = in[i];
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
                // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600. The extra step of i then
                // skips the low half, which would otherwise be read as unpaired.
                cp = 0x10000 + ((cp - 0xD800) << 10) + (in[i + 1] - 0xDC00);
                ++i;
            } else {
                // The following unit is left for the next pass, so an ordinary character after a
                // lone high surrogate survives.
                cp = kReplacement;
            }
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            cp = kReplacement;
        }
        appendUtf8(out, cp);
    }
    return out;
}
