// A text node, in one of two kinds:
//  - TTF: a TrueType font file at a pixel size, rasterised (SDL2_ttf) into the label's own
//    texture whenever the text, font, size, dimensions, alignment or text colour change;
//  - bitmap font: an AngelCode .fnt whose glyphs are drawn straight from its page textures.
// Both lay out lines the same way: '\n' breaks, and with dimensions (or a maximum line
// width) lines wrap at spaces; lines are aligned left, centre or right, and the block top,
// centre or bottom inside the dimensions. The content size is the dimensions when given,
// else the text's size. The node's colour and opacity tint the text (times its text
// colour). Fonts are found through the search paths; a missing font is logged and the
// label then draws nothing (it still exists, keeps its text and can be given a font later).
//
//   auto* pct = Label::createWithBMFont("fonts/loading.fnt", "0%", TextHAlignment::CENTER);
//   auto* tip = Label::createWithTTF("Tap a piece", "fonts/tahoma.ttf", 30, Size(300, 0),
//                                    TextHAlignment::CENTER, TextVAlignment::TOP);
//   pct->setString("5%");
//
// Pitfall: the content size changes with the text; place the label by its anchor (the
// centre by default), not by its lower-left corner, if it must stay put.
#pragma once

#include <string>
#include <vector>

#include "engine/render/BMFont.h"
#include "engine/scene/Node.h"

namespace qv {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

class Label : public Node {
public:
    enum class Kind { None, TTF, BMFont };

    // An empty label of no kind (draws nothing until a font is set).
    static Label* create();
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                Size dimensions = Size(), TextHAlignment hAlign = TextHAlignment::LEFT,
                                TextVAlignment vAlign = TextVAlignment::TOP);
    // maxLineWidth > 0 wraps lines at that width.
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment hAlign = TextHAlignment::LEFT, float maxLineWidth = 0);

    bool init() override;
    bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize, Size dimensions,
                     TextHAlignment hAlign, TextVAlignment vAlign);
    bool initWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment hAlign,
                        float maxLineWidth);

    void setString(const std::string& text);
    [[nodiscard]] const std::string& getString() const { return text_; }

    // Switching the font switches the kind.
    void setTTFFont(const std::string& fontFile);
    void setBMFontFilePath(const std::string& fntFile);
    [[nodiscard]] const std::string& getFontFile() const { return fontFile_; }
    void setFontSize(float size);  // TTF only
    [[nodiscard]] float getFontSize() const { return fontSize_; }
    [[nodiscard]] Kind getKind() const { return kind_; }
    // The font was found and opened.
    [[nodiscard]] bool hasFont() const;

    void setDimensions(float width, float height);
    [[nodiscard]] Size getDimensions() const { return dimensions_; }
    void setWidth(float width) { setDimensions(width, dimensions_.height); }
    void setMaxLineWidth(float width);
    [[nodiscard]] float getMaxLineWidth() const { return maxLineWidth_; }
    void setHorizontalAlignment(TextHAlignment h);
    void setVerticalAlignment(TextVAlignment v);
    void setAlignment(TextHAlignment h, TextVAlignment v);
    [[nodiscard]] TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    [[nodiscard]] TextVAlignment getVerticalAlignment() const { return vAlign_; }
    void setTextColor(Color4B color);
    [[nodiscard]] Color4B getTextColor() const { return textColor_; }

    [[nodiscard]] int getLineCount() const { return lineCount_; }
    // The rasterised text of a TTF label (null for empty text, bitmap fonts, or no font).
    [[nodiscard]] Texture2D* getTexture() const { return texture_.get(); }

    void draw(RenderQueue& queue, const AffineTransform& toWorld) override;

private:
    struct Glyph {
        Texture2D* page;  // owned by the font
        Rect texRect;
        Rect dest;
    };
    void refresh();
    void layoutTTF();
    void layoutBMFont();
    [[nodiscard]] float wrapWidth() const;

    Kind kind_ = Kind::None;
    std::string text_;
    std::string fontFile_;
    float fontSize_ = 12;
    Size dimensions_;
    float maxLineWidth_ = 0;
    TextHAlignment hAlign_ = TextHAlignment::LEFT;
    TextVAlignment vAlign_ = TextVAlignment::TOP;
    Color4B textColor_{255, 255, 255, 255};
    int lineCount_ = 0;
    bool fontOk_ = false;

    RefPtr<Texture2D> texture_;  // TTF
    Rect textureDest_;
    RefPtr<BMFont> bmFont_;  // bitmap font
    std::vector<Glyph> glyphs_;
};

}  // namespace qv
