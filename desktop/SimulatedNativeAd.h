// The desktop's stand-in for a native advertisement: the card a phone's ad network would
// draw over the game's view while a placement is shown. It sits where the phone puts that
// placement (see placeFor), above every pop-up and below the video overlay, takes no touch
// outside itself and does nothing with one on itself but log it. Its parent (the scene it
// was shown on) owns it, so it goes with that scene.
//
//   if (!SimulatedNativeAd::find(scene, type)) scene->addChild(SimulatedNativeAd::create(type, place), ...);
//
// The card is a picture of the resource folder (simulated/native_*.png, from
// assets/pictures/nativead.py) with the title and text as labels; without the picture it
// falls back to flat colours, so it can still be seen and tapped.
#pragma once

#include "desktop/SimulatedVideoOverlay.h"
#include "engine/scene/Node.h"

namespace qv {
class Label;
}  // namespace qv

namespace qv::desktop {

class SimulatedNativeAd : public qv::Node {
public:
    static constexpr int kZOrder = SimulatedVideoOverlay::kZOrder - 1;  // under the video only
    static constexpr const char* kName = "SimulatedNativeAd";
    static constexpr const char* kTitle = "Hexa Garden";
    static constexpr const char* kText = "Grow a garden, one hexagon at a time";

    // The two shapes ad networks deliver: a strip (icon, texts, button in one row) and a
    // tall card with a media picture over them.
    enum class Shape { Banner, Media };
    struct Place {
        Shape shape = Shape::Banner;
        qv::Vec2 centre;  // in the scene's coordinates
        float scale = 1;  // of the card's design size
    };
    // The card's size at scale 1, in design units.
    static qv::Size designSize(Shape shape);
    // Where the phone shows `placement` on the screen `scene` runs: the more-games card in
    // the place of the panel's promotion picture, the task screen's in the band it leaves
    // under its list, the others in a strip across the bottom that keeps the host screen's
    // buttons clear (above the game screen's, below the home screen's).
    static Place placeFor(int placement, const qv::Node* scene);

    static SimulatedNativeAd* create(int placement, const Place& place);
    using qv::Node::init;
    bool init(int placement, const Place& place);

    // The card of `placement` among `scene`'s children, or null.
    static SimulatedNativeAd* find(const qv::Node* scene, int placement);

    [[nodiscard]] int getPlacement() const { return placement_; }
    [[nodiscard]] Shape getShape() const { return shape_; }
    [[nodiscard]] qv::Label* getTitle() const { return title_; }

private:
    void addPicture(float scale);
    void addTexts(float scale);
    void addTouchGuard();

    int placement_ = 0;
    Shape shape_ = Shape::Banner;
    qv::Label* title_ = nullptr;  // child
};

}  // namespace qv::desktop
