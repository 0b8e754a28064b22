/*
 * Turns the text of a bitmap font into checked data, then loads its page textures and caches the
 * finished font. Parsing goes line by line: splitLine cuts a line into a tag and pairs, LineReader
 * finds and range-checks the numbers, and the first error ends the parse. Checks that span several
 * lines wait until the whole text is read. BMFont::get then adds the check that needs real texture
 * sizes, and a font enters the cache only after passing everything.
 */
#include "engine/render/BMFont.h"

#include <charconv>
#include <map>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"

namespace qv {

namespace {

constexpr int kMaxPages = 64;
constexpr int kMaxCoordinate = 1 << 16;

// Both views point into the text being parsed, so a Pair must not outlive it; whatever is kept is
// copied into a std::string.
struct Pair {
    std::string_view key, value;
    bool quoted = false;
};

// Splits `tag key=value key="quoted value" ...`; false when a quote is left open.
bool splitLine(std::string_view line, std::string_view& tag, std::vector<Pair>& pairs) {
    size_t i = 0;
    auto skipSpace = [&] {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    };
    skipSpace();
    size_t t0 = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    // A blank line gives an empty tag and no pairs, which parseBMFont passes over.
    tag = line.substr(t0, i - t0);
    pairs.clear();
    for (;;) {
        skipSpace();
        if (i >= line.size()) return true;
        size_t k0 = i;
        while (i < line.size() && line[i] != '=' && line[i] != ' ' && line[i] != '\t') ++i;
        Pair p;
        p.key = line.substr(k0, i - k0);
        // A word with no '=' directly after it is kept with an empty value. integer() refuses such
        // a value if the key is one it reads, so "x =5" is an error for x and not a silent 0.
        if (i < line.size() && line[i] == '=') {
            ++i;
            if (i < line.size() && line[i] == '"') {
                // Spaces and '=' inside quotes belong to the value, so the scan jumps to the next
                // quote. There are no escapes: face="My Font" size=12 gives My Font and 12.
                size_t close = line.find('"', i + 1);
                if (close == std::string_view::npos) return false;
                p.value = line.substr(i + 1, close - i - 1);
                p.quoted = true;
                i = close + 1;
            } else {
                size_t v0 = i;
                while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
                p.value = line.substr(v0, i - v0);
            }
        }
        pairs.push_back(p);
    }
}

struct LineReader {
    int lineNo = 0;
    std::string_view tag;
    std::vector<Pair> pairs;
    std::string error;

