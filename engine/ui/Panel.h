// A panel: a rectangular container widget with an optional background colour (solid, or a
// vertical gradient), background opacity, an optional background picture stretched over
// it, optional clipping of its children to its rectangle, and, when touch enabled, a
// touch target that swallows (so a full-window panel blocks everything beneath it).
// Not touch enabled by default; anchor (0, 0). The panel owns its background sprite.
//
//   auto* blocker = Panel::create();
//   blocker->setContentSize(visible);
//   blocker->setTouchEnabled(true);   // swallows every touch while shown
#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace qv {
class Sprite;
}

namespace qv::ui {

class Panel : public Widget {
public:
    enum class BackGroundColorType { NONE, SOLID, GRADIENT };

    static Panel* create();
    bool init() override;

    void setBackGroundColorType(BackGroundColorType type) { colorType_ = type; }
    [[nodiscard]] BackGroundColorType getBackGroundColorType() const { return colorType_; }
    // Also switches the colour type to SOLID when it was NONE.
    void setBackGroundColor(Color3B color);
    [[nodiscard]] Color3B getBackGroundColor() const { return color_; }
    // Gradient from `start` (top) to `end` (bottom); switches the type to GRADIENT.
    void setBackGroundColor(Color3B start, Color3B end);
    [[nodiscard]] Color3B getBackGroundStartColor() const { return color_; }
    [[nodiscard]] Color3B getBackGroundEndColor() const { return endColor_; }
    void setBackGroundColorOpacity(uint8_t opacity) { colorOpacity_ = opacity; }
    [[nodiscard]] uint8_t getBackGroundColorOpacity() const { return colorOpacity_; }

    // A picture stretched over the panel; an empty name removes it.
    void setBackGroundImage(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void removeBackGroundImage();
    [[nodiscard]] const std::string& getBackGroundImageFile() const { return imageFile_; }
    [[nodiscard]] Sprite* getBackGroundImageRenderer() const { return image_; }

    // Children are drawn, and touched, only inside the panel's rectangle.
    void setClippingEnabled(bool enabled) { clipping_ = enabled; }
    [[nodiscard]] bool isClippingEnabled() const override { return clipping_; }

    // Draws the clip (when on), the background colour, then the children as usual (the
    // background picture first, at z -1000).
    void visit(RenderQueue& queue, const AffineTransform& parentToWorld) override;

protected:
    void onSizeChanged() override;

private:
    void layoutImage();
    void drawBackground(RenderQueue& queue, const AffineTransform& toWorld) const;

    BackGroundColorType colorType_ = BackGroundColorType::NONE;
    Color3B color_ = Color3B::WHITE;
    Color3B endColor_ = Color3B::WHITE;
    uint8_t colorOpacity_ = 255;
    std::string imageFile_;
    Sprite* image_ = nullptr;  // child at z -1000, made on first use
    bool clipping_ = false;
};

// The name the layout documents and older screens use for a panel.
using Layout = Panel;

}  // namespace qv::ui
