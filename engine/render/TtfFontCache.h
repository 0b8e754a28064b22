// Open TrueType fonts, one per (resolved file, pixel size), kept open for the life of the
// process; labels only point at them. Engine thread only (SDL2_ttf is not thread-safe).
#pragma once

#include <map>
#include <string>
#include <utility>

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;

namespace qv {

class TtfFontCache {
public:
    static TtfFontCache& getInstance();
    ~TtfFontCache();

    // The font file found through the search paths at `pixelSize`; null, with one log line
    // per missing file, when it cannot be opened.
    TTF_Font* get(const std::string& fontFile, int pixelSize);
    void purge();

private:
    TtfFontCache() = default;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::map<std::string, bool> reported_;
};

}  // namespace qv
