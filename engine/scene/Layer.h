// Layers: full-window containers for a screen's content. A Layer's lower-left corner sits
// at its position; LayerColor fills its size with one colour (the pop-ups' dimming).
#pragma once

#include "engine/scene/Node.h"

namespace qv {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
};

class LayerColor : public Layer {
public:
    // A layer of the given colour and opacity covering the visible area.
    static LayerColor* create(Color4B color);
    static LayerColor* create(Color4B color, float width, float height);
    bool init() override;
    bool initWithColor(Color4B color);
    bool initWithColor(Color4B color, float width, float height);
    void draw(RenderQueue& queue, const AffineTransform& toWorld) override;
};

}  // namespace qv
