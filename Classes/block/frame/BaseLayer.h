// The base of every pop-up: a layout layer that darkens everything beneath it (black at
// alpha 150) and claims and swallows every touch that reaches it, so nothing beneath
// reacts while it is open. The pop-up's own widgets, drawn above it, get their touches
// first. A pop-up is a short class: its factory, an init that calls BaseLayer::init and
// loads its layout, and its buttons (see LayoutLayer).
#pragma once

#include "Classes/block/frame/LayoutLayer.h"

class BaseLayer : public LayoutLayer {
public:
    ~BaseLayer() override;
    bool init() override;
};
