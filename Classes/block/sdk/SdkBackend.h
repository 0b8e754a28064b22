// What stands behind SDKInterface: one virtual per static method of the Java SDK class.
// This base class is the "no SDK" mode: every call answers what the bridge answers when
// the Java method cannot be found (queries false, getValue -100, void calls do nothing).
// The JNI backend, the desktop's simulated SDK and the tests' recording double override
// it. SDKInterface owns the backend in use; game code never holds one.
// Texts arrive as UTF-8 C strings; a null pointer is treated as an empty text.
#pragma once

// The Java class that owns every SDK method, as a JNI class path.
extern const char* const SDKJavaClassName;

class SdkBackend {
public:
    static constexpr int kNoValue = -100;

    SdkBackend() = default;
    SdkBackend(const SdkBackend&) = delete;
    SdkBackend& operator=(const SdkBackend&) = delete;
    virtual ~SdkBackend() = default;

    // Advertising; `type` is the placement number, passed on unchanged.
    virtual void showInters(int type);
    virtual void loadInters(int type);
    virtual void showBanner(int type);
    virtual void hideBanner(int type);
    virtual void showNative(int type);
    virtual void hideNative(int type);
    virtual void loadNative(int type);
    virtual bool hasNative(int type);
    virtual void showVideo(int type);
    virtual void loadVideo(int type);
    virtual bool hasVideo(int type);
    virtual bool hasInters(int type);

    // Analytics.
    virtual void startLevel(const char* level);
    virtual void finishLevel(const char* level);
    virtual void failLevel(const char* level);
    virtual void umUserEvent(const char* kind, const char* name, int first, int second);
    virtual void dataPoint(const char* event, const char* value, const char* extra);

    // Configuration, Facebook through the SDK, rating.
    virtual int getValue(int key);
    virtual bool isFacebookLogin();
    virtual void facebookLogin();
    virtual void facebookShare();
    virtual void facebookLoginOut();
    virtual void toRate();
};
