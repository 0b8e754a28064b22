#include "Classes/block/frame/Navigator.h"

#include <memory>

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
    for (int tag : tags)
        if (qv::Node* layer = host->getChildByTag(tag)) return layer;
    return nullptr;
}

int Navigator::closeTop(ParentScene* host, std::span<const int> tags) {
    qv::Node* top = topLayer(host, tags);
    if (!top) return -1;
    const int tag = top->getTag();
    top->removeFromParent();
    // Removed at once, so a closing animation in progress never ends: clear the flag.
    host->setPopupClosing(false);
    return tag;
}
