/*
 * Stands between the game's screens and SDKInterface. A screen starts a video or asks a question
 * with a node and a call-back, the request goes down through SDKInterface, and the answer comes
 * back through OnGetVideoResponse or OnGetHasResponse, which run the stored call-back only while
 * that node is on stage or the asking call is still running. Videos have one slot and the other
 * questions share a second, so a new request replaces the one waiting in its slot. The remaining
 * calls pass through, some of them only once the player has enough stars.
 */
#include "Classes/block/sdk/SDKUtil.h"

#include <cstdio>

#include "Classes/block/frame/LayerTags.h"
#include "Classes/block/frame/StoredState.h"
#include "Classes/block/sdk/SDKInterface.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RotateActions.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {
// The new-player gate: true while the player's stars are not above `bound` (no ads yet).
bool newPlayer(int bound) {
    // The bound itself still counts as new: with 5, a player with 5 stars is held back and one
    // with 6 is not.
    return state::Star_Number.get() <= bound;
}

// 16 bytes are enough for the longest 32-bit value, "-2147483648": 11 characters and the
// terminator.
std::string decimal(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", v);
    return buf;
}

// The registered target is never touched: only nodes of the live tree are read, and one
// is the target when both its address and its serial match.
bool contains(const qv::Node* root, const qv::Node* target, uint64_t serial) {
    // The address alone proves nothing, since a new node may be created where a destroyed one lay.
    if (root == target && root->getSerial() == serial) return true;
    for (const qv::Node* c : root->getChildren())
        if (contains(c, target, serial)) return true;
    return false;
}

bool onStage(const qv::Node* target, uint64_t serial) {
    qv::Director* d = qv::Director::peekInstance();
    if (!d) return false;
    // The next scene counts too, so a screen that asks while its scene is still waiting to take
    // over keeps its answer.
    for (const qv::Node* root : {static_cast<const qv::Node*>(d->getRunningScene()),
                                 static_cast<const qv::Node*>(d->getNextScene())})
        if (root && contains(root, target, serial)) return true;
    return false;
}

// Marks a registration as "inside its registering call" for the call's duration.
template <class R>
struct Registering {
    R& r;
    // An answer may arrive inside the very call that asks for it, when the asking node may not be
    // in a scene yet; the flag lets mayDeliver skip the stage test for that time.
    explicit Registering(R& reg) : r(reg) { r.registering = true; }
    ~Registering() { r.registering = false; }
};
}  // namespace

SDKUtil* SDKUtil::getInstance() {
    // Never destroyed: it may hold a node, which must not be released after the engine
    // has gone at process exit.
    static SDKUtil* instance = new SDKUtil();
    return instance;
}

// ---- Registrations ----

template <class Fn>
bool SDKUtil::mayDeliver(Registration<Fn>& r) {
    if (!r) return false;
    // A null target matches no node, so it can get at most an answer that arrives during the
    // asking call.
    if (r.registering || onStage(r.target, r.serial)) return true;
    qv::logWarning("SDK answer dropped: the screen that asked for it has left the stage");
    r.clear();
    return false;
}

void SDKUtil::unregisterTarget(const qv::Node* target) {
    if (!target) return;
    SDKUtil* u = getInstance();
    if (u->video_.holds(target)) u->video_.clear();
    if (u->answer_.holds(target)) u->answer_.clear();
}

bool SDKUtil::isRegistered(const qv::Node* target) {
    SDKUtil* u = getInstance();
    return target && (u->video_.holds(target) || u->answer_.holds(target));
}

void SDKUtil::startVideo(const qv::Node* target, std::function<void()> call, int type) {
    // The overlay must come before the request: an answer given inside addVideoEvent removes it,
    // and one shown afterwards would stay until its timer ran out.
    showLoadingOverlay();
    video_.target = target;
    // Read now, while the caller's node is certainly alive; later the stored pointer is only
    // compared.
    video_.serial = target ? target->getSerial() : 0;
    video_.call = std::move(call);
    Registering<decltype(video_)> scope(video_);
    addVideoEvent(type);
}

void SDKUtil::ask(const qv::Node* target, std::function<void(int)> call, Query query, int type) {
    answer_.target = target;
    answer_.serial = target ? target->getSerial() : 0;
    answer_.call = std::move(call);
    Registering<decltype(answer_)> scope(answer_);
    // The return values are ignored, because results reach the call-back through OnGetHasResponse.
    // An answer is not matched to its query: it goes to whoever asked last.
    switch (query) {
        case Query::Video:
            SDKInterface::hasVideo(type);
            break;
        case Query::Inters:
            SDKInterface::hasInters(type);
            break;
        case Query::FacebookLogin:
            SDKInterface::facebookLogin();
            break;
        case Query::FacebookShare:
            SDKInterface::facebookShare();
            break;
    }
}

// ---- Loading overlay ----

