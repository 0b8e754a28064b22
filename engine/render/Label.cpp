/*
 * Turns a string into something drawable: one texture painted on the CPU for a TTF font, or one
 * textured quad per visible character for a bitmap font. A setter that changes the layout stores
 * its value and calls refresh(), which throws away the previous result and runs the layout for the
 * current kind. That layout measures, breaks and aligns the lines and sets the content size.
 * draw() lays out nothing; it queues the texture if there is one, else the quads.
 */
#include "engine/render/Label.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TtfFontCache.h"

namespace qv {

namespace {

// Rasterised labels larger than this are cut (a runaway text should not eat the memory).
constexpr int kMaxCanvas = 4096;

// The result is negative when the line is wider than the box, so the text overhangs instead of
// being squeezed: a line of 130 in a box of 100 gives -15 for CENTER and -30 for RIGHT. The floor
// keeps centred text on whole units.
float alignOffset(TextHAlignment h, float lineWidth, float boxWidth) {
    switch (h) {
        case TextHAlignment::LEFT:
            return 0;
        case TextHAlignment::CENTER:
            return std::floor((boxWidth - lineWidth) / 2);
        case TextHAlignment::RIGHT:
            return boxWidth - lineWidth;
    }
    return 0;
}

// Distance from the box's top down to the block's top.
float blockTop(TextVAlignment v, float blockHeight, float boxHeight) {
    // A block taller than its box gives a negative distance for CENTER and BOTTOM: 90 in 60 gives
    // -15 and -30, which pushes the first lines above the box.
    switch (v) {
        case TextVAlignment::TOP:
            return 0;
        case TextVAlignment::CENTER:
            return std::floor((boxHeight - blockHeight) / 2);
        case TextVAlignment::BOTTOM:
            return boxHeight - blockHeight;
    }
    return 0;
}

// Names at most eight code points so that a log line stays short; ten missing ones end with " and
// 2 more".
std::string codePointList(const std::vector<char32_t>& cps) {
    std::string s;
    for (size_t i = 0; i < cps.size() && i < 8; ++i) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%sU+%04X", i ? ", " : "", unsigned(cps[i]));
        s += buf;
    }
    if (cps.size() > 8) s += " and " + std::to_string(cps.size() - 8) + " more";
    return s;
}

}  // namespace

Label* Label::create() {
    return createAndInit<Label>();
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            Size dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    auto* l = new Label();
    // A font that cannot be opened does not fail the init, so the caller still gets a label;
    // hasFont() tells the two cases apart.
    if (l->initWithTTF(text, fontFile, fontSize, dimensions, hAlign, vAlign))
        return static_cast<Label*>(l->autorelease());
    delete l;
    return nullptr;
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment hAlign,
                               float maxLineWidth) {
    auto* l = new Label();
    if (l->initWithBMFont(fntFile, text, hAlign, maxLineWidth)) return static_cast<Label*>(l->autorelease());
    delete l;
    return nullptr;
}

bool Label::init() {
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    return true;
}

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize, Size dimensions,
                        TextHAlignment hAlign, TextVAlignment vAlign) {
    init();
    kind_ = Kind::TTF;
    // The fields are set directly, not through the setters, so the text is laid out once by the
    // refresh() at the end.
    text_ = text;
    fontFile_ = fontFile;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    hAlign_ = hAlign;
    vAlign_ = vAlign;
    refresh();
    return true;
}

bool Label::initWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment hAlign,
                           float maxLineWidth) {
    init();
    kind_ = Kind::BMFont;
    text_ = text;
    fontFile_ = fntFile;
    hAlign_ = hAlign;
    maxLineWidth_ = maxLineWidth;
    refresh();
    return true;
}

void Label::setString(const std::string& text) {
    // Setting the same text again costs nothing, but it also does not retry a font that failed to
    // open earlier.
    if (text == text_) return;
    text_ = text;
    refresh();
}

void Label::setTTFFont(const std::string& fontFile) {
    // The kind is compared as well as the path, because fontFile_ is shared by both kinds.
    if (kind_ == Kind::TTF && fontFile == fontFile_) return;
    kind_ = Kind::TTF;
    fontFile_ = fontFile;
    refresh();
}

