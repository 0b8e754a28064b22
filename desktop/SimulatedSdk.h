// The desktop's SDK, so that every video and analytics flow can be tried without a phone:
//  - availability queries (hasVideo, hasNative) answer 1, hasInters 1 once the ad counter
//    ("Ad_Times") has reached the game's interstitial spacing and 0 before; the
//    asynchronous answer of hasVideo / hasInters comes on the next frame through SDKUtil's
//    answer path;
//  - showVideo puts a SimulatedVideoOverlay on top of the running scene; after 2 s of
//    director time it goes away and the video answer 1 follows through SDKUtil's video path;
//  - analytics (dataPoint, umUserEvent, level start/finish/fail) are appended, one JSON
//    object per line, to "analytics.jsonl" in the data directory;
//  - the SDK's Facebook login and share succeed: a short overlay (kFacebookSeconds, named
//    kFacebookOverlayName), then the answer 1 through SDKUtil's answer path; after a login
//    isFacebookLogin() is true until a logout or the end of the program. A login or share
//    whose overlay is taken off the stage early (a scene change) gets no answer;
//  - showNative puts a SimulatedNativeAd card on the running scene where the phone would
//    draw that placement (one card a placement), hideNative takes it away; the card also
//    goes with its scene;
//  - getValue has no values (-100), interstitials and banners are only logged.
// Every asynchronous answer reaches the game between two frames (queued for the engine
// thread), as the phone's Java answers do; an observer sees each as it is delivered (the
// recorder writes them down), and a replay gives them from its script instead
// (setAnswersFromScript): the SDK's own answers are then dropped.
// Owned by SDKInterface. Engine thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Classes/block/sdk/SdkBackend.h"

namespace qv::desktop {

class SimulatedSdk : public SdkBackend {
public:
    static constexpr const char* kAnalyticsFile = "analytics.jsonl";
    static constexpr float kVideoSeconds = 2.0f;
    static constexpr float kFacebookSeconds = 1.0f;
    static constexpr const char* kFacebookOverlayName = "SimulatedFacebook";

    // `dataDir`: where analytics.jsonl goes; empty = the writable directory of
    // qv::FileUtils at the time of each event.
    explicit SimulatedSdk(std::string dataDir = {});

    void showInters(int type) override;
    void showBanner(int type) override;
    void showNative(int type) override;
    void hideNative(int type) override;
    bool hasNative(int type) override;
    void showVideo(int type) override;
    bool hasVideo(int type) override;
    bool hasInters(int type) override;

    void startLevel(const char* level) override;
    void finishLevel(const char* level) override;
    void failLevel(const char* level) override;
    void umUserEvent(const char* kind, const char* name, int first, int second) override;
    void dataPoint(const char* event, const char* value, const char* extra) override;

    bool isFacebookLogin() override;
    void facebookLogin() override;
    void facebookShare() override;
    void facebookLoginOut() override;
    void toRate() override;

    // Answer kinds: "has" (SDKUtil::OnGetHasResponse) and "video" (OnGetVideoResponse).
    using AnswerObserver = std::function<void(const char* kind, int result)>;
    static void setAnswerObserver(AnswerObserver observer);
    static void setAnswersFromScript(bool fromScript);
    // An answer delivered at the start of the next frame (a replay's, or the SDK's own).
    static void deliverLater(const std::string& kind, int result);

    // The file analytics go to, or "" when no data directory is known.
    [[nodiscard]] std::string analyticsPath() const;

private:
    void append(const std::string& jsonLine);
    // The Facebook overlay; when it is over `before` runs, then the answer 1.
    void answerAfterFacebookOverlay(std::function<void()> before);
    std::string dataDir_;
    bool warned_ = false;
    // Shared with the overlays under way, which may outlive this backend.
    std::shared_ptr<bool> facebookLoggedIn_ = std::make_shared<bool>(false);
};

}  // namespace qv::desktop
