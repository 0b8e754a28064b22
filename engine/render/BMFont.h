// Bitmap fonts in the AngelCode .fnt text format: the parsed description (plain data,
// parseBMFont) and a loaded font with its page textures (BMFont, cached by resolved path
// for the life of the process, so labels only point at it).
//
// Lines read: info (face, size), common (lineHeight, base, scaleW, scaleH, pages),
// page (id, file), chars, char (id, x, y, width, height, xoffset, yoffset, xadvance, page),
// kernings, kerning (first, second, amount). Other lines and keys are ignored. Page files
// are relative to the .fnt file's folder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/platform/Result.h"
#include "engine/scene/Texture2D.h"

namespace qv {

struct BMGlyph {
    int x = 0, y = 0, width = 0, height = 0;  // in the page, pixels from the top left
    int xoffset = 0, yoffset = 0;             // from the pen position and the line's top
    int xadvance = 0;
    int page = 0;
};

struct BMFontData {
    std::string face;
    int size = 0;
    int lineHeight = 0;
    int base = 0;
    int scaleW = 0, scaleH = 0;
    std::vector<std::string> pages;  // indexed by page id
    std::unordered_map<char32_t, BMGlyph> glyphs;
    std::unordered_map<uint64_t, int> kernings;  // (first << 32 | second) -> amount

    [[nodiscard]] int kerning(char32_t first, char32_t second) const {
        auto it = kernings.find((uint64_t(first) << 32) | second);
        return it == kernings.end() ? 0 : it->second;
    }
};

// Errors name the line: "line 4: char: \"x\" is not a whole number".
[[nodiscard]] Result<BMFontData> parseBMFont(std::string_view text);

class BMFont : public Ref {
public:
    // The font at `fntFile` (search paths apply), loaded once; null and one log line when
    // the file or a page is missing or out of format.
    static BMFont* get(const std::string& fntFile);
    // Forgets every loaded font (tests).
    static void purgeCache();

    [[nodiscard]] const BMFontData& data() const { return data_; }
    [[nodiscard]] Texture2D* page(int id) const;
    [[nodiscard]] const std::string& path() const { return path_; }
    // The code points of `text` this font has no glyph for and that were not reported
    // before; the label reports them once.
    [[nodiscard]] std::vector<char32_t> newlyMissing(const std::u32string& text);

private:
    BMFont() = default;
    std::string path_;
    BMFontData data_;
    std::vector<RefPtr<Texture2D>> pages_;
    std::unordered_set<char32_t> reported_;
};

}  // namespace qv
