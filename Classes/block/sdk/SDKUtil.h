// The one door through which screens ask for advertising, rewarded videos, analytics,
// the rating flow and the SDK's Facebook login and share. On top of SDKInterface it
// keeps new players free of ads (gates on the stored star count), holds the call-backs
// that the Java side's answers must reach, and covers the screen with a loading overlay
// while a rewarded video starts. A process-wide singleton, engine thread only.
//
// Call-backs. A screen registers itself and one of its member functions:
//   SDKUtil::playVideo(this, &GameScene::playVideoCallBack, VIDEO_REWARDED);   // void()
//   SDKUtil::hasVideo(this, &GameScene::hasVideoCallback, VIDEO_REWARDED);     // bool(int)
// There is one registration of each kind (video, answer); a new one replaces the old one
// and a registration stays after its call-back has run. The target is held weakly (not
// retained): a screen that leaves the stage must withdraw what it registered with
//   void onExit() override { SDKUtil::unregisterTarget(this); Base::onExit(); }
// so that an answer never reaches a destroyed screen. As a safety net an answer is only
// delivered while its target can still be found in the running scene (or the scene about
// to run), by address and by the node's serial, so that a new screen made at a freed
// screen's address never takes its answer; otherwise it is dropped with a log line. An answer that Java gives
// at once, inside the very call that registered, is delivered even to a screen not yet on stage.
//
// Placements are plain ints passed to Java unchanged; the enums below name the ones the
// game uses.
#pragma once

#include <cstdint>
#include <functional>
#include <type_traits>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

enum VideoType : int {
    VIDEO_REWARDED = 0,  // every rewarded video and every video availability query
};

enum InterstitialType : int {
    INTERSTITIAL_VICTORY_QUERY = 1,  // availability query of the victory screen
    INTERSTITIAL_VICTORY = 2,        // shown by the victory screen, preloaded by the global schedule
};

enum BannerType : int {};  // no banner placement is used

enum NativeADType : int {
    NATIVE_VICTORY = 2,     // victory screen, grade pop-up, unlock pop-up
    NATIVE_HOME_BACK = 5,   // home screen back key (shown without the new-player gate)
    NATIVE_RATE = 6,        // rating pop-up, video-coin pop-up
    NATIVE_SETTINGS = 7,    // settings pop-up
    NATIVE_TASKS = 8,       // task screen
    NATIVE_DRAW = 9,        // lucky draw
    NATIVE_MORE_GAMES = 10  // more-games pop-up
};

class SDKUtil {
public:
    static SDKUtil* getInstance();

    // ---- Rewarded videos and availability queries (no new-player gate) ----
    // Shows the loading overlay, registers the video call-back, asks Java showVideo(type).
    template <class T, class C>
    static void playVideo(T* target, void (C::*member)(), int type) {
        getInstance()->startVideo(target, bindVideo(target, member), type);
    }
    // Register the answer call-back, then ask Java; the query's own result is not used,
    // the answer arrives through OnGetHasResponse.
    template <class T, class C, class R>
    static void hasVideo(T* target, R (C::*member)(int), int type) {
        getInstance()->ask(target, bindAnswer(target, member), Query::Video, type);
    }
    template <class T, class C, class R>
    static void hasInters(T* target, R (C::*member)(int), int type) {
        getInstance()->ask(target, bindAnswer(target, member), Query::Inters, type);
    }
    template <class T, class C, class R>
    static void facebookLogin(T* target, R (C::*member)(int)) {
        getInstance()->ask(target, bindAnswer(target, member), Query::FacebookLogin, 0);
    }
    template <class T, class C, class R>
    static void facebookShare(T* target, R (C::*member)(int)) {
        getInstance()->ask(target, bindAnswer(target, member), Query::FacebookShare, 0);
    }

    // Withdraws every registration whose target is `target` (screens call it from onExit).
    static void unregisterTarget(const qv::Node* target);
    [[nodiscard]] static bool isRegistered(const qv::Node* target);

    static bool isFacebookLogin();
    static void faceBookLogout();
    static void gotoRate();
    // -100 means no value. Key 1 is the interstitial spacing in seconds.
    static int getValue(int key);

    // ---- Advertising behind the new-player gate ("Star_Number" must be above the bound) ----
    static void addInterstitialEvent(int type);  // bound 5
    static void loadInterstitial(int type);      // bound 4
    static void addBannerEvent(int type);        // bound 5
    static void hideBanner(int type);            // bound 5
    static void addNativeEvent(int type);        // bound 5, placement 5 not gated
    static void hideNative(int type);            // as addNativeEvent
    static bool hasNative(int type);             // bound 5 for every placement, 5 included
    // Not gated.
    static void addVideoEvent(int type);
    static void loadVideo(int type);
    static void loadNative(int type);

    // ---- Analytics ----
    static void startLevel(int level);
    static void finishLevel(int level);
    static void failLevel(int level);
    static void dataPoint(const char* event, const char* value, const char* extra);
    static void umUserEvent(const char* kind, const char* name, int first, int second);
    static void addUserEvent(const char* kind, const char* name);  // does nothing

    // ---- Answers from the SDK (the JNI callbacks, the simulated SDK) ----
    static void OnGetVideoResponse(int result, int second);
    static void OnGetHasResponse(int result, int second);

    // The loading overlay of the video that is starting, or null.
    [[nodiscard]] static qv::Node* getLoadingOverlay();
    // Forgets every registration and the overlay (tests, host shutdown).
    static void reset();

    static constexpr float kOverlaySeconds = 5.0f;

private:
    enum class Query { Video, Inters, FacebookLogin, FacebookShare };

    template <class Fn>
    struct Registration {
        const qv::Node* target = nullptr;  // weak: compared, never touched unless found on stage
        uint64_t serial = 0;               // the target's serial, never reused
        Fn call;
        bool registering = false;  // the registering call is still running
        explicit operator bool() const { return target != nullptr && bool(call); }
        // `node` is alive (the caller has it): its serial tells it from a freed target.
        [[nodiscard]] bool holds(const qv::Node* node) const {
            return node && node == target && node->getSerial() == serial;
        }
        void clear() {
            target = nullptr;
            serial = 0;
            call = nullptr;
            registering = false;
        }
    };

    // The member may belong to a base class of the target's class.
    template <class T, class C>
    static std::function<void()> bindVideo(T* target, void (C::*member)()) {
        static_assert(std::is_base_of_v<qv::Node, T>, "a call-back target is a screen (a node)");
        static_assert(std::is_base_of_v<C, T>, "the call-back must be a member of the target");
        C* obj = target;
        return [obj, member] { (obj->*member)(); };
    }
    template <class T, class C, class R>
    static std::function<void(int)> bindAnswer(T* target, R (C::*member)(int)) {
        static_assert(std::is_base_of_v<qv::Node, T>, "a call-back target is a screen (a node)");
        static_assert(std::is_base_of_v<C, T>, "the call-back must be a member of the target");
        C* obj = target;
        return [obj, member](int result) { (void)(obj->*member)(result); };
    }

    SDKUtil() = default;
    void startVideo(const qv::Node* target, std::function<void()> call, int type);
    void ask(const qv::Node* target, std::function<void(int)> call, Query query, int type);
    void showLoadingOverlay();
    void removeLoadingOverlay();
    template <class Fn>
    static bool mayDeliver(Registration<Fn>& r);

    Registration<std::function<void()>> video_;
    Registration<std::function<void(int)>> answer_;
    qv::RefPtr<qv::Node> overlay_;
};
