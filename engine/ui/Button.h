// A push button: a normal, a pressed and a disabled picture (image files or atlas frame
// names, any of them replaceable at run time) and an optional TTF title centred on it.
// The button owns its picture sprites and title label as children.
// Looks: normal; pressed shows the pressed picture when it has one, otherwise the normal
// picture zoomed by the zoom scale (with setPressedActionEnabled the pressed picture is
// zoomed too); disabled shows the disabled picture when it has one, otherwise the normal
// picture. The content size follows the normal picture unless ignoreContentAdaptWithSize
// (false) fixed it, in which case the pictures are stretched to the content size.
// A missing picture is logged and draws nothing; the button still takes touches on its
// content rectangle.
//
//   auto* b = Button::create("tip.png", "tip.png", "tip_off.png");
//   b->setTitleText("Hint"); b->setTitleFontName("fonts/tahoma.ttf"); b->setTitleFontSize(30);
//   b->loadTextureNormal("picLaguages/2/tip25.png");   // later, e.g. a language change
#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace qv {
class Sprite;
class Label;
}  // namespace qv

namespace qv::ui {

class Button : public Widget {
public:
    static Button* create();
    // Empty names leave that picture out.
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "", TextureResType type = TextureResType::LOCAL);
    bool init() override;
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled,
              TextureResType type);

    // ---- Pictures (an empty name clears that picture) ----
    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);
    [[nodiscard]] const std::string& getNormalFile() const { return normalFile_; }
    [[nodiscard]] const std::string& getPressedFile() const { return pressedFile_; }
    [[nodiscard]] const std::string& getDisabledFile() const { return disabledFile_; }
    [[nodiscard]] bool hasNormalImage() const { return normalLoaded_; }
    [[nodiscard]] bool hasPressedImage() const { return pressedLoaded_; }
    [[nodiscard]] bool hasDisabledImage() const { return disabledLoaded_; }

    // The sprites that draw each picture (always present; hidden when not in use).
    [[nodiscard]] Sprite* getRendererNormal() const { return normalRenderer_; }
    [[nodiscard]] Sprite* getRendererClicked() const { return pressedRenderer_; }
    [[nodiscard]] Sprite* getRendererDisabled() const { return disabledRenderer_; }
    // The sprite drawn now (the one visible), or null when none has a picture.
    [[nodiscard]] Sprite* getCurrentRenderer() const;

    // Zoom the picture while pressed (by the zoom scale); always so without a pressed picture.
    void setPressedActionEnabled(bool enabled);
    [[nodiscard]] bool isPressedActionEnabled() const { return pressedActionEnabled_; }
    // Extra scale while pressed, 0.1 by default (the picture grows to 110 %).
    void setZoomScale(float scale);
    [[nodiscard]] float getZoomScale() const { return zoomScale_; }

    // ---- Title (a TTF label made on first use) ----
    void setTitleText(const std::string& text);
    [[nodiscard]] std::string getTitleText() const;
    void setTitleFontName(const std::string& fontFile);
    [[nodiscard]] std::string getTitleFontName() const;
    void setTitleFontSize(float size);
    [[nodiscard]] float getTitleFontSize() const;
    void setTitleColor(Color3B color);
    [[nodiscard]] Color3B getTitleColor() const;
    // Null until a title was set.
    [[nodiscard]] Label* getTitleRenderer() const { return title_; }

protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void onSizeChanged() override;
    [[nodiscard]] bool adaptsToRenderer() const override { return true; }
    [[nodiscard]] Size getVirtualRendererSize() const override;

private:
    bool loadInto(Sprite* sprite, const std::string& name, TextureResType type);
    void updateLayout();
    [[nodiscard]] Vec2 baseScale(const Sprite* sprite) const;
    void showOnly(Sprite* sprite, bool loaded, float zoom);
    Label* ensureTitle();

    Sprite* normalRenderer_ = nullptr;    // child
    Sprite* pressedRenderer_ = nullptr;   // child
    Sprite* disabledRenderer_ = nullptr;  // child
    Label* title_ = nullptr;              // child, made on first use
    std::string normalFile_, pressedFile_, disabledFile_;
    bool normalLoaded_ = false, pressedLoaded_ = false, disabledLoaded_ = false;
    bool pressedActionEnabled_ = false;
    float zoomScale_ = 0.1f;
    std::string titleFont_;
    float titleFontSize_ = 24;
    Color3B titleColor_ = Color3B::WHITE;
};

}  // namespace qv::ui