void Label::setBMFontFilePath(const std::string& fntFile) {
    if (kind_ == Kind::BMFont && fntFile == fontFile_) return;
    kind_ = Kind::BMFont;
    fontFile_ = fntFile;
    refresh();
}

void Label::setFontSize(float size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    // A bitmap label only remembers the size; it takes effect if the label is later switched to a
    // TTF font.
    if (kind_ == Kind::TTF) refresh();
}

bool Label::hasFont() const {
    return fontOk_;
}

void Label::setDimensions(float width, float height) {
    // Negative sizes become 0, which stands for "not set" on that axis.
    Size d(std::max(0.0f, width), std::max(0.0f, height));
    if (d == dimensions_) return;
    dimensions_ = d;
    refresh();
}

void Label::setMaxLineWidth(float width) {
    if (width == maxLineWidth_) return;
    maxLineWidth_ = width;
    refresh();
}

void Label::setHorizontalAlignment(TextHAlignment h) {
    setAlignment(h, vAlign_);
}
void Label::setVerticalAlignment(TextVAlignment v) {
    setAlignment(hAlign_, v);
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    if (h == hAlign_ && v == vAlign_) return;
    hAlign_ = h;
    vAlign_ = v;
    refresh();
}

void Label::setTextColor(Color4B color) {
    if (color == textColor_) return;
    textColor_ = color;
    if (kind_ == Kind::TTF) refresh();  // baked into the texture; bitmap glyphs are tinted when drawn
}

float Label::wrapWidth() const {
    // An explicit width wins over the maximum line width; the result is 0 when neither is set.
    return dimensions_.width > 0 ? dimensions_.width : maxLineWidth_;
}

void Label::refresh() {
    // Everything is cleared first because the layouts can return early, and draw() would otherwise
    // show the old text. The glyphs hold raw page pointers, so they must also go before
    // layoutBMFont() replaces the font that owns those pages.
    glyphs_.clear();
    texture_.reset();
    fontOk_ = false;
    lineCount_ = 0;
    if (kind_ == Kind::TTF) {
        layoutTTF();
    } else if (kind_ == Kind::BMFont) {
        layoutBMFont();
    } else {
        setContentSize(dimensions_);
    }
}

// ---------------------------------------------------------------- TTF