    const Pair* find(std::string_view key) const {
        // When a key is repeated on a line, the first one wins.
        for (const Pair& p : pairs)
            if (p.key == key) return &p;
        return nullptr;
    }
    bool fail(const std::string& what) {
        // Only the first message is kept. A non-empty error is also how parseBMFont learns, after
        // its loop, that a line was refused. The constant false result lets a check report and
        // return in one statement.
        if (error.empty()) error = "line " + std::to_string(lineNo) + ": " + std::string(tag) + ": " + what;
        return false;
    }
    // Reads an integer key; `required` makes absence an error, else `out` keeps its value.
    bool integer(std::string_view key, int& out, bool required) {
        const Pair* p = find(key);
        if (!p) return required ? fail("has no \"" + std::string(key) + "\"") : true;
        std::string_view v = p->value;
        // std::from_chars accepts a leading minus but not a plus, so the plus in "+5" is dropped
        // here.
        if (!v.empty() && v.front() == '+') v.remove_prefix(1);
        long long n = 0;
        auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
        // The number must use up the whole value: "12px" stops at the p and is refused, as are an
        // empty value and one too large for long long.
        if (v.empty() || ec != std::errc() || end != v.data() + v.size())
            return fail("\"" + std::string(key) + "=" + std::string(p->value) + "\" is not a whole number");
        // One range serves coordinates and code points alike, from -65536 to the last Unicode code
        // point. Two such numbers add up well within an int, which BMFont::get relies on when it
        // computes x + width.
        if (n < -kMaxCoordinate || n > 0x10FFFF)
            return fail("\"" + std::string(key) + "=" + std::string(p->value) + "\" is out of range");
        out = int(n);
        return true;
    }
};

}  // namespace

Result<BMFontData> parseBMFont(std::string_view text) {
    BMFontData font;
    LineReader r;
    bool sawCommon = false;
    int declaredPages = -1;
    // Ordered by id, so page lines may come in any order and the last entry holds the highest id.
    std::map<int, std::string> pages;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        std::string_view line =
            text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        // One past the end marks the text as finished, since pos == size() is still a valid, empty
        // last line. For "a\nb" pos goes 0, 2, 4 and the loop stops at 4 > 3.
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++r.lineNo;
        if (!splitLine(line, r.tag, r.pairs)) {
            r.fail("a quoted value is not closed");
            break;
        }
        if (r.tag == "info") {
            if (const Pair* p = r.find("face")) font.face = std::string(p->value);
            if (!r.integer("size", font.size, false)) break;
        } else if (r.tag == "common") {
            sawCommon = true;
            if (!r.integer("lineHeight", font.lineHeight, true) || !r.integer("base", font.base, false) ||
                !r.integer("scaleW", font.scaleW, false) || !r.integer("scaleH", font.scaleH, false) ||
                !r.integer("pages", declaredPages, false))
                break;
            if (font.lineHeight <= 0) {
                r.fail("lineHeight must be above 0");
                break;
            }
            // The declared number is only checked against the limit; the count used below comes
            // from the page lines themselves.
            if (declaredPages > kMaxPages) {
                r.fail("more than " + std::to_string(kMaxPages) + " pages");
                break;
            }
        } else if (r.tag == "page") {
            int id = -1;
            if (!r.integer("id", id, true)) break;
            const Pair* file = r.find("file");
            if (!file || file->value.empty()) {
                r.fail("has no \"file\"");
                break;
            }
            if (id < 0 || id >= kMaxPages) {
                r.fail("id " + std::to_string(id) + " is out of range");
                break;
            }
            // A repeated id replaces the earlier file name; repeated chars and kerning pairs are
            // overwritten in the same way.
            pages[id] = std::string(file->value);
        } else if (r.tag == "char") {
            int id = -1;
            BMGlyph g;
            if (!r.integer("id", id, true) || !r.integer("x", g.x, false) || !r.integer("y", g.y, false) ||
                !r.integer("width", g.width, false) || !r.integer("height", g.height, false) ||
                !r.integer("xoffset", g.xoffset, false) || !r.integer("yoffset", g.yoffset, false) ||
                !r.integer("xadvance", g.xadvance, false) || !r.integer("page", g.page, false))
                break;
            if (id < 0) {
                r.fail("id " + std::to_string(id) + " is not a code point");
                break;
            }
            if (g.x < 0 || g.y < 0 || g.width < 0 || g.height < 0) {
                r.fail("char " + std::to_string(id) + " has a negative position or size");
                break;
            }
            // The glyph's page is not checked yet, because its page line may still follow.
            font.glyphs[char32_t(id)] = g;
        } else if (r.tag == "kerning") {
            int first = 0, second = 0, amount = 0;
            if (!r.integer("first", first, true) || !r.integer("second", second, true) ||
                !r.integer("amount", amount, true))
                break;
            if (first < 0 || second < 0) {
                r.fail("a code point is negative");
                break;
            }
            // Must build the same key as BMFontData::kerning: first in the upper 32 bits, second
            // in the lower. The pair 65, 86 is stored under (65 << 32) | 86.
            font.kernings[(uint64_t(first) << 32) | uint32_t(second)] = amount;
        }
        // info, chars, kernings counts and any other line: nothing needed.
    }
    // Comes before the missing-line checks: a parse that stopped early may not have reached the
    // common or page lines, and the real cause should be reported.
    if (!r.error.empty()) return Result<BMFontData>::failure(r.error);
    if (!sawCommon) return Result<BMFontData>::failure("no \"common\" line (is this a text-format .fnt?)");
    if (pages.empty()) return Result<BMFontData>::failure("no \"page\" line");
    // Ids must run from 0 without gaps, as font.pages is indexed by id. Ids 0 and 2 give a count
    // of 3, and the loop then fails on page 1.
    int count = pages.rbegin()->first + 1;
    for (int i = 0; i < count; ++i) {
        auto it = pages.find(i);
        if (it == pages.end())
            return Result<BMFontData>::failure("page " + std::to_string(i) + " is missing");
        font.pages.push_back(it->second);
    }
    for (const auto& [id, g] : font.glyphs) {
        if (g.page < 0 || g.page >= count)
            return Result<BMFontData>::failure("char " + std::to_string(uint32_t(id)) + " is on page " +
                                               std::to_string(g.page) + ", which does not exist");
    }
    return font;
}

