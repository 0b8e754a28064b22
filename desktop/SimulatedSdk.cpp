/*
 * Answers the game's ad, login and analytics calls on the spot, with scene nodes for what must be
 * seen and a local file for what must be recorded. Answers funnel through answerLater, which drops
 * them during a replay, and deliverLater, which queues them for the engine thread, tells the
 * observer and then calls SDKUtil. The observer and the replay switch are shared by the whole
 * process, not kept per backend. Analytics calls each build one JSON object and hand it to append,
 * which opens and closes the file every time.
 */
#include "desktop/SimulatedSdk.h"

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "Classes/block/frame/CommonTool.h"
#include "Classes/block/frame/GlobalSchedule.h"
#include "Classes/block/sdk/SDKUtil.h"
#include "desktop/SimulatedNativeAd.h"
#include "desktop/SimulatedVideoOverlay.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace qv::desktop {

namespace {
// Building a std::string from a null pointer is undefined, so a null argument from the game is
// recorded as an empty string.
std::string text(const char* s) {
    return s ? s : "";
}

SimulatedSdk::AnswerObserver& answerObserver() {
    static SimulatedSdk::AnswerObserver observer;
    return observer;
}
bool g_answersFromScript = false;

// The SDK's own answer, unless a replay gives them.
void answerLater(const char* kind, int result) {
    // The switch is read when the answer falls due, not when the game asked: for a video that is
    // the end of the overlay.
    if (g_answersFromScript) {
        qv::logf("simulated SDK: the %s answer %d is left to the script", kind, result);
        return;
    }
    SimulatedSdk::deliverLater(kind, result);
}
void answerLater(int result) {
    answerLater("has", result);
}

// The scene a native ad card goes on: the one about to run when a change is pending (a
// screen that shows an ad while it is being built), else the running one.
qv::Scene* stage() {
    qv::Director* d = qv::Director::getInstance();
    return d->getNextScene() ? d->getNextScene() : d->getRunningScene();
}

nlohmann::json event(const char* call) {
    using namespace std::chrono;
    return {{"call", call}, {"ts", duration_cast<seconds>(system_clock::now().time_since_epoch()).count()}};
}
}  // namespace

SimulatedSdk::SimulatedSdk(std::string dataDir) : dataDir_(std::move(dataDir)) {}

void SimulatedSdk::setAnswerObserver(AnswerObserver observer) {
    answerObserver() = std::move(observer);
}

void SimulatedSdk::setAnswersFromScript(bool fromScript) {
    g_answersFromScript = fromScript;
}

// Answers come back later, on the engine thread, as the Java side's would.
void SimulatedSdk::deliverLater(const std::string& kind, int result) {
    // Every kind other than "video" counts as "has". The queued lambda keeps this bool, not the
    // string reference, which may be gone by the time it runs.
    const bool video = kind == "video";
    qv::Director::getInstance()->performInEngineThread([video, result] {
        // The observer is looked up at delivery and runs before the game's handler, so it sees an
        // answer ahead of anything that answer sets off. Script answers sent through here reach it
        // too.
        if (answerObserver()) answerObserver()(video ? "video" : "has", result);
        if (video)
            SDKUtil::OnGetVideoResponse(result, 0);
        else
            SDKUtil::OnGetHasResponse(result, 0);
    });
}

void SimulatedSdk::showInters(int type) {
    qv::logf("simulated SDK: interstitial %d", type);
}
void SimulatedSdk::showBanner(int type) {
    qv::logf("simulated SDK: banner %d", type);
}
void SimulatedSdk::showNative(int type) {
    qv::logf("simulated SDK: native ad %d", type);
    qv::Scene* scene = stage();
    if (!scene || SimulatedNativeAd::find(scene, type)) return;
    // placeFor searches this scene's children for a game screen to pick the strip's height, so the
    // scene passed must be the one that gets the card.
    if (auto* card = SimulatedNativeAd::create(type, SimulatedNativeAd::placeFor(type, scene)))
        scene->addChild(card, SimulatedNativeAd::kZOrder);
}
void SimulatedSdk::hideNative(int type) {
    qv::Director* d = qv::Director::getInstance();
    // During a scene change the card may be on either scene. There may be no next scene; find
    // returns null for a null one.
    for (qv::Scene* scene : {d->getRunningScene(), d->getNextScene()})
        if (SimulatedNativeAd* card = SimulatedNativeAd::find(scene, type)) card->removeFromParent();
}
bool SimulatedSdk::hasNative(int) {
    return true;
}

bool SimulatedSdk::hasVideo(int) {
    answerLater(1);
    return true;
}
// An interstitial is there once the ad counter has reached the spacing the game keeps.
bool SimulatedSdk::hasInters(int) {
    // With a spacing of 3, a count of 2 gives false and a queued 0; a count of 3 gives true and a
    // queued 1.
    const bool ready = GlobalSchedule::getAdTimes() >= CommonTool::getInstance()->interstitialSpacing();
    answerLater(ready ? 1 : 0);
    return ready;
}

