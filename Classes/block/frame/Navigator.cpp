#include "Classes/block/frame/Navigator.h"

#include <algorithm>
#include <memory>

#include "Classes/block/frame/LayoutLayer.h"
#include "Classes/block/frame/ParentScene.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {
Navigator* g_current = nullptr;
}  // namespace

Navigator::Navigator() : previous_(g_current) {
    g_current = this;
}

Navigator::~Navigator() {
    if (g_current == this) g_current = previous_;
}

Navigator& Navigator::current() {
    if (g_current) return *g_current;
    static Navigator* quiet = new Navigator();  // installs itself, and stays for the process
    return *quiet;
}

ParentScene* Navigator::runningScreen() const {
    qv::Scene* scene = qv::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    for (qv::Node* child : scene->getChildren())
        if (auto* screen = dynamic_cast<ParentScene*>(child)) return screen;
    return nullptr;
}

bool Navigator::isSwitchPending() const {
    return !pending_.expired() || qv::Director::getInstance()->getNextScene() != nullptr;
}

bool Navigator::goHome(const HomeDestination& where) {
    if (isSwitchPending()) return false;
    if (!homeMaker_) {
        qv::logError("Navigator: no home screen to go to (start-up did not hand in its maker)");
        return false;
    }
    return replaceScreen(homeMaker_(where));
}

bool Navigator::playLevel(int mode, int scene, int level, const std::string& modeTitle) {
    if (isSwitchPending()) return false;
    if (!levelMaker_) {
        qv::logError("Navigator: no game screen for the level (start-up did not hand in its maker)");
        return false;
    }
    return replaceScreen(levelMaker_(mode, scene, level, modeTitle));
}

bool Navigator::replaceScreen(qv::Scene* next) {
    if (!next || isSwitchPending()) return false;
    qv::Director::getInstance()->replaceScene(next);
    return true;
}

bool Navigator::switchAfter(ParentScene* host, float seconds, std::function<void()> finish) {
    if (!host || isSwitchPending()) return false;
    // The switch is pending while its call-back lives: until it runs, or until the host's
    // actions go with the host.
    auto token = std::make_shared<int>(0);
    pending_ = token;
    host->runAction(qv::Sequence::create(qv::DelayTime::create(seconds),
                                         qv::CallFunc::create([this, token, finish = std::move(finish)] {
                                             if (pending_.lock() == token) pending_.reset();
                                             if (finish) finish();
                                         })));
    return true;
}

bool Navigator::open(ParentScene* host, qv::Node* layer, int zOrder, int tag) {
    if (!host || !layer || isSwitchPending() || host->getChildByTag(tag)) return false;
    host->addChild(layer, zOrder, tag);
    return true;
}

qv::Node* Navigator::topLayer(const ParentScene* host, std::span<const int> tags) {
    if (!host) return nullptr;
    // The child drawn last among those of `tags`: the highest z-order, and of equal ones the
    // latest added, as the engine orders siblings when it draws them.
    qv::Node* top = nullptr;
    for (qv::Node* child : host->getChildren()) {
        if (std::find(tags.begin(), tags.end(), child->getTag()) == tags.end()) continue;
        if (!top || child->getLocalZOrder() > top->getLocalZOrder() ||
            (child->getLocalZOrder() == top->getLocalZOrder() &&
             child->getOrderOfArrival() > top->getOrderOfArrival()))
            top = child;
    }
    return top;
}

int Navigator::closeTop(ParentScene* host, std::span<const int> tags) {
    qv::Node* top = topLayer(host, tags);
    if (!top) return -1;
    const int tag = top->getTag();
    top->removeFromParent();
    // Removed at once, so a closing animation in progress never ends: clear the flag, unless
    // another layer of the host is still playing its own.
    bool stillClosing = false;
    for (qv::Node* child : host->getChildren())
        if (auto* layer = dynamic_cast<LayoutLayer*>(child))
            stillClosing = stillClosing || (layer->isClosing() && !layer->hasFinishedClosing());
    host->setPopupClosing(stillClosing);
    return tag;
}
