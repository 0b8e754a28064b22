/*
 * Converts text between UTF-8 and UTF-32 and splits it into lines that fit a width. breakLines
 * cuts the text at newlines and, when a width is set, hands each non-empty paragraph to
 * breakParagraph. That one grows a line character by character, asks the caller's `measure` for
 * its width, and remembers the last place where the line may end. The functions keep no state
 * between calls.
 */
#include "engine/render/TextLayout.h"

namespace qv {

std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        // A lead byte from 0x80 to 0xBF or above 0xF7 gets length 0 and is malformed.
        int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = len > 0 && i + size_t(len) <= s.size();
        // Each following byte must start with the bits 10 and adds six bits: E4 B8 AD gives 0x4,
        // then 0x138, then 0x4E2D.
        for (int k = 1; ok && k < len; ++k) {
            auto c = static_cast<unsigned char>(s[i + size_t(k)]);
            if ((c >> 6) != 0x2) ok = false;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are malformed too.
        if (ok && ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
                   (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF))
            ok = false;
        // Only one byte is skipped, so decoding picks up again at the next valid character: E4 B8
        // followed by "A" gives two U+FFFD and then "A".
        if (!ok) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(len);
    }
    return out;
}

std::string encodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text) {
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = U'\uFFFD';
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xC0 | (cp >> 6));
            out += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += char(0xE0 | (cp >> 12));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xF0 | (cp >> 18));
            out += char(0x80 | ((cp >> 12) & 0x3F));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

namespace {

bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\u3000';
}

// Ideographs, kana and hangul and their punctuation: a line may break before any of them.
bool breaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

std::u32string_view trimRight(std::u32string_view s) {
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// With one unit per character and a width of 5, "ab cde fg" overflows at the "e"; the last break
// lies after the first space, so the lines are "ab", "cde" and "fg". The caller passes a non-empty
// paragraph and a positive width.
void breakParagraph(std::u32string_view para, float maxWidth,
                    const std::function<float(std::u32string_view)>& measure,
                    std::vector<std::u32string>& out) {
    size_t start = 0;
    while (start < para.size()) {
        // Longest prefix of para[start..] that fits, ending at a break opportunity.
        size_t lastBreak = std::u32string_view::npos;  // end of the text before a break
        size_t i = start;
        size_t fitEnd = start;  // end of the longest run that fits
        for (; i < para.size(); ++i) {
            // Trailing spaces are left out of the width, so a space at the edge never makes a line
            // too wide.
            std::u32string_view run = trimRight(para.substr(start, i + 1 - start));
            if (!run.empty() && measure(run) > maxWidth) break;
            fitEnd = i + 1;
            char32_t c = para[i];
            char32_t next = i + 1 < para.size() ? para[i + 1] : U'\0';
            // Looking at the next character as well allows a break between a Latin word and an
            // ideograph that follows it.
            if (isSpace(c) || breaksAnywhere(c) || breaksAnywhere(next)) lastBreak = i + 1;
        }
        size_t end;
        if (i == para.size()) {
            end = para.size();
        } else if (lastBreak != std::u32string_view::npos && lastBreak > start) {
            end = lastBreak;
        } else {
            // Taking at least one character, even one wider than the line, keeps the loop moving;
            // otherwise it would never end.
            end = fitEnd > start ? fitEnd : start + 1;  // a word wider than the line: cut it
        }
        out.emplace_back(trimRight(para.substr(start, end - start)));
        start = end;
        while (start < para.size() && isSpace(para[start])) ++start;
    }
}

}  // namespace

std::vector<std::u32string> breakLines(const std::u32string& text, float maxWidth,
                                       const std::function<float(std::u32string_view)>& measure) {
    std::vector<std::u32string> lines;
    std::u32string_view rest(text);
    for (;;) {
        size_t nl = rest.find(U'\n');
        std::u32string_view para = rest.substr(0, nl);
        if (!para.empty() && para.back() == U'\r') para.remove_suffix(1);
        // breakParagraph yields nothing for an empty paragraph, so empty lines are added here: two
        // newlines between "a" and "b" give three lines, and empty text gives one.
        if (maxWidth <= 0 || para.empty()) {
            lines.emplace_back(para);
        } else {
            breakParagraph(para, maxWidth, measure, lines);
        }
        if (nl == std::u32string_view::npos) break;
        rest.remove_prefix(nl + 1);
    }
    return lines;
}

}  // namespace qv
