/*
 * LayoutLayer's set-up runs first; a failure there stops before anything is added.
 */
#include "Classes/block/frame/BaseLayer.h"

BaseLayer::~BaseLayer() = default;

bool BaseLayer::init() {
    if (!LayoutLayer::init()) return false;
    addChild(qv::LayerColor::create(qv::Color4B(0, 0, 0, 150)));
    claimAllTouches();
    return true;
}
