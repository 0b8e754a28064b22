/*
 * Gives native code a JNIEnv for whichever thread it runs on, looks up static Java methods,
 * converts strings in both directions and clears Java exceptions. setJavaVM() has to come first,
 * since without a VM getEnv() gives null and each lookup fails. Threads attached here are detached
 * when they end. The helpers clear the exceptions their own JNI calls raise, so that none is left
 * pending for the caller's next call.
 */
#include "Classes/block/sdk/JniHelper.h"

#if QV_HAVE_JNI

#include <atomic>
#include <mutex>
#include <set>

#include "Classes/block/sdk/Utf16Text.h"
#include "engine/base/Log.h"

namespace {
std::atomic<JavaVM*> g_vm{nullptr};

// Detaches, when the thread ends, a thread that getEnv() attached.
struct ThreadDetacher {
    JavaVM* vm = nullptr;
    ~ThreadDetacher() {
        // The stored VM is compared with the current one, so nothing is called on a VM that
        // setJavaVM() has since replaced or set to null.
        if (vm && vm == g_vm.load()) vm->DetachCurrentThread();
    }
};
thread_local ThreadDetacher t_detacher;

// Missing methods are reported once each, so a stripped-down SDK does not flood the log.
void reportMissingOnce(const std::string& what) {
    static std::mutex m;
    static std::set<std::string> reported;
    std::lock_guard<std::mutex> lock(m);
    if (reported.insert(what).second) qv::logInfo("SDK method not found: " + what);
}

// Clears a pending exception without describing it.
void dropException(JNIEnv* env) {
    if (env->ExceptionCheck()) env->ExceptionClear();
}
}  // namespace

void JniHelper::setJavaVM(JavaVM* vm) {
    g_vm.store(vm);
}
JavaVM* JniHelper::getJavaVM() {
    return g_vm.load();
}

JNIEnv* JniHelper::getEnv() {
    JavaVM* vm = g_vm.load();
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    jint r = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (r == JNI_OK) return env;
    if (r != JNI_EDETACHED) {
        qv::logError("JNI: cannot get the environment of this thread");
        return nullptr;
    }
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
        qv::logError("JNI: cannot attach this thread to the Java VM");
        return nullptr;
    }
    // Set only after an attach made here. A thread that was already attached returned earlier and
    // is not detached by this code.
    t_detacher.vm = vm;
    return env;
}

JniHelper::StaticMethod::~StaticMethod() {
    if (env && classID) env->DeleteLocalRef(classID);
}

bool JniHelper::getStaticMethodInfo(StaticMethod& out, const char* className, const char* methodName,
                                    const char* signature) {
    JNIEnv* env = getEnv();
    if (!env || !className || !methodName || !signature) return false;
    // A call must not start while an exception of someone else's is pending.
    clearException(env, "an earlier Java call");
    jclass cls = env->FindClass(className);
    // A failed FindClass leaves an exception pending as well as returning null, and JNI forbids
    // most calls in that state. It is dropped silently because the missing class is reported
    // below.
    dropException(env);
    if (!cls) {
        reportMissingOnce(std::string(className) + " (class)");
        return false;
    }
    jmethodID mid = env->GetStaticMethodID(cls, methodName, signature);
    dropException(env);
    if (!mid) {
        env->DeleteLocalRef(cls);
        reportMissingOnce(std::string(className) + "." + methodName + signature);
        return false;
    }
    // Filled only on success, after which out's destructor owns the class reference. Pass a fresh
    // StaticMethod: a reference it already held would be overwritten, not deleted.
    out.env = env;
    out.classID = cls;
    out.methodID = mid;
    return true;
}

jstring JniHelper::newString(JNIEnv* env, std::string_view utf8) {
    // NewStringUTF expects Java's modified UTF-8, which encodes characters above U+FFFF
    // differently, so the text goes over as UTF-16, where such a character takes two units.
    std::u16string u = Utf16Text::fromUtf8(utf8);
    static_assert(sizeof(jchar) == sizeof(char16_t));
    jstring s = env->NewString(reinterpret_cast<const jchar*>(u.data()), static_cast<jsize>(u.size()));
    clearException(env, "NewString");
    return s;
}

std::string JniHelper::toStdString(JNIEnv* env, jstring s) {
    if (!env || !s) return {};
    jsize len = env->GetStringLength(s);
    std::u16string u(static_cast<size_t>(len), u'\0');
    env->GetStringRegion(s, 0, len, reinterpret_cast<jchar*>(u.data()));
    if (clearException(env, "GetStringRegion")) return {};
    return Utf16Text::toUtf8(u);
}

bool JniHelper::clearException(JNIEnv* env, std::string_view what) {
    if (!env || !env->ExceptionCheck()) return false;
    jthrowable t = env->ExceptionOccurred();
    // Cleared before the description is fetched, because the calls below may not run with an
    // exception pending. t is a local reference and stays valid after the clear.
    env->ExceptionClear();
    std::string text = "(no description)";
    if (t) {
        // Throwable.toString(): the exception's class and message.
        jclass cls = env->FindClass("java/lang/Throwable");
        dropException(env);
        jmethodID ts = cls ? env->GetMethodID(cls, "toString", "()Ljava/lang/String;") : nullptr;
        dropException(env);
        if (ts) {
            auto s = static_cast<jstring>(env->CallObjectMethod(t, ts));
            // toString() can throw too; the placeholder text is then kept and the second exception
            // is dropped below.
            if (!env->ExceptionCheck()) text = toStdString(env, s);
            if (s) env->DeleteLocalRef(s);
        }
        dropException(env);
        if (cls) env->DeleteLocalRef(cls);
        env->DeleteLocalRef(t);
    }
    qv::logWarning("SDK: " + std::string(what) + " threw " + text);
    return true;
}

#endif  // QV_HAVE_JNI
