// A loading bar: a picture of which the left part (direction LEFT, the default) or the
// right part (RIGHT) is shown, as wide as the percentage 0..100 says. It is the target of
// the progress actions (PercentageNode). The content size follows the picture unless
// ignoreContentAdaptWithSize(false) fixed it (the picture is then stretched). The bar owns
// its drawing node.
//
//   auto* bar = LoadingBar::create("jindutiao.png", 40);
//   bar->setPercent(75);
//   bar->runAction(ProgressTo::create(1.0f, 100));
#pragma once

#include <string>

#include "engine/actions/PercentageNode.h"
#include "engine/ui/Widget.h"

namespace qv {
class Sprite;
class ProgressTimer;
}  // namespace qv

namespace qv::ui {

class LoadingBar : public Widget, public PercentageNode {
public:
    enum class Direction { LEFT, RIGHT };

    static LoadingBar* create();
    static LoadingBar* create(const std::string& name, float percent = 0);
    static LoadingBar* create(const std::string& name, TextureResType type, float percent = 0);
    bool init() override;

    bool loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    [[nodiscard]] const std::string& getFile() const { return file_; }
    void setDirection(Direction direction);
    [[nodiscard]] Direction getDirection() const { return direction_; }
    // Clamped to 0..100.
    void setPercent(float percent);
    [[nodiscard]] float getPercent() const { return percent_; }

    // PercentageNode (the progress actions).
    void setPercentage(float percent) override { setPercent(percent); }
    [[nodiscard]] float getPercentage() const override { return percent_; }

    // The part of the content rectangle drawn now, in content coordinates.
    [[nodiscard]] Rect getVisibleRect() const;
    [[nodiscard]] ProgressTimer* getVirtualRenderer() const { return bar_; }

protected:
    void onSizeChanged() override;
    [[nodiscard]] bool adaptsToRenderer() const override { return true; }
    [[nodiscard]] Size getVirtualRendererSize() const override;

private:
    void layoutBar();

    ProgressTimer* bar_ = nullptr;  // child; holds the picture's sprite
    Sprite* sprite_ = nullptr;      // owned by bar_
    std::string file_;
    bool loaded_ = false;
    Direction direction_ = Direction::LEFT;
    float percent_ = 100;
};

}  // namespace qv::ui