void SDKUtil::showLoadingOverlay() {
    removeLoadingOverlay();
    qv::Director* d = qv::Director::getInstance();
    qv::Scene* scene = d->getRunningScene();
    if (!scene) return;
    qv::Size win = d->getWinSize();
    qv::LayerColor* panel = qv::LayerColor::create(qv::Color4B(0, 0, 0, 100), win.width, win.height);
    if (!panel) return;
    panel->setName("VideoLoading");
    auto* swallow = qv::EventListenerTouchOneByOne::create();
    // Together with the true from onTouchBegan this claims the touch, so nothing below the panel
    // reacts while the video is awaited.
    swallow->setSwallowTouches(true);
    swallow->onTouchBegan = [](qv::Touch*, qv::Event*) { return true; };
    d->getEventDispatcher()->addEventListenerWithSceneGraphPriority(swallow, panel);
    scene->addChild(panel, zorder::kVideoOverlay);
    overlay_ = panel;
    // The way out when no answer comes: the panel removes itself after kOverlaySeconds. The video
    // registration stays, so a late answer can still be delivered.
    panel->runAction(qv::Sequence::create(qv::DelayTime::create(kOverlaySeconds),
                                          qv::CallFunc::create([panel] {
                                              SDKUtil* u = getInstance();
                                              // Forgets the panel only if it is still the tracked
                                              // one; a newer overlay must keep its reference.
                                              if (u->overlay_.get() == panel) u->overlay_.reset();
                                          }),
                                          qv::RemoveSelf::create()));
    if (qv::Sprite* spinner = qv::Sprite::create("loading_video.png")) {
        spinner->setPosition(win.width / 2, win.height * 0.6f);
        panel->addChild(spinner, zorder::kVideoOverlay);
        spinner->runAction(qv::RepeatForever::create(qv::RotateBy::create(3.0f, 360.0f)));
    }
}

void SDKUtil::removeLoadingOverlay() {
    // The local reference keeps the node alive through its removal, while overlay_ is already
    // empty. The parent check covers a panel that has already left its scene.
    qv::RefPtr<qv::Node> overlay = std::move(overlay_);
    overlay_.reset();
    if (overlay && overlay->getParent()) overlay->removeFromParent();
}

qv::Node* SDKUtil::getLoadingOverlay() {
    return getInstance()->overlay_.get();
}

void SDKUtil::reset() {
    SDKUtil* u = getInstance();
    u->video_.clear();
    u->answer_.clear();
    // Only drops the reference; a panel still in a scene is not detached here.
    u->overlay_.reset();
}

// ---- Answers ----

void SDKUtil::OnGetVideoResponse(int result, int /*second*/) {
    SDKUtil* u = getInstance();
    u->removeLoadingOverlay();
    // Only 1 runs the call-back. Any other result ends the wait but leaves the registration in
    // place.
    if (result != 1) {
        qv::logInfo("fail");
        return;
    }
    if (!mayDeliver(u->video_)) return;
    // A copy: the call-back may register again, replacing the stored one while it runs.
    std::function<void()> call = u->video_.call;
    // Delivery does not empty the slot, so another answer runs the call-back again while its node
    // is on stage.
    call();
}

void SDKUtil::OnGetHasResponse(int result, int /*second*/) {
    qv::logf("getHasResult : %d", result);
    SDKUtil* u = getInstance();
    if (!mayDeliver(u->answer_)) return;
    std::function<void(int)> call = u->answer_.call;
    // Unlike a video's, every result is handed on, 0 included; the call-back decides what it
    // means.
    call(result);
}

// ---- Pass-through and gated calls ----

bool SDKUtil::isFacebookLogin() {
    return SDKInterface::isFacebookLogin();
}
void SDKUtil::faceBookLogout() {
    SDKInterface::facebookLoginOut();
}
void SDKUtil::gotoRate() {
    SDKInterface::toRate();
}
int SDKUtil::getValue(int key) {
    return SDKInterface::getValue(key);
}

void SDKUtil::addInterstitialEvent(int type) {
    if (newPlayer(5)) return;
    SDKInterface::showInters(type);
}
void SDKUtil::loadInterstitial(int type) {
    // One star lower than the gate for showing: at 5 stars an interstitial is loaded already, at 6
    // it may be shown.
    if (newPlayer(4)) return;
    SDKInterface::loadInters(type);
}
void SDKUtil::addBannerEvent(int type) {
    if (newPlayer(5)) return;
    SDKInterface::showBanner(type);
}
void SDKUtil::hideBanner(int type) {
    if (newPlayer(5)) return;
    SDKInterface::hideBanner(type);
}
void SDKUtil::addNativeEvent(int type) {
    // NATIVE_HOME_BACK is exempt from the gate; hideNative must keep the same exception, or that
    // placement could be shown to a new player and never hidden.
    if (type != NATIVE_HOME_BACK && newPlayer(5)) return;
    SDKInterface::showNative(type);
}
void SDKUtil::hideNative(int type) {
    if (type != NATIVE_HOME_BACK && newPlayer(5)) return;
    SDKInterface::hideNative(type);
}
bool SDKUtil::hasNative(int type) {
    // No exception here: up to 5 stars the answer is false even for NATIVE_HOME_BACK, without
    // asking the SDK.
    if (newPlayer(5)) return false;
    return SDKInterface::hasNative(type);
}

void SDKUtil::addVideoEvent(int type) {
    SDKInterface::showVideo(type);
}
void SDKUtil::loadVideo(int type) {
    SDKInterface::loadVideo(type);
}
void SDKUtil::loadNative(int type) {
    SDKInterface::loadNative(type);
}

void SDKUtil::startLevel(int level) {
    // The Java side takes the level as text; the temporary string lives until the call returns.
    SDKInterface::startLevel(decimal(level).c_str());
}
void SDKUtil::finishLevel(int level) {
    SDKInterface::finishLevel(decimal(level).c_str());
}
void SDKUtil::failLevel(int level) {
    SDKInterface::failLevel(decimal(level).c_str());
}
void SDKUtil::dataPoint(const char* event, const char* value, const char* extra) {
    SDKInterface::dataPoint(event, value, extra);
}
void SDKUtil::umUserEvent(const char* kind, const char* name, int first, int second) {
    SDKInterface::umUserEvent(kind, name, first, second);
}
void SDKUtil::addUserEvent(const char*, const char*) {}
