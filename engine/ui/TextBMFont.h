// A bitmap-font text widget: an AngelCode .fnt file and a string (coin counts, level
// numbers). The content size follows the text. The widget owns its label; a missing font
// is logged by the label and the widget keeps its text.
//
//   auto* coins = TextBMFont::create("120", "fonts/coin.fnt");
//   coins->setString("95");
#pragma once

#include <string>

#include "engine/render/Label.h"
#include "engine/ui/Widget.h"

namespace qv::ui {

class TextBMFont : public Widget {
public:
    static TextBMFont* create();
    static TextBMFont* create(const std::string& text, const std::string& fntFile);
    bool init() override;

    void setFntFile(const std::string& fntFile);
    [[nodiscard]] const std::string& getFntFile() const { return fntFile_; }
    void setString(const std::string& text);
    [[nodiscard]] const std::string& getString() const;
    // Horizontal alignment of multi-line text inside the label.
    void setTextHorizontalAlignment(TextHAlignment alignment);

    [[nodiscard]] Label* getVirtualRenderer() const { return label_; }

protected:
    void onSizeChanged() override;
    [[nodiscard]] bool adaptsToRenderer() const override { return true; }
    [[nodiscard]] Size getVirtualRendererSize() const override;

private:
    void layoutLabel();

    Label* label_ = nullptr;  // child
    std::string fntFile_;
};

}  // namespace qv::ui