void SimulatedSdk::showVideo(int) {
    auto deliver = [] { answerLater("video", 1); };
    qv::Director* d = qv::Director::getInstance();
    qv::Scene* scene = d->getRunningScene();
    SimulatedVideoOverlay* overlay = scene ? SimulatedVideoOverlay::create(kVideoSeconds, deliver) : nullptr;
    if (!overlay) {
        // Nothing to show it on: the video "plays" in no time.
        deliver();
        return;
    }
    scene->addChild(overlay, SimulatedVideoOverlay::kZOrder);
}

void SimulatedSdk::startLevel(const char* level) {
    auto e = event("startLevel");
    e["level"] = text(level);
    // Indent -1 keeps the object on one line, and the replace handler substitutes invalid UTF-8
    // where dump would otherwise throw.
    append(e.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}
void SimulatedSdk::finishLevel(const char* level) {
    auto e = event("finishLevel");
    e["level"] = text(level);
    append(e.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}
void SimulatedSdk::failLevel(const char* level) {
    auto e = event("failLevel");
    e["level"] = text(level);
    append(e.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}
void SimulatedSdk::umUserEvent(const char* kind, const char* name, int first, int second) {
    auto e = event("umUserEvent");
    e["kind"] = text(kind);
    e["name"] = text(name);
    e["first"] = first;
    e["second"] = second;
    append(e.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}
void SimulatedSdk::dataPoint(const char* ev, const char* value, const char* extra) {
    auto e = event("dataPoint");
    e["event"] = text(ev);
    e["value"] = text(value);
    e["extra"] = text(extra);
    append(e.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

bool SimulatedSdk::isFacebookLogin() {
    return *facebookLoggedIn_;
}

void SimulatedSdk::facebookLogin() {
    qv::logInfo("simulated SDK: Facebook login");
    // A weak pointer lets the overlay finish after this backend is destroyed: lock then yields
    // null and only the answer goes out.
    std::weak_ptr<bool> state = facebookLoggedIn_;
    answerAfterFacebookOverlay([state] {
        if (auto s = state.lock()) *s = true;
    });
}

void SimulatedSdk::facebookShare() {
    qv::logInfo("simulated SDK: Facebook share");
    answerAfterFacebookOverlay(nullptr);
}

void SimulatedSdk::facebookLoginOut() {
    qv::logInfo("simulated SDK: Facebook logout");
    *facebookLoggedIn_ = false;
}

void SimulatedSdk::answerAfterFacebookOverlay(std::function<void()> before) {
    auto deliver = [before = std::move(before)] {
        // State changes before the answer is queued, so the game's handler already finds
        // isFacebookLogin() true. It changes even when a replay drops the answer.
        if (before) before();
        answerLater("has", 1);
    };
    qv::Director* d = qv::Director::getInstance();
    qv::Scene* scene = d->getRunningScene();
    SimulatedVideoOverlay* overlay =
        scene ? SimulatedVideoOverlay::create(kFacebookSeconds, deliver) : nullptr;
    if (!overlay) {
        // Queued rather than called, so that the login flag does not change while facebookLogin is
        // still running.
        d->performInEngineThread(deliver);
        return;
    }
    overlay->setName(kFacebookOverlayName);
    overlay->getBarFill()->setColor(qv::Color3B{66, 103, 178});  // Facebook blue, not the video's green
    scene->addChild(overlay, SimulatedVideoOverlay::kZOrder);
}
void SimulatedSdk::toRate() {
    qv::logInfo("simulated SDK: rating page");
}

std::string SimulatedSdk::analyticsPath() const {
    std::string dir = dataDir_.empty() ? qv::FileUtils::getInstance().getWritablePath() : dataDir_;
    if (dir.empty()) return {};
    // Both "data" and "data/" give "data/analytics.jsonl".
    if (dir.back() != '/') dir.push_back('/');
    return dir + kAnalyticsFile;
}

void SimulatedSdk::append(const std::string& jsonLine) {
    const std::string path = analyticsPath();
    FILE* f = path.empty() ? nullptr : std::fopen(path.c_str(), "ab");
    if (!f) {
        // Logs once per run of failed opens; a successful open clears the flag, so a later failure
        // is reported again.
        if (!warned_)
            qv::logWarning("simulated SDK: cannot append to \"" + path + "\"; analytics are not kept");
        warned_ = true;
        return;
    }
    warned_ = false;
    // One write per line, so a line is never split between two events.
    std::string line = jsonLine + "\n";
    bool ok = std::fwrite(line.data(), 1, line.size(), f) == line.size();
    // fclose comes first in the condition so that it runs even after a short write. Its result
    // counts because buffered bytes may only reach the disk here.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) qv::logWarning("simulated SDK: writing \"" + path + "\" failed");
}

}  // namespace qv::desktop
