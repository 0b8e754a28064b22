/*
 * Sets up the screen-sized containers and a layer that paints one solid rectangle. The sizes come
 * from the director while init runs, so it must already know its visible size. A colour layer
 * splits its colour into tint and opacity, then draws with the displayed values, so a fading
 * parent still affects it.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"

namespace qv {

Scene* Scene::create() {
    return createAndInit<Scene>();
}

bool Scene::init() {
    // With the anchor ignored for positioning, the lower-left corner sits at the position and the
    // centre anchor does not shift the screen by half its size.
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

Layer* Layer::create() {
    return createAndInit<Layer>();
}

bool Layer::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

LayerColor* LayerColor::create(Color4B color) {
    auto* l = new LayerColor();
    if (l->initWithColor(color)) return static_cast<LayerColor*>(l->autorelease());
    delete l;
    return nullptr;
}

LayerColor* LayerColor::create(Color4B color, float w, float h) {
    auto* l = new LayerColor();
    if (l->initWithColor(color, w, h)) return static_cast<LayerColor*>(l->autorelease());
    delete l;
    return nullptr;
}

bool LayerColor::init() {
    return initWithColor(Color4B(0, 0, 0, 0));
}

bool LayerColor::initWithColor(Color4B color) {
    Size v = Director::getInstance()->getVisibleSize();
    return initWithColor(color, v.width, v.height);
}

bool LayerColor::initWithColor(Color4B color, float w, float h) {
    // The qualified call matters: a virtual init() would come back here through LayerColor::init
    // and never end.
    if (!Layer::init()) return false;
    // The dimming layer's alpha is its own: children are not faded or tinted by it.
    setCascadeOpacityEnabled(false);
    setCascadeColorEnabled(false);
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    // Must follow Layer::init, which has just set the full visible size.
    setContentSize({w, h});
    return true;
}

void LayerColor::draw(RenderQueue& queue, const AffineTransform& toWorld) {
    Color3B c = getDisplayedColor();
    queue.drawRect(Rect(0, 0, getContentSize().width, getContentSize().height), toWorld,
                   Color4B(c.r, c.g, c.b, getDisplayedOpacity()));
}

}  // namespace qv
