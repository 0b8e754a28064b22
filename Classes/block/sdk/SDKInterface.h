// The native side of the Java SDK: one static function per static method of the Java
// class SDKJavaClassName. Only SDKUtil calls these; screens go through SDKUtil.
// Behind the functions sits one SdkBackend chosen by the host (the "seam"): the JNI
// bridge, no SDK at all, or a host's own (the desktop's simulated SDK). SDKInterface owns it.
//
// Checklist of the JNI bridge
//  Implemented
//  [x] JNI_OnLoad (jni/JniEntry.cpp) keeps the JavaVM and creates the one AppDelegate.
//  [x] The JNIEnv of the calling thread; a thread that is not attached yet is attached,
//      and detached again when it ends.
//  [x] Static methods looked up by class path, name and JNI signature on every call
//      (class "com/marrowickgame/MarrowickGameSdk"), signatures exactly as the Java side
//      declares them (table below).
//  [x] Fallbacks when the VM, the class or the method is missing: queries false,
//      getValue -100, void calls do nothing. Missing methods are logged once each.
//  [x] Texts cross as real UTF-16 (NewString / GetStringRegion), not modified UTF-8, so
//      accents, CJK and emoji arrive intact; malformed UTF-8 becomes U+FFFD.
//  [x] Every local reference made here (Java strings, the class) is deleted after the
//      call, strings first, then the class.
//  [x] Pending Java exceptions are cleared after every lookup and call; one thrown by a
//      Java method is logged with its class and message and the fallback is returned.
//  [x] The two native callbacks, Java_com_marrowickgame_MarrowickGameSdk_VideoCallBack and
//      ..._HasCallBack (jni/MarrowickGameSdkNatives.cpp), hand (result, second) to
//      SDKUtil::OnGetVideoResponse / OnGetHasResponse; the second int is not used.
//  [x] Modes: none, jni (the default; without a VM it is the same as none), simulated.
//  Not implemented (on purpose)
//  [ ] No caching of classes or method ids: each call looks its method up again (calls
//      are rare: a few per screen).
//  [ ] No thread hop: the answers run on the thread Java calls them on, which must be
//      the engine thread. Threads attached from native code find classes through the
//      system class loader only (the game calls Java from the engine thread, which Java
//      owns).
//  [ ] No Java -> native texts in this API (answers are ints); JniHelper::toStdString is
//      there for the bridges that need it.
//  [ ] Nothing of the Facebook plug-in class (that is FacebookInterface's).
//
// Native function          Java method          Signature                                        Missing
// showInters(int)          showInters           (I)V                                             -
// loadInters(int)          loadInters           (I)V                                             -
// showBanner(int)          showBanner           (I)V                                             -
// hideBanner(int)          hideBanner           (I)V                                             -
// showNative(int)          showNative           (I)V                                             -
// hideNative(int)          hideNative           (I)V                                             -
// loadNative(int)          loadNative           (I)V                                             -
// hasNative(int)           hasNative            (I)Z                                             false
// showVideo(int)           showVideo            (I)V                                             -
// loadVideo(int)           loadVideo            (I)V                                             -
// hasVideo(int)            hasVideo             (I)Z                                             false
// hasInters(int)           hasInters            (I)Z                                             false
// startLevel(text)         UMStartLevel         (Ljava/lang/String;)V                            -
// finishLevel(text)        UMFinishLevel        (Ljava/lang/String;)V                            -
// failLevel(text)          UMFailLevel          (Ljava/lang/String;)V                            -
// umUserEvent(k, n, a, b)  UMUserAgent          (Ljava/lang/String;Ljava/lang/String;II)V        -
// dataPoint(e, v, x)       dataPoint            (Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V  -
// getValue(int)            getValue             (I)I                                             -100
// isFacebookLogin()        isFacebookLogin      ()Z                                              false
// facebookLogin()          facebookLogin        ()V                                              -
// facebookShare()          facebookShare        ()V                                              -
// facebookLoginOut()       facebookLoginOut     ()V                                              -
// toRate()                 toRate               ()V                                              -
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "Classes/block/sdk/SdkBackend.h"

// Which SDK stands behind the bridge.
enum class SdkMode {
    None,       // no Java: every call gives its fallback
    Jni,        // the Java SDK through JNI (the phone, the JVM test)
    Simulated,  // the desktop stand-in: videos after a 2 s overlay, analytics to analytics.jsonl
};

class SDKInterface {
public:
    static void showInters(int type);
    static void loadInters(int type);
    static void showBanner(int type);
    static void hideBanner(int type);
    static void showNative(int type);
    static void hideNative(int type);
    static void loadNative(int type);
    static bool hasNative(int type);
    static void showVideo(int type);
    static void loadVideo(int type);
    static bool hasVideo(int type);
    static bool hasInters(int type);
    static void startLevel(const char* level);
    static void finishLevel(const char* level);
    static void failLevel(const char* level);
    static void umUserEvent(const char* kind, const char* name, int first, int second);
    static void dataPoint(const char* event, const char* value, const char* extra);
    static int getValue(int key);
    static bool isFacebookLogin();
    static void facebookLogin();
    static void facebookShare();
    static void facebookLoginOut();
    static void toRate();

    // ---- The seam, for hosts and tests ----
    // Switches to a built-in mode: None or Jni. The simulated SDK is the desktop
    // program's (desktop/SimulatedSdk.h), installed with setBackend(..., Simulated).
    static void useMode(SdkMode mode);
    // Installs any backend (tests' recording double); `mode` is what getMode() reports.
    static void setBackend(std::unique_ptr<SdkBackend> backend, SdkMode mode = SdkMode::Jni);
    [[nodiscard]] static SdkMode getMode();
    [[nodiscard]] static SdkBackend& backend();
    // "none", "jni", "simulated" (the desktop's --sdk values); nullopt for anything else.
    [[nodiscard]] static std::optional<SdkMode> parseMode(std::string_view name);
};