void Label::layoutTTF() {
    // Fonts are opened at whole pixel sizes: 30.5 becomes 31, and 0.3 is raised to 1.
    int px = std::clamp(int(std::lround(fontSize_)), 1, 1000);
    TTF_Font* font = TtfFontCache::getInstance().get(fontFile_, px);
    if (!font) {
        setContentSize(dimensions_);
        return;
    }
    fontOk_ = true;
    auto measure = [font](std::u32string_view run) {
        int w = 0, h = 0;
        TTF_SizeUTF8(font, encodeUtf8(run).c_str(), &w, &h);
        return float(w);
    };
    // Lines are broken on code points, not bytes, so a multi-byte UTF-8 character is never split;
    // each run is encoded again for SDL_ttf.
    std::vector<std::u32string> lines = breakLines(decodeUtf8(text_), wrapWidth(), measure);
    lineCount_ = int(lines.size());
    const int lineSkip = TTF_FontLineSkip(font);
    const int fontHeight = TTF_FontHeight(font);
    std::vector<int> widths;
    float textWidth = 0;
    for (const auto& line : lines) {
        widths.push_back(int(measure(line)));
        textWidth = std::max(textWidth, float(widths.back()));
    }
    // Only the steps between lines use the line skip; the last line counts with its full height.
    // Three lines with skip 36 and height 34 make 2 * 36 + 34 = 106.
    float blockHeight = float((lineCount_ - 1) * lineSkip + fontHeight);
    // Each axis falls back to the text's size on its own, so dimensions of 300 by 0 give a fixed
    // width and a height that follows the text.
    Size box(dimensions_.width > 0 ? dimensions_.width : textWidth,
             dimensions_.height > 0 ? dimensions_.height : blockHeight);
    // Set before the early returns below, so a label without visible text still has its size.
    setContentSize(box);
    if (text_.empty()) return;

    int cw = std::min(kMaxCanvas, int(std::ceil(box.width)));
    int ch = std::min(kMaxCanvas, int(std::ceil(box.height)));
    if (cw <= 0 || ch <= 0) return;
    if (cw == kMaxCanvas || ch == kMaxCanvas)
        logWarning("Label: text \"" + text_.substr(0, 40) + "...\" is larger than " +
                   std::to_string(kMaxCanvas) + " pixels and is cut");
    // Collects coverage only, one byte a pixel; the lines are rendered in white and the text
    // colour is applied once at the end.
    std::vector<uint8_t> alpha(size_t(cw) * size_t(ch), 0);
    float top = blockTop(vAlign_, blockHeight, box.height);
    for (size_t i = 0; i < lines.size(); ++i) {
        // A blank line has nothing to render but still takes up its height, since y0 is computed
        // from the line's index.
        if (lines[i].empty()) continue;
        SDL_Surface* s =
            TTF_RenderUTF8_Blended(font, encodeUtf8(lines[i]).c_str(), SDL_Color{255, 255, 255, 255});
        if (!s) continue;
        // The alpha is read below as the top byte of a 32-bit pixel, which holds only for
        // ARGB8888. A conversion makes a second surface, and the two are then freed separately;
        // without one, argb and s are the same surface and it is freed once.
        SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888
                                ? s
                                : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        if (argb) {
            int x0 = int(alignOffset(hAlign_, float(argb->w), box.width));
            int y0 = int(top) + int(i) * lineSkip;
            SDL_LockSurface(argb);
            for (int y = 0; y < argb->h; ++y) {
                int ty = y0 + y;
                // Rows and columns outside the canvas are dropped here, which is what cuts
                // overhanging text and keeps the index into alpha in range.
                if (ty < 0 || ty >= ch) continue;
                // Rows are found by the pitch, as a surface may pad them beyond width * 4 bytes.
                const auto* row = reinterpret_cast<const uint32_t*>(
                    static_cast<const uint8_t*>(argb->pixels) + size_t(y) * size_t(argb->pitch));
                for (int x = 0; x < argb->w; ++x) {
                    int tx = x0 + x;
                    if (tx < 0 || tx >= cw) continue;
                    uint8_t a = uint8_t(row[x] >> 24);
                    uint8_t& dst = alpha[size_t(ty) * size_t(cw) + size_t(tx)];
                    // Keeps the stronger coverage, so where two lines overlap the clear pixels of
                    // the lower one do not erase the descenders of the upper one.
                    dst = std::max(dst, a);
                }
            }
            SDL_UnlockSurface(argb);
            if (argb != s) SDL_FreeSurface(argb);
        }
        SDL_FreeSurface(s);
    }
    std::vector<uint8_t> rgba(size_t(cw) * size_t(ch) * 4);
    for (size_t p = 0; p < alpha.size(); ++p) {
        // The colour is written even where coverage is 0, so a filtered sample at a glyph's edge
        // mixes in the text colour and not black.
        rgba[p * 4 + 0] = textColor_.r;
        rgba[p * 4 + 1] = textColor_.g;
        rgba[p * 4 + 2] = textColor_.b;
        // Coverage is scaled by the text colour's alpha: 128 * 128 / 255 gives 64.
        rgba[p * 4 + 3] = uint8_t(unsigned(alpha[p]) * textColor_.a / 255);
    }
    // When the canvas is shorter than the box, the picture hangs from the top and the bottom is
    // lost: a box 5000 high with a canvas of 4096 is drawn from y = 904.
    texture_ = Texture2D::createWithPixels(cw, ch, std::move(rgba), "label:" + fontFile_);
    // Rows from the top of the texture are rows from the top of the box.
    textureDest_ = Rect(0, box.height - float(ch), float(cw), float(ch));
}

// ---------------------------------------------------------------- bitmap font

