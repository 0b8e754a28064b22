/*
 * Forwards each static SDK call, arguments unchanged, to the one backend installed at that moment.
 * Backend and mode sit together in a single record that starts with the JNI backend, so calls work
 * before a host has chosen anything. useMode builds a backend and passes it to setBackend, the one
 * place where the pair changes. The record has no lock, so switch and call on the same thread.
 */
#include "Classes/block/sdk/SDKInterface.h"

#include "Classes/block/sdk/JniSdkBackend.h"
#include "engine/base/Log.h"

namespace {
struct Current {
    std::unique_ptr<SdkBackend> backend = std::make_unique<JniSdkBackend>();
    SdkMode mode = SdkMode::Jni;
};
// A local static is built on first use, so the order in which files initialise their statics does
// not matter.
Current& current() {
    static Current c;
    return c;
}
// Dereferences without a check; this relies on setBackend never storing null.
SdkBackend& b() {
    return *current().backend;
}
}  // namespace

void SDKInterface::showInters(int type) {
    b().showInters(type);
}
void SDKInterface::loadInters(int type) {
    b().loadInters(type);
}
void SDKInterface::showBanner(int type) {
    b().showBanner(type);
}
void SDKInterface::hideBanner(int type) {
    b().hideBanner(type);
}
void SDKInterface::showNative(int type) {
    b().showNative(type);
}
void SDKInterface::hideNative(int type) {
    b().hideNative(type);
}
void SDKInterface::loadNative(int type) {
    b().loadNative(type);
}
bool SDKInterface::hasNative(int type) {
    return b().hasNative(type);
}
void SDKInterface::showVideo(int type) {
    b().showVideo(type);
}
void SDKInterface::loadVideo(int type) {
    b().loadVideo(type);
}
bool SDKInterface::hasVideo(int type) {
    return b().hasVideo(type);
}
bool SDKInterface::hasInters(int type) {
    return b().hasInters(type);
}
void SDKInterface::startLevel(const char* level) {
    b().startLevel(level);
}
void SDKInterface::finishLevel(const char* level) {
    b().finishLevel(level);
}
void SDKInterface::failLevel(const char* level) {
    b().failLevel(level);
}
void SDKInterface::umUserEvent(const char* kind, const char* name, int first, int second) {
    b().umUserEvent(kind, name, first, second);
}
void SDKInterface::dataPoint(const char* event, const char* value, const char* extra) {
    b().dataPoint(event, value, extra);
}
int SDKInterface::getValue(int key) {
    return b().getValue(key);
}
bool SDKInterface::isFacebookLogin() {
    return b().isFacebookLogin();
}
void SDKInterface::facebookLogin() {
    b().facebookLogin();
}
void SDKInterface::facebookShare() {
    b().facebookShare();
}
void SDKInterface::facebookLoginOut() {
    b().facebookLoginOut();
}
void SDKInterface::toRate() {
    b().toRate();
}

void SDKInterface::useMode(SdkMode mode) {
    switch (mode) {
        case SdkMode::None:
            setBackend(std::make_unique<SdkBackend>(), mode);
            break;
        case SdkMode::Jni:
            setBackend(std::make_unique<JniSdkBackend>(), mode);
            break;
        // Stores None, not the requested mode, so getMode() afterwards reports what is really in
        // use.
        case SdkMode::Simulated:
            // The simulated SDK is the desktop program's; it installs it with setBackend.
            qv::logError("SDK: the simulated SDK is not part of the game; no SDK is used");
            setBackend(std::make_unique<SdkBackend>(), SdkMode::None);
            break;
    }
}

// Null is replaced by the base backend. The mode is only a label and does not choose the backend,
// so the caller must pass a matching pair.
void SDKInterface::setBackend(std::unique_ptr<SdkBackend> backend, SdkMode mode) {
    if (!backend) backend = std::make_unique<SdkBackend>();
    // Destroys the previous backend: references obtained from backend() end here, and a backend
    // must not trigger a switch from inside its own methods.
    current().backend = std::move(backend);
    current().mode = mode;
}

SdkMode SDKInterface::getMode() {
    return current().mode;
}
SdkBackend& SDKInterface::backend() {
    return b();
}

// The match is exact and case-sensitive: "jni" gives Jni, "JNI" gives nullopt. A host that gets
// Simulated must install its own backend, as useMode does not provide one.
std::optional<SdkMode> SDKInterface::parseMode(std::string_view name) {
    if (name == "none") return SdkMode::None;
    if (name == "jni") return SdkMode::Jni;
    if (name == "simulated") return SdkMode::Simulated;
    return std::nullopt;
}