namespace {
std::unordered_map<std::string, RefPtr<BMFont>>& fontCache() {
    static std::unordered_map<std::string, RefPtr<BMFont>> cache;
    return cache;
}
}  // namespace

BMFont* BMFont::get(const std::string& fntFile) {
    FileUtils& files = FileUtils::getInstance();
    // The resolved path is the cache key, so different names that lead to one file share one font.
    // Failures are not cached: each later call tries again and logs again.
    auto resolved = files.fullPathForFilename(fntFile);
    if (!resolved) {
        logError("BMFont: font '" + fntFile + "' not found in the search paths");
        return nullptr;
    }
    auto& cache = fontCache();
    if (auto it = cache.find(*resolved); it != cache.end()) return it->second.get();
    auto text = files.getStringFromFile(*resolved);
    if (!text) {
        logError("BMFont: cannot read '" + *resolved + "'");
        return nullptr;
    }
    Result<BMFontData> parsed = parseBMFont(*text);
    if (!parsed) {
        logError("BMFont: font '" + fntFile + "' is refused: " + parsed.error());
        return nullptr;
    }
    auto* font = new BMFont();
    // From here the RefPtr owns the font, so the early returns below release it together with the
    // pages gathered so far.
    RefPtr<BMFont> keep = RefPtr<BMFont>::adopt(font);
    font->path_ = *resolved;
    font->data_ = std::move(parsed).value();
    // Keeps the trailing slash: "fonts/a.fnt" gives "fonts/". Without a slash, npos + 1 wraps to 0
    // and dir is empty.
    std::string dir = resolved->substr(0, resolved->find_last_of('/') + 1);
    for (size_t i = 0; i < font->data_.pages.size(); ++i) {
        const std::string& page = font->data_.pages[i];
        // front() needs a non-empty name, which the parser guarantees by refusing an empty file
        // value.
        Texture2D* t = TextureCache::getInstance().addImage(page.front() == '/' ? page : dir + page);
        if (!t) {
            logError("BMFont: font '" + fntFile + "' is refused: its page '" + page + "' cannot be loaded");
            return nullptr;
        }
        for (const auto& [id, g] : font->data_.glyphs) {
            // A glyph may end exactly on the edge: on a page 256 wide, x 250 with width 6 passes
            // and width 7 is refused. The texture's real size counts here, not the declared scaleW
            // and scaleH.
            if (g.page == int(i) &&
                (g.x + g.width > t->getPixelsWide() || g.y + g.height > t->getPixelsHigh())) {
                logError("BMFont: font '" + fntFile + "' is refused: char " + std::to_string(uint32_t(id)) +
                         " reaches outside its page '" + page + "'");
                return nullptr;
            }
        }
        font->pages_.emplace_back(t);
    }
    // The cache's reference keeps the font alive once keep is gone. Callers get a plain pointer,
    // which purgeCache can leave dangling unless they hold a reference of their own.
    cache[*resolved] = keep;
    return font;
}

void BMFont::purgeCache() {
    fontCache().clear();
}

Texture2D* BMFont::page(int id) const {
    return id >= 0 && size_t(id) < pages_.size() ? pages_[size_t(id)].get() : nullptr;
}

std::vector<char32_t> BMFont::newlyMissing(const std::u32string& text) {
    std::vector<char32_t> missing;
    for (char32_t c : text) {
        if (c == U'\n' || c == U'\r' || data_.glyphs.count(c)) continue;
        // insert() reports true only the first time a code point is added, so repeats within the
        // text and in later calls are dropped. The set belongs to the font, hence everything that
        // uses this font shares it.
        if (reported_.insert(c).second) missing.push_back(c);
    }
    return missing;
}

}  // namespace qv
