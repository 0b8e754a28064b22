#include "desktop/SimulatedNativeAd.h"

#include <algorithm>

#include "Classes/block/frame/ParentScene.h"
#include "Classes/block/frame/PopupConventions.h"
#include "Classes/block/sdk/SDKUtil.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/render/Label.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

namespace qv::desktop {

namespace {

// Where the title, the text and the button lie on each picture, in its pixels (one a
// design unit at scale 1), y from the top as the recipe draws them.
struct CardLayout {
    const char* picture;
    qv::Size size;
    qv::Vec2 title;  // left end, vertical centre
    float titleSize;
    qv::Vec2 text;
    float textSize;
    float textWidth;  // the most the text may take
    qv::Rect button;  // for the flat fallback
    float buttonText;
};

const CardLayout kBanner{.picture = "simulated/native_banner.png",
                         .size = {560, 86},
                         .title = {123, 22},
                         .titleSize = 20,
                         .text = {87, 55},
                         .textSize = 15,
                         .textWidth = 321,
                         .button = {418, 20, 128, 42},
                         .buttonText = 22};
const CardLayout kMedia{.picture = "simulated/native_media.png",
                        .size = {480, 440},
                        .title = {108, 301},
                        .titleSize = 26,
                        .text = {108, 337},
                        .textSize = 17,
                        .textWidth = 340,
                        .button = {18, 372, 444, 46},
                        .buttonText = 28};

const CardLayout& layoutOf(SimulatedNativeAd::Shape shape) {
    return shape == SimulatedNativeAd::Shape::Media ? kMedia : kBanner;
}

const qv::Color4B kTitleColour{74, 44, 30, 255};
const qv::Color4B kTextColour{122, 96, 80, 255};

// Design positions, in the 800 x 1280 layouts the game fits to the screen.
constexpr qv::Vec2 kMoreGamesCentre{400, 638};  // the panel's centre, over its promotion, stars and button
constexpr float kTaskBandY = 28 + 160 / 2.0f;   // the list host's bottom and the band it leaves
constexpr float kGameStripBottom = 176;         // just over the game screen's menu, skip and hint buttons
constexpr float kHomeStripBottom = 4;           // under the home screen's round buttons

bool onGameScreen(const qv::Node* scene) {
    if (!scene) return false;
    for (const qv::Node* c : scene->getChildren())
        if (const auto* host = dynamic_cast<const ParentScene*>(c); host && host->isGameScreen()) return true;
    return false;
}

}  // namespace

qv::Size SimulatedNativeAd::designSize(Shape shape) {
    return layoutOf(shape).size;
}

SimulatedNativeAd::Place SimulatedNativeAd::placeFor(int placement, const qv::Node* scene) {
    const qv::Size v = qv::Director::getInstance()->getVisibleSize();
    // The game's own fitting of a layout: screens relatively wider than 800 : 1280 shrink it.
    qv::RefPtr<qv::Node> fitted(qv::Node::create());
    fitLayoutToScreen(fitted.get());
    const float s = fitted->getScaleX();

    Place p;
    if (placement == NATIVE_MORE_GAMES) {
        p.shape = Shape::Media;
        p.centre = fitted->convertToWorldSpace(kMoreGamesCentre);
        p.scale = s;
        return p;
    }
    const float banner = designSize(Shape::Banner).height;
    if (placement == NATIVE_TASKS) {
        // The task screen stretches its layout to the visible height.
        const float sy = v.height / 1280;
        p.centre = {v.width / 2, kTaskBandY * sy};
        p.scale = std::min(1.0f, sy);
        return p;
    }
    const float bottom = onGameScreen(scene) ? kGameStripBottom : kHomeStripBottom;
    p.centre = {v.width / 2, (bottom + banner / 2) * s};
    p.scale = s;
    return p;
}

SimulatedNativeAd* SimulatedNativeAd::create(int placement, const Place& place) {
    return qv::createAndInit<SimulatedNativeAd>(placement, place);
}

bool SimulatedNativeAd::init(int placement, const Place& place) {
    if (!qv::Node::init() || place.scale <= 0) return false;
    placement_ = placement;
    shape_ = place.shape;
    setName(kName);
    const qv::Size size = designSize(shape_);
    setContentSize({size.width * place.scale, size.height * place.scale});
    setAnchorPoint({0.5f, 0.5f});
    setPosition(place.centre);
    addPicture(place.scale);
    addTexts(place.scale);
    addTouchGuard();
    return true;
}

void SimulatedNativeAd::addPicture(float scale) {
    const CardLayout& l = layoutOf(shape_);
    const qv::Size size = getContentSize();
    if (auto* card = qv::Sprite::create(l.picture)) {
        card->setScale(scale);
        card->setPosition(size.width / 2, size.height / 2);
        addChild(card, 0);
        return;
    }
    // No picture: flat colours in the same places, so that the card is still there.
    qv::logWarning(std::string("simulated SDK: no ") + l.picture + "; the native ad is drawn flat");
    auto* border = qv::LayerColor::create(qv::Color4B(216, 188, 156, 255), size.width, size.height);
    auto* face = qv::LayerColor::create(qv::Color4B(255, 248, 236, 255), size.width - 4 * scale,
                                        size.height - 4 * scale);
    const qv::Rect b = l.button;
    auto* button =
        qv::LayerColor::create(qv::Color4B(93, 190, 58, 255), b.size.width * scale, b.size.height * scale);
    auto* word = qv::Label::createWithTTF("Install", "fonts/tahomabd.ttf", l.buttonText * scale);
    if (!border || !face || !button || !word) return;
    face->setPosition(2 * scale, 2 * scale);
    button->setPosition(b.origin.x * scale, size.height - (b.origin.y + b.size.height) * scale);
    word->setPosition(button->getContentSize().width / 2, button->getContentSize().height / 2);
    button->addChild(word);
    addChild(border, 0);
    addChild(face, 0);
    addChild(button, 0);
}

void SimulatedNativeAd::addTexts(float scale) {
    const CardLayout& l = layoutOf(shape_);
    const float h = getContentSize().height;
    auto label = [&](const char* text, const char* font, float fontSize, qv::Vec2 at, qv::Color4B colour,
                     float maxWidth) {
        auto* t = qv::Label::createWithTTF(text, font, fontSize * scale);
        if (!t) return t;
        t->setTextColor(colour);
        t->setAnchorPoint({0, 0.5f});
        t->setPosition(at.x * scale, h - at.y * scale);
        const float w = t->getContentSize().width;
        if (maxWidth > 0 && w > maxWidth * scale) t->setScale(maxWidth * scale / w);
        addChild(t, 1);
        return t;
    };
    title_ = label(kTitle, "fonts/tahomabd.ttf", l.titleSize, l.title, kTitleColour, 0);
    label(kText, "fonts/tahoma.ttf", l.textSize, l.text, kTextColour, l.textWidth);
}

void SimulatedNativeAd::addTouchGuard() {
    // The card takes the touches that begin on it and nothing else; what the game draws
    // around it keeps its own.
    auto* guard = qv::EventListenerTouchOneByOne::create();
    guard->setSwallowTouches(true);
    auto inside = [this](qv::Touch* t) {
        const qv::Vec2 p = convertToNodeSpace(t->getLocation());
        const qv::Size s = getContentSize();
        return p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height;
    };
    guard->onTouchBegan = [inside](qv::Touch* t, qv::Event*) { return inside(t); };
    guard->onTouchEnded = [this, inside](qv::Touch* t, qv::Event*) {
        if (inside(t)) qv::logf("simulated SDK: native ad %d tapped", placement_);
    };
    qv::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(guard, this);
}

SimulatedNativeAd* SimulatedNativeAd::find(const qv::Node* scene, int placement) {
    if (!scene) return nullptr;
    for (qv::Node* c : scene->getChildren())
        if (auto* ad = dynamic_cast<SimulatedNativeAd*>(c); ad && ad->placement_ == placement) return ad;
    return nullptr;
}

}  // namespace qv::desktop
