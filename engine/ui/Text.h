// A TTF text widget: a label (font file, size, text colour, horizontal and vertical
// alignment, and an optional text area that wraps lines) that can also take touches.
// The content size follows the text, or is the text area when one is set. The widget
// owns its label. A missing font is logged by the label; the widget keeps its text.
//
//   auto* t = Text::create("Level 3", "fonts/tahomabd.ttf", 40);
//   t->setTextAreaSize(Size(320, 50));
//   t->setTextHorizontalAlignment(TextHAlignment::CENTER);
#pragma once

#include <string>

#include "engine/render/Label.h"
#include "engine/ui/Widget.h"

namespace qv::ui {

class Text : public Widget {
public:
    static Text* create();
    static Text* create(const std::string& text, const std::string& fontFile, float fontSize);
    bool init() override;
    bool init(const std::string& text, const std::string& fontFile, float fontSize);

    void setString(const std::string& text);
    [[nodiscard]] const std::string& getString() const;
    void setFontName(const std::string& fontFile);
    [[nodiscard]] const std::string& getFontName() const;
    void setFontSize(float size);
    [[nodiscard]] float getFontSize() const;
    void setTextColor(Color4B color);
    [[nodiscard]] Color4B getTextColor() const;
    void setTextHorizontalAlignment(TextHAlignment alignment);
    [[nodiscard]] TextHAlignment getTextHorizontalAlignment() const;
    void setTextVerticalAlignment(TextVAlignment alignment);
    [[nodiscard]] TextVAlignment getTextVerticalAlignment() const;
    // (0, 0) means no area: one line per '\n', no wrapping, size of the text.
    void setTextAreaSize(Size size);
    [[nodiscard]] Size getTextAreaSize() const;

    [[nodiscard]] Label* getVirtualRenderer() const { return label_; }

protected:
    void onSizeChanged() override;
    [[nodiscard]] bool adaptsToRenderer() const override { return true; }
    [[nodiscard]] Size getVirtualRendererSize() const override;

private:
    void layoutLabel();

    Label* label_ = nullptr;  // child
};

}  // namespace qv::ui
