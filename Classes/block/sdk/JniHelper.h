// The small JNI toolbox under the SDK bridge: keeps the JavaVM that JNI_OnLoad hands over,
// gives the calling thread its JNIEnv (attaching it when needed), looks static methods up
// by class path, name and signature, converts texts both ways through UTF-16, and makes
// every call safe: the Java strings it creates and the class reference are deleted after
// the call, and a Java exception (a missing method, or one thrown by the method) is
// logged and cleared so the caller gets "no answer" and uses its fallback.
// Without a JavaVM (the desktop host, the unit tests) every lookup fails at once.
//
//   if (auto v = JniHelper::callStaticIntMethod("com/x/Sdk", "getValue", "(I)I", 1)) use(*v);
//
// Arguments of the call helpers may be int, bool or text (const char*, std::string,
// std::string_view); texts become Java strings, created in argument order.
// Threads: calls run on the calling thread; a thread that was attached here is detached
// when it ends. The game calls in on the engine thread only.
#pragma once

// The game's build says which bridge this is (QV_HAVE_JNI 1: against jni.h; 0: a build
// without Java, whose bridge finds no Java). Never guessed from what happens to be on the
// include path, so the phone library cannot end up with the bridge that does nothing.
#ifndef QV_HAVE_JNI
#error "QV_HAVE_JNI comes from the game's build (Classes/CMakeGame.cmake)"
#endif
#if QV_HAVE_JNI
#include <jni.h>
#endif

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#if QV_HAVE_JNI

class JniHelper {
public:
    // The VM the library was loaded into; null forgets it.
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();
    // The calling thread's environment, attaching the thread if it is not yet; null
    // without a VM or when attaching fails.
    static JNIEnv* getEnv();

    // A looked-up static method. `classID` is a local reference owned by the holder: the
    // destructor deletes it.
    class StaticMethod {
    public:
        StaticMethod() = default;
        StaticMethod(const StaticMethod&) = delete;
        StaticMethod& operator=(const StaticMethod&) = delete;
        ~StaticMethod();
        JNIEnv* env = nullptr;
        jclass classID = nullptr;
        jmethodID methodID = nullptr;
    };
    // False (with the pending exception cleared) when the VM, the class or the method is
    // missing. A missing method is logged once per process.
    static bool getStaticMethodInfo(StaticMethod& out, const char* className, const char* methodName,
                                    const char* signature);

    // UTF-8 -> new local Java string (null only when Java is out of memory; the pending
    // exception is cleared).
    static jstring newString(JNIEnv* env, std::string_view utf8);
    // Java string -> UTF-8; a null reference gives "".
    static std::string toStdString(JNIEnv* env, jstring s);

    // When an exception is pending: logs "<what> threw <exception>" and clears it.
    // Returns true if there was one.
    static bool clearException(JNIEnv* env, std::string_view what);

    template <class... A>
    static bool callStaticVoidMethod(const char* cls, const char* name, const char* sig, const A&... args) {
        return invoke<void>(cls, name, sig, args...).has_value();
    }
    template <class... A>
    static std::optional<bool> callStaticBooleanMethod(const char* cls, const char* name, const char* sig,
                                                       const A&... args) {
        return invoke<bool>(cls, name, sig, args...);
    }
    template <class... A>
    static std::optional<int> callStaticIntMethod(const char* cls, const char* name, const char* sig,
                                                  const A&... args) {
        return invoke<int>(cls, name, sig, args...);
    }
    template <class... A>
    static std::optional<std::string> callStaticStringMethod(const char* cls, const char* name,
                                                             const char* sig, const A&... args) {
        return invoke<std::string>(cls, name, sig, args...);
    }

private:
    // The Java strings made for one call; deleted (in creation order) when it ends.
    class LocalStrings {
    public:
        explicit LocalStrings(JNIEnv* env) : env_(env) {}
        LocalStrings(const LocalStrings&) = delete;
        LocalStrings& operator=(const LocalStrings&) = delete;
        ~LocalStrings() {
            for (jobject r : refs_)
                if (r) env_->DeleteLocalRef(r);
        }
        jint arg(int v) { return v; }
        jboolean arg(bool v) { return v ? JNI_TRUE : JNI_FALSE; }
        jstring arg(const char* s) { return keep(s ? std::string_view(s) : std::string_view()); }
        jstring arg(const std::string& s) { return keep(s); }
        jstring arg(std::string_view s) { return keep(s); }

    private:
        jstring keep(std::string_view s) {
            jstring j = newString(env_, s);
            refs_.push_back(j);
            return j;
        }
        JNIEnv* env_;
        std::vector<jobject> refs_;
    };

    // The void result of a call that went through.
    struct Done {};
    template <class R>
    using Result = std::conditional_t<std::is_void_v<R>, Done, R>;

    template <class R, class... A>
    static std::optional<Result<R>> invoke(const char* cls, const char* name, const char* sig,
                                           const A&... args) {
        StaticMethod m;
        if (!getStaticMethodInfo(m, cls, name, sig)) return std::nullopt;
        std::optional<Result<R>> out;
        {
            LocalStrings strings(m.env);
            // A braced list converts the arguments left to right.
            auto jargs = std::tuple<decltype(strings.arg(args))...>{strings.arg(args)...};
            out = std::apply([&](auto... a) { return call<R>(m, a...); }, jargs);
            if (clearException(m.env, name)) out.reset();
        }
        return out;
    }

    template <class R, class... J>
    static Result<R> call(const StaticMethod& m, J... a) {
        if constexpr (std::is_void_v<R>) {
            m.env->CallStaticVoidMethod(m.classID, m.methodID, a...);
            return Done{};
        } else if constexpr (std::is_same_v<R, bool>) {
            return m.env->CallStaticBooleanMethod(m.classID, m.methodID, a...) != JNI_FALSE;
        } else if constexpr (std::is_same_v<R, int>) {
            return static_cast<int>(m.env->CallStaticIntMethod(m.classID, m.methodID, a...));
        } else {
            static_assert(std::is_same_v<R, std::string>);
            auto s = static_cast<jstring>(m.env->CallStaticObjectMethod(m.classID, m.methodID, a...));
            if (m.env->ExceptionCheck()) return {};
            std::string text = toStdString(m.env, s);
            if (s) m.env->DeleteLocalRef(s);
            return text;
        }
    }
};

#endif  // QV_HAVE_JNI
