/*
 * loadLayout sets up the root and its timeline as a pair, and playOnce drives that timeline for
 * opening and closing alike. close picks the host whose flag is raised and remembers it in
 * flagHost_, then ends in finishClosing through either the timeline or a timed action. Both
 * finishClosing and onExit lower the flag and null flagHost_, so whichever comes first does the
 * work and the other finds nothing left to do.
 */
#include "Classes/block/frame/LayoutLayer.h"

#include "Classes/block/frame/ParentScene.h"
#include "Classes/block/frame/PopupConventions.h"
#include "Classes/block/sdk/SDKUtil.h"
#include "engine/actions/Actions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Director.h"
#include "engine/ui/Widget.h"

bool LayoutLayer::loadLayout(const std::string& path, int zOrder, Fit fit) {
    qv::Node* root = qv::LayoutReader::createNode(path);
    if (!root) return false;
    // The old root goes only after the new one has been created, so a failed load leaves the
    // current layout in place.
    if (root_) root_->removeFromParent();
    root_ = root;
    addChild(root_, zOrder);
    if (fit == Fit::Screen) fitLayoutToScreen(root_);
    // Assigned even when null, so a layout without an animation does not keep the timeline of the
    // root it replaced.
    timeline_ = qv::LayoutReader::createTimeline(path);
    if (timeline_) {
        root_->runAction(timeline_);
        timeline_->gotoFrameAndPause(0);
    }
    return true;
}

void LayoutLayer::playOnce(int from, int to, std::function<void()> atEnd) {
    // Without a timeline the end counts as reached at once, so a caller waiting for atEnd is not
    // left hanging.
    if (!timeline_) {
        if (atEnd) atEnd();
        return;
    }
    if (atEnd) {
        timeline_->setLastFrameCallFunc([tl = timeline_, atEnd = std::move(atEnd)] {
            tl->clearLastFrameCallFunc();
            atEnd();
        });
    } else {
        // Otherwise the call-back of an earlier, interrupted range would run at the end of this
        // one.
        timeline_->clearLastFrameCallFunc();
    }
    timeline_->play(from, to, false);
}

qv::ui::Widget* LayoutLayer::onButton(std::string_view name, std::function<void()> action,
                                      std::string sound) {
    auto* w = find<qv::ui::Widget>(name);
    if (w) w->addTouchEventListener(buttonHandler(std::move(action), std::move(sound)));
    return w;
}

void LayoutLayer::setCloseRange(int from, int to) {
    closeFrom_ = from;
    closeTo_ = to;
}

void LayoutLayer::setCloseDelay(float seconds) {
    // A negative start makes close take the timed wait, so of setCloseRange and setCloseDelay the
    // later call wins.
    closeFrom_ = closeTo_ = -1;
    closeDelay_ = seconds;
}

void LayoutLayer::claimAllTouches() {
    auto* listener = qv::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](qv::Touch*, qv::Event*) { return true; };
    listener->onTouchEnded = [](qv::Touch*, qv::Event*) {};
    listener->setSwallowTouches(true);
    qv::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void LayoutLayer::close() {
    if (closing_) return;
    closing_ = true;
    ParentScene* host = ParentScene::hostOf(getParent());
    // A GameScreenOnly layer on the home screen, for example, ends with no host here and closes
    // without raising a flag.
    if (closingFlag_ == ClosingFlag::None ||
        (closingFlag_ == ClosingFlag::GameScreenOnly && host && !host->isGameScreen()))
        host = nullptr;
    flagHost_ = host;
    if (flagHost_) flagHost_->setPopupClosing(true);
    // With neither a range nor a delay set, the wait is 0 seconds, but finishClosing still comes
    // through an action rather than directly from close.
    if (timeline_ && closeFrom_ >= 0) {
        playOnce(closeFrom_, closeTo_, [this] { finishClosing(); });
    } else {
        runAction(qv::Sequence::create(qv::DelayTime::create(closeDelay_),
                                       qv::CallFunc::create([this] { finishClosing(); })));
    }
}

void LayoutLayer::finishClosing() {
    finishedClosing_ = true;
    if (flagHost_) flagHost_->setPopupClosing(false);
    // Nulled before removeFromParent, so onExit does not lower the flag a second time.
    flagHost_ = nullptr;
    // The layer may be gone once it has left its parent: keep the call-back on the stack.
    std::function<void()> after = std::move(afterClosing_);
    afterClosing_ = nullptr;
    removeFromParent();
    if (after) after();
}

void LayoutLayer::onExit() {
    qv::Layer::onExit();
    // Removed while closing (the back key): the animation's end never comes.
    if (flagHost_) flagHost_->setPopupClosing(false);
    flagHost_ = nullptr;
    SDKUtil::unregisterTarget(this);
}