void Label::layoutBMFont() {
    BMFont* font = BMFont::get(fontFile_);
    // This reference keeps the font, and so the pages the glyphs point to, alive for as long as
    // the label may draw them.
    bmFont_ = font;
    if (!font) {
        setContentSize(dimensions_);
        return;
    }
    fontOk_ = true;
    const BMFontData& d = font->data();
    std::u32string text = decodeUtf8(text_);
    if (auto missing = font->newlyMissing(text); !missing.empty())
        logWarning("Label: font '" + fontFile_ + "' has no glyph for " + codePointList(missing) +
                   "; they are skipped");
    // Must step exactly as the pen loop below does, or lines would be aligned by the wrong width.
    // Characters without a glyph are skipped without touching prev, so kerning applies between the
    // neighbours that remain. Advances of 20 and 18 with a kerning of -2 give 36.
    auto advance = [&d](std::u32string_view run) {
        int w = 0;
        char32_t prev = 0;
        for (char32_t c : run) {
            auto it = d.glyphs.find(c);
            if (it == d.glyphs.end()) continue;
            if (prev) w += d.kerning(prev, c);
            w += it->second.xadvance;
            prev = c;
        }
        return float(w);
    };
    std::vector<std::u32string> lines = breakLines(text, wrapWidth(), advance);
    lineCount_ = int(lines.size());
    float textWidth = 0;
    for (const auto& line : lines) textWidth = std::max(textWidth, advance(line));
    float blockHeight = float(lineCount_ * d.lineHeight);
    Size box(dimensions_.width > 0 ? dimensions_.width : textWidth,
             dimensions_.height > 0 ? dimensions_.height : blockHeight);
    setContentSize(box);
    // Content space has y up, so the distance from the top is turned round: a block of 60 centred
    // in a box of 100 starts at y = 80, and with a line height of 30 the second line starts at 50.
    float top = box.height - blockTop(vAlign_, blockHeight, box.height);  // y up
    for (size_t i = 0; i < lines.size(); ++i) {
        float lineTop = top - float(i) * float(d.lineHeight);
        float pen = alignOffset(hAlign_, advance(lines[i]), box.width);
        char32_t prev = 0;
        for (char32_t c : lines[i]) {
            auto it = d.glyphs.find(c);
            if (it == d.glyphs.end()) continue;
            const BMGlyph& g = it->second;
            if (prev) pen += float(d.kerning(prev, c));
            prev = c;
            // A glyph without a picture, such as a space, makes no quad but still moves the pen.
            if (g.width > 0 && g.height > 0) {
                // The quad's lower edge is the line's top less the offset and the height: 80 - 5 -
                // 20 = 55. A page that is null leaves a gap of the usual width.
                Texture2D* page = font->page(g.page);
                if (page)
                    glyphs_.push_back(
                        {page, Rect(float(g.x), float(g.y), float(g.width), float(g.height)),
                         Rect(pen + float(g.xoffset), lineTop - float(g.yoffset) - float(g.height),
                              float(g.width), float(g.height))});
            }
            pen += float(g.xadvance);
        }
    }
}

// ---------------------------------------------------------------- drawing

void Label::draw(RenderQueue& queue, const AffineTransform& toWorld) {
    Color3B c = getDisplayedColor();
    uint8_t opacity = getDisplayedOpacity();
    // The text colour is already in these pixels, so only the node's colour and opacity tint them;
    // multiplying by textColor_ here would apply it twice.
    if (texture_) {
        queue.drawTexture(*texture_,
                          Rect(0, 0, float(texture_->getPixelsWide()), float(texture_->getPixelsHigh())),
                          false, textureDest_, toWorld, Color4B(c.r, c.g, c.b, opacity));
        return;
    }
    if (glyphs_.empty()) return;
    // Bitmap glyphs get the text colour here instead. The products are computed as int, so they do
    // not overflow a byte: 200 * 128 / 255 gives 100.
    Color4B tint(uint8_t(c.r * textColor_.r / 255), uint8_t(c.g * textColor_.g / 255),
                 uint8_t(c.b * textColor_.b / 255), uint8_t(opacity * textColor_.a / 255));
    for (const Glyph& g : glyphs_) queue.drawTexture(*g.page, g.texRect, false, g.dest, toWorld, tint);
}

}  // namespace qv
