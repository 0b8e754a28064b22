// The SDK as the phone has it: every call goes through JNI to a static method of the Java
// class SDKJavaClassName, with the signature the Java side declares. A method that cannot
// be found, or that throws, gives the fallback of the base class. Without a JavaVM (no
// JNI_OnLoad happened) this behaves exactly like the base "no SDK" backend.
#pragma once

#include "Classes/block/sdk/SdkBackend.h"

class JniSdkBackend : public SdkBackend {
public:
    void showInters(int type) override;
    void loadInters(int type) override;
    void showBanner(int type) override;
    void hideBanner(int type) override;
    void showNative(int type) override;
    void hideNative(int type) override;
    void loadNative(int type) override;
    bool hasNative(int type) override;
    void showVideo(int type) override;
    void loadVideo(int type) override;
    bool hasVideo(int type) override;
    bool hasInters(int type) override;

    void startLevel(const char* level) override;
    void finishLevel(const char* level) override;
    void failLevel(const char* level) override;
    void umUserEvent(const char* kind, const char* name, int first, int second) override;
    void dataPoint(const char* event, const char* value, const char* extra) override;

    int getValue(int key) override;
    bool isFacebookLogin() override;
    void facebookLogin() override;
    void facebookShare() override;
    void facebookLoginOut() override;
    void toRate() override;
};
