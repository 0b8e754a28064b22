/*
 * Forwards the static FacebookInterface requests to one process-wide FacebookBackend:
 * JniFacebookBackend when the build has jni.h, the do-nothing base otherwise. In the JNI backend a
 * request builds a PluginCall on the stack, tests that the method was found, converts its texts to
 * Java strings and then makes the call; leaving the scope deletes the local references. Only
 * isLogin() returns anything, so the other requests give their caller no sign that a method was
 * skipped.
 */
#include "Classes/block/sdk/FacebookInterface.h"

#include <initializer_list>
#include <vector>

#include "Classes/block/sdk/JniHelper.h"

// A const at namespace scope has internal linkage by default; the extern declaration in the header
// is what makes this one visible to other sources.
const char* const FBJavaClassName = "org/Plugin/Facebook/FacebookPlugin";

void FacebookBackend::request(int, const char*, const char*) {}
void FacebookBackend::login(int, const char*) {}
void FacebookBackend::logout() {}
bool FacebookBackend::isLogin() {
    return false;
}
void FacebookBackend::postStatus(const char*, const char*, const char*, const char*, const char*) {}
void FacebookBackend::sendRequests() {}
void FacebookBackend::inviteFriends(const char*, const char*) {}
void FacebookBackend::gameFriend() {}

namespace {

#if QV_HAVE_JNI
// One call into the plug-in: the method looked up, the Java strings it is given (a null
// text stays a null reference) deleted after the call, then the class; an exception the
// method throws is logged and cleared. Empty when the method is missing.
class PluginCall {
public:
    // Keeps the name pointer, not a copy, for the log line of a later exception, so the text must
    // outlive the object; the callers here pass literals.
    PluginCall(const char* name, const char* signature) : name_(name) {
        found_ = JniHelper::getStaticMethodInfo(m_, FBJavaClassName, name, signature);
    }
    // A copy would delete the same local references a second time in its destructor.
    PluginCall(const PluginCall&) = delete;
    PluginCall& operator=(const PluginCall&) = delete;
    ~PluginCall() {
        // Runs before the members are destroyed, so m_.env is still usable here and the class
        // reference goes last, in m_'s own destructor. Entries can be null when a string could not
        // be made.
        for (jstring s : strings_)
            if (s) m_.env->DeleteLocalRef(s);
    }
    explicit operator bool() const { return found_; }

    jstring text(const char* s) {
        if (!s) return nullptr;
        jstring j = JniHelper::newString(m_.env, s);
        strings_.push_back(j);
        return j;
    }
    template <class... J>
    void callVoid(J... args) {
        // The arguments go through C varargs, where nothing checks them against the signature.
        // Callers therefore cast to the exact JNI types, as in jint(id) and jstring(nullptr).
        m_.env->CallStaticVoidMethod(m_.classID, m_.methodID, args...);
        JniHelper::clearException(m_.env, name_);
    }
    template <class... J>
    bool callBool(J... args) {
        const bool r = m_.env->CallStaticBooleanMethod(m_.classID, m_.methodID, args...) != JNI_FALSE;
        // clearException() stands first so that it runs whatever r is. With r first, a call that
        // threw and gave false would leave its exception pending for the next JNI call.
        return !JniHelper::clearException(m_.env, name_) && r;
    }

private:
    const char* name_;
    JniHelper::StaticMethod m_;
    bool found_ = false;
    std::vector<jstring> strings_;
};

class JniFacebookBackend : public FacebookBackend {
public:
    void request(int id, const char* path, const char* params) override {
        PluginCall c("request", "(ILjava/lang/String;Ljava/lang/String;)V");
        if (!c) return;
        // Arguments in order: the strings are made left to right.
        jstring p = c.text(path ? path : "");
        jstring q = c.text(params ? params : "");
        c.callVoid(jint(id), p, q);
    }
    void login(int id, const char* permissions) override {
        PluginCall c("login", "(ILjava/lang/String;)V");
        if (!c) return;
        jstring p = c.text(permissions);
        c.callVoid(jint(id), p);
    }
    void logout() override {
        PluginCall c("logout", "(I)V");
        if (c) c.callVoid(jint(FacebookInterface::kLogoutId));
    }
    bool isLogin() override {
        PluginCall c("isLogin", "()Z");
        // The && keeps callBool() from running with a null method ID when the lookup failed.
        return c && c.callBool();
    }
    void postStatus(const char* a, const char* b, const char* cc, const char* d, const char* e) override {
        PluginCall c("postStatus",
                     "(ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
                     "Ljava/lang/String;)V");
        if (!c) return;
        bool complete = true;
        // Once a null is met the flag stays false: with only the third text null, it turns false
        // there and the remaining two cannot set it back. The check comes before any Java string
        // is made.
        for (const char* s : {a, b, cc, d, e}) complete = complete && s;
        if (!complete) {
            c.callVoid(jint(FacebookInterface::kPostStatusId), jstring(nullptr), jstring(nullptr),
                       jstring(nullptr), jstring(nullptr), jstring(nullptr));
            return;
        }
        jstring ja = c.text(a);
        jstring jb = c.text(b);
        jstring jc = c.text(cc);
        jstring jd = c.text(d);
        jstring je = c.text(e);
        c.callVoid(jint(FacebookInterface::kPostStatusId), ja, jb, jc, jd, je);
    }
    void sendRequests() override {
        PluginCall c("gameRequests", "(I)V");
        if (c) c.callVoid(jint(FacebookInterface::kGameRequestsId));
    }
    void inviteFriends(const char* a, const char* b) override {
        PluginCall c("inviteFriends", "(Ljava/lang/String;Ljava/lang/String;)V");
        if (!c) return;
        jstring ja = c.text(a);
        jstring jb = c.text(b);
        c.callVoid(ja, jb);
    }
    void gameFriend() override {
        PluginCall c("gameFriend", "(I)V");
        if (c) c.callVoid(jint(FacebookInterface::kGameFriendId));
    }
};

std::unique_ptr<FacebookBackend> makeDefault() {
    return std::make_unique<JniFacebookBackend>();
}
#else
// Built without jni.h: there is no plug-in to reach.
std::unique_ptr<FacebookBackend> makeDefault() {
    return std::make_unique<FacebookBackend>();
}
#endif

// The default is built on first use rather than at program start. The pointer inside is never
// null, which b() relies on when it dereferences it without a test.
std::unique_ptr<FacebookBackend>& current() {
    static std::unique_ptr<FacebookBackend> b = makeDefault();
    return b;
}
FacebookBackend& b() {
    return *current();
}
}  // namespace

void FacebookInterface::request(int id, const char* path, const char* params) {
    b().request(id, path, params);
}
void FacebookInterface::login(int id, const char* permissions) {
    b().login(id, permissions);
}
void FacebookInterface::logout() {
    b().logout();
}
bool FacebookInterface::isLogin() {
    return b().isLogin();
}
void FacebookInterface::postStatus(const char* a, const char* bb, const char* c, const char* d,
                                   const char* e) {
    b().postStatus(a, bb, c, d, e);
}
void FacebookInterface::sendRequests() {
    b().sendRequests();
}
void FacebookInterface::inviteFriends(const char* a, const char* bb) {
    b().inviteFriends(a, bb);
}
void FacebookInterface::gameFriend() {
    b().gameFriend();
}

void FacebookInterface::setBackend(std::unique_ptr<FacebookBackend> backend) {
    // The assignment destroys the previous backend at once, so a reference obtained from b() must
    // not be kept across this call.
    current() = backend ? std::move(backend) : makeDefault();
}
