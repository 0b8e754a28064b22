// A picture widget: one image file or atlas frame, replaceable at run time. Its content
// size follows the picture unless ignoreContentAdaptWithSize(false) fixed it, in which
// case the picture is stretched to the content size. Not touch enabled by default. The
// image view owns its sprite.
//
//   auto* icon = ImageView::create("TB_suo.png");
//   icon->loadTexture("TB_guoguan.png");
#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace qv {
class Sprite;
}

namespace qv::ui {

class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& name, TextureResType type = TextureResType::LOCAL);
    bool init() override;

    // False (and one log line) when the picture cannot be found; the view then draws nothing.
    bool loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    [[nodiscard]] const std::string& getFile() const { return file_; }
    [[nodiscard]] bool hasImage() const { return loaded_; }
    [[nodiscard]] Sprite* getVirtualRenderer() const { return renderer_; }

protected:
    void onSizeChanged() override;
    [[nodiscard]] bool adaptsToRenderer() const override { return true; }
    [[nodiscard]] Size getVirtualRendererSize() const override;

private:
    void layoutRenderer();

    Sprite* renderer_ = nullptr;  // child
    std::string file_;
    bool loaded_ = false;
};

}  // namespace qv::ui
