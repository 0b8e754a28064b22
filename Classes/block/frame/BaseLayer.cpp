#include "Classes/block/frame/BaseLayer.h"

#include "Classes/block/sdk/SDKUtil.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"

BaseLayer::~BaseLayer() = default;

bool BaseLayer::init() {
    if (!Layer::init()) return false;
    addChild(qv::LayerColor::create(qv::Color4B(0, 0, 0, 150)));
    auto* listener = qv::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](qv::Touch*, qv::Event*) { return true; };
    listener->onTouchEnded = [](qv::Touch*, qv::Event*) {};
    listener->setSwallowTouches(true);
    qv::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void BaseLayer::onExit() {
    qv::Layer::onExit();
    SDKUtil::unregisterTarget(this);
}
