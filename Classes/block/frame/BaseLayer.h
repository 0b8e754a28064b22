// The base of every pop-up: a layer that darkens everything beneath it (black at alpha 150)
// and claims and swallows every touch that reaches it, so nothing beneath reacts while it
// is open. The pop-up's own widgets, drawn above it, still get their touches first.
// The host screen owns the pop-up as a child; the listener goes with the layer.
#pragma once

#include "engine/scene/Layer.h"

class BaseLayer : public qv::Layer {
public:
    ~BaseLayer() override;
    bool init() override;
    // A screen that leaves the stage withdraws its pending SDK call-backs.
    void onExit() override;
};
