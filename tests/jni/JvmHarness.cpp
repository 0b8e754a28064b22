/*
 * Reaches the Java test class through raw JNI: each test control finds the class and its static
 * method by name and signature, invokes it, and reports a missing class, a missing method or a
 * thrown exception as a non-fatal test failure with the exception cleared. Nothing is cached, so
 * every control does a fresh lookup and drops its class reference afterwards. vm() must already
 * hold a running VM.
 */
#include "tests/jni/JvmHarness.h"

#include <gtest/gtest.h>

#include <cstdarg>

namespace jvmtest {
namespace {
constexpr const char* kSdk = "com/marrowickgame/MarrowickGameSdk";

// Looks a static method of the SDK class up; null (with a test failure) when missing.
jmethodID method(JNIEnv* e, jclass& cls, const char* name, const char* sig) {
    cls = e->FindClass(kSdk);
    if (!cls) {
        // The failed lookup leaves an exception pending, and JNI forbids most calls until it is
        // cleared.
        e->ExceptionClear();
        ADD_FAILURE() << "test class missing";
        return nullptr;
    }
    jmethodID m = e->GetStaticMethodID(cls, name, sig);
    if (!m) {
        e->ExceptionClear();
        e->DeleteLocalRef(cls);
        cls = nullptr;
        ADD_FAILURE() << "test control missing: " << name << sig;
    }
    return m;
}

void checkNoException(JNIEnv* e, const char* what) {
    if (e->ExceptionCheck()) {
        e->ExceptionDescribe();
        e->ExceptionClear();
        ADD_FAILURE() << what << " threw";
    }
}

// The arguments travel as C varargs and nothing checks them against sig: each must already have
// the JNI type that sig names, hence the jint casts in the callers.
void callVoid(const char* name, const char* sig, ...) {
    JNIEnv* e = env();
    jclass cls = nullptr;
    jmethodID m = method(e, cls, name, sig);
    if (!m) return;
    va_list ap;
    va_start(ap, sig);
    e->CallStaticVoidMethodV(cls, m, ap);
    va_end(ap);
    checkNoException(e, name);
    e->DeleteLocalRef(cls);
}

jstring callString(const char* name) {
    JNIEnv* e = env();
    jclass cls = nullptr;
    jmethodID m = method(e, cls, name, "()Ljava/lang/String;");
    if (!m) return nullptr;
    auto s = static_cast<jstring>(e->CallStaticObjectMethod(cls, m));
    checkNoException(e, name);
    e->DeleteLocalRef(cls);
    return s;
}

// Consumes its argument: the local reference is deleted here. Null, as callString() returns for a
// missing method, gives an empty string.
std::string ascii(jstring s) {
    if (!s) return {};
    JNIEnv* e = env();
    const char* c = e->GetStringUTFChars(s, nullptr);
    std::string out = c ? c : "";
    if (c) e->ReleaseStringUTFChars(s, c);
    e->DeleteLocalRef(s);
    return out;
}

// A Java string of an ASCII name; the caller deletes it.
jstring name(const char* s) {
    jstring j = env()->NewStringUTF(s);
    checkNoException(env(), "NewStringUTF");
    return j;
}
}  // namespace

// GetEnv serves only a thread already attached to the VM; on another one the result is null.
JNIEnv* env() {
    JNIEnv* e = nullptr;
    vm()->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6);
    return e;
}

void javaReset() {
    callVoid("reset", "()V");
}

void javaAnswer(const char* what, int value) {
    jstring w = name(what);
    callVoid("answer", "(Ljava/lang/String;I)V", w, static_cast<jint>(value));
    // The test runs outside any Java native method whose return would free local references, so
    // they are dropped by hand.
    env()->DeleteLocalRef(w);
}

void javaThrowFrom(const char* m) {
    jstring w = name(m);
    callVoid("throwFrom", "(Ljava/lang/String;)V", w);
    env()->DeleteLocalRef(w);
}

std::string javaTakeCalls() {
    return ascii(callString("takeCalls"));
}
std::string javaCallsEscaped() {
    return ascii(callString("callsEscaped"));
}
jstring javaTakeCallsRaw() {
    return callString("takeCalls");
}

void javaFireVideo(int result, int second) {
    callVoid("fireVideo", "(II)V", static_cast<jint>(result), static_cast<jint>(second));
}
void javaFireHas(int result, int second) {
    callVoid("fireHas", "(II)V", static_cast<jint>(result), static_cast<jint>(second));
}
void javaFireFromThread(int videoResult, int hasResult) {
    callVoid("fireFromThread", "(II)V", static_cast<jint>(videoResult), static_cast<jint>(hasResult));
}

}  // namespace jvmtest
