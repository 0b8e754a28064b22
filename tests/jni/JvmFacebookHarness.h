// The JVM test's side of the Java test class org.Plugin.Facebook.FacebookPlugin: plain-JNI
// calls to the class's test controls (not the bridge under test), a stage for the
// Facebook manager, and an observer that records what the manager hands on.
#pragma once

#include <gtest/gtest.h>
#include <jni.h>

#include <optional>
#include <string>
#include <vector>

#include "Classes/block/sdk/FacebookInterface.h"
#include "Classes/block/sdk/FacebookMgr.h"
#include "tests/game/sdk/SdkTestSupport.h"
#include "tests/jni/JvmHarness.h"

namespace jvmtest::facebook {

inline constexpr const char* kPlugin = "org/Plugin/Facebook/FacebookPlugin";

// Calls a static control `name` with `sig`; the test fails when it is missing or throws.
template <class R, class... A>
R control(const char* name, const char* sig, A... args) {
    JNIEnv* e = env();
    jclass cls = e->FindClass(kPlugin);
    if (!cls) {
        e->ExceptionClear();
        ADD_FAILURE() << "Facebook test class missing";
        return R();
    }
    jmethodID m = e->GetStaticMethodID(cls, name, sig);
    if (!m) {
        e->ExceptionClear();
        e->DeleteLocalRef(cls);
        ADD_FAILURE() << "test control missing: " << name << sig;
        return R();
    }
    auto threw = [&] {
        if (!e->ExceptionCheck()) return false;
        e->ExceptionDescribe();
        e->ExceptionClear();
        ADD_FAILURE() << name << " threw";
        return true;
    };
    R out = R();
    if constexpr (std::is_same_v<R, std::string>) {
        auto s = static_cast<jstring>(e->CallStaticObjectMethod(cls, m, args...));
        if (!threw() && s) {
            const char* c = e->GetStringUTFChars(s, nullptr);
            out = c ? c : "";
            if (c) e->ReleaseStringUTFChars(s, c);
        }
        if (s) e->DeleteLocalRef(s);
    } else {
        e->CallStaticVoidMethod(cls, m, args...);
        threw();
    }
    e->DeleteLocalRef(cls);
    return out;
}

struct Nothing {};

inline void reset() {
    control<Nothing>("reset", "()V");
}
inline std::string takeCalls() {
    return control<std::string>("takeCalls", "()Ljava/lang/String;");
}
inline void setLoggedIn(bool v) {
    control<Nothing>("setLoggedIn", "(Z)V", jboolean(v ? JNI_TRUE : JNI_FALSE));
}
inline void setLoginAnswersAtOnce(bool v) {
    control<Nothing>("setLoginAnswersAtOnce", "(Z)V", jboolean(v ? JNI_TRUE : JNI_FALSE));
}
inline void throwFrom(const char* method) {
    jstring m = env()->NewStringUTF(method);
    control<Nothing>("throwFrom", "(Ljava/lang/String;)V", m);
    env()->DeleteLocalRef(m);
}
// The plug-in answers `id` with `text` (null: a null Java string) through nativeCallback.
inline void fire(int id, const char* text) {
    jstring t = text ? env()->NewStringUTF(text) : nullptr;
    control<Nothing>("fire", "(ILjava/lang/String;)V", jint(id), t);
    if (t) env()->DeleteLocalRef(t);
}
// The same from a new java.lang.Thread, joined.
inline void fireFromThread(int id, const char* text) {
    jstring t = text ? env()->NewStringUTF(text) : nullptr;
    control<Nothing>("fireFromThread", "(ILjava/lang/String;)V", jint(id), t);
    if (t) env()->DeleteLocalRef(t);
}
inline void fireWideName(int id) {
    control<Nothing>("fireWideName", "(I)V", jint(id));
}

// What the manager told one observer, in order; a null text is nullopt.
struct RecordingObserver : Observer {
    void Notify(int id, const char* text) override {
        heard.emplace_back(id, text ? std::optional<std::string>(text) : std::nullopt);
    }
    std::vector<std::pair<int, std::optional<std::string>>> heard;
};

// The SDK stage with the Facebook plug-in reached over JNI and a fresh manager.
class FacebookStage : public sdktest::SdkStage {
protected:
    void SetUp() override {
        SdkStage::SetUp();
        FacebookInterface::setBackend(nullptr);
        FacebookMgr::Release();
        saved_ = FacebookMgr::Settings();
    }
    void TearDown() override {
        EXPECT_FALSE(env()->ExceptionCheck()) << "a Java exception was left pending";
        FacebookMgr::Release();
        FacebookMgr::Settings() = saved_;
        SdkStage::TearDown();
    }
    static FacebookMgr* mgr() { return FacebookMgr::GetInstance(); }

private:
    FacebookSettings saved_;
};

}  // namespace jvmtest::facebook
