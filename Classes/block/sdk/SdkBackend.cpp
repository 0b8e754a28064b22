/*
 * Supplies inert defaults for the SDK bridge: commands return at once and queries give a fixed
 * answer, so a subclass overrides just the calls it supports. No state is kept and no argument is
 * read, which makes the order of calls and null texts irrelevant here.
 */
#include "Classes/block/sdk/SdkBackend.h"

const char* const SDKJavaClassName = "com/marrowickgame/MarrowickGameSdk";

void SdkBackend::showInters(int) {}
void SdkBackend::loadInters(int) {}
void SdkBackend::showBanner(int) {}
void SdkBackend::hideBanner(int) {}
void SdkBackend::showNative(int) {}
void SdkBackend::hideNative(int) {}
void SdkBackend::loadNative(int) {}
bool SdkBackend::hasNative(int) {
    return false;
}
void SdkBackend::showVideo(int) {}
void SdkBackend::loadVideo(int) {}
// Answers by return value alone; SDKUtil::OnGetHasResponse is not called from here.
bool SdkBackend::hasVideo(int) {
    return false;
}
bool SdkBackend::hasInters(int) {
    return false;
}

void SdkBackend::startLevel(const char*) {}
void SdkBackend::finishLevel(const char*) {}
void SdkBackend::failLevel(const char*) {}
void SdkBackend::umUserEvent(const char*, const char*, int, int) {}
void SdkBackend::dataPoint(const char*, const char*, const char*) {}

int SdkBackend::getValue(int) {
    return kNoValue;
}
bool SdkBackend::isFacebookLogin() {
    return false;
}
void SdkBackend::facebookLogin() {}
void SdkBackend::facebookShare() {}
void SdkBackend::facebookLoginOut() {}
void SdkBackend::toRate() {}
