/*
 * Turns each SDK call into one call of a static Java method, given by its name and JNI signature.
 * The methods go through three small helpers, one for each kind of result (void, bool, int), which
 * add the class name and hand the arguments to JniHelper. No state is kept here, so each call
 * stands alone. With QV_HAVE_JNI 0, helpers of the same shape do nothing or give nullopt, so the
 * methods compile unchanged and end in the same fallbacks.
 */
#include "Classes/block/sdk/JniSdkBackend.h"

#include "Classes/block/sdk/JniHelper.h"

namespace {
#if QV_HAVE_JNI
// The success flag of the helper is dropped here: a void call that found no method looks to the
// caller like one that ran.
template <class... A>
void callVoid(const char* name, const char* sig, const A&... a) {
    JniHelper::callStaticVoidMethod(SDKJavaClassName, name, sig, a...);
}
// nullopt means that Java gave no answer, which is not the same as a Java false; the queries below
// merge the two with value_or(false).
template <class... A>
std::optional<bool> callBool(const char* name, const char* sig, const A&... a) {
    return JniHelper::callStaticBooleanMethod(SDKJavaClassName, name, sig, a...);
}
template <class... A>
std::optional<int> callInt(const char* name, const char* sig, const A&... a) {
    return JniHelper::callStaticIntMethod(SDKJavaClassName, name, sig, a...);
}
#else
// Built without jni.h: there is no Java to find.
template <class... A>
void callVoid(const char*, const char*, const A&...) {}
template <class... A>
std::optional<bool> callBool(const char*, const char*, const A&...) {
    return std::nullopt;
}
template <class... A>
std::optional<int> callInt(const char*, const char*, const A&...) {
    return std::nullopt;
}
#endif

// Gives "" for null and otherwise the same pointer, not a copy, so the text must stay valid until
// the call returns.
const char* text(const char* s) {
    return s ? s : "";
}
}  // namespace

void JniSdkBackend::showInters(int type) {
    callVoid("showInters", "(I)V", type);
}
void JniSdkBackend::loadInters(int type) {
    callVoid("loadInters", "(I)V", type);
}
void JniSdkBackend::showBanner(int type) {
    callVoid("showBanner", "(I)V", type);
}
void JniSdkBackend::hideBanner(int type) {
    callVoid("hideBanner", "(I)V", type);
}
void JniSdkBackend::showNative(int type) {
    callVoid("showNative", "(I)V", type);
}
void JniSdkBackend::hideNative(int type) {
    callVoid("hideNative", "(I)V", type);
}
void JniSdkBackend::loadNative(int type) {
    callVoid("loadNative", "(I)V", type);
}
bool JniSdkBackend::hasNative(int type) {
    return callBool("hasNative", "(I)Z", type).value_or(false);
}
void JniSdkBackend::showVideo(int type) {
    callVoid("showVideo", "(I)V", type);
}
void JniSdkBackend::loadVideo(int type) {
    callVoid("loadVideo", "(I)V", type);
}
bool JniSdkBackend::hasVideo(int type) {
    return callBool("hasVideo", "(I)Z", type).value_or(false);
}
bool JniSdkBackend::hasInters(int type) {
    return callBool("hasInters", "(I)Z", type).value_or(false);
}

void JniSdkBackend::startLevel(const char* level) {
    callVoid("UMStartLevel", "(Ljava/lang/String;)V", text(level));
}
void JniSdkBackend::finishLevel(const char* level) {
    callVoid("UMFinishLevel", "(Ljava/lang/String;)V", text(level));
}
void JniSdkBackend::failLevel(const char* level) {
    callVoid("UMFailLevel", "(Ljava/lang/String;)V", text(level));
}
// The arguments must match the signature in order and type, because JNI takes them as variadic
// arguments and nothing compares the two at compile time. Example: ("a", null, 1, 2) reaches Java
// as "a", "", 1, 2.
void JniSdkBackend::umUserEvent(const char* kind, const char* name, int first, int second) {
    callVoid("UMUserAgent", "(Ljava/lang/String;Ljava/lang/String;II)V", text(kind), text(name), first,
             second);
}
void JniSdkBackend::dataPoint(const char* event, const char* value, const char* extra) {
    callVoid("dataPoint", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", text(event),
             text(value), text(extra));
}

// A caller cannot tell a Java answer equal to kNoValue from no answer at all.
int JniSdkBackend::getValue(int key) {
    return callInt("getValue", "(I)I", key).value_or(kNoValue);
}
bool JniSdkBackend::isFacebookLogin() {
    return callBool("isFacebookLogin", "()Z").value_or(false);
}
void JniSdkBackend::facebookLogin() {
    callVoid("facebookLogin", "()V");
}
void JniSdkBackend::facebookShare() {
    callVoid("facebookShare", "()V");
}
void JniSdkBackend::facebookLoginOut() {
    callVoid("facebookLoginOut", "()V");
}
void JniSdkBackend::toRate() {
    callVoid("toRate", "()V");
}
