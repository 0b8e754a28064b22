// The native side of the Java Facebook plug-in: one static function per static method of
// the class FBJavaClassName. Only FacebookMgr calls these.
//
// Native function                Java method    Signature
// request(id, path, params)      request        (ILjava/lang/String;Ljava/lang/String;)V
// login(id, permissions)         login          (ILjava/lang/String;)V
// logout()                       logout         (I)V            with 2
// isLogin()                      isLogin        ()Z             false when missing
// postStatus(a, b, c, d, e)      postStatus     (ILjava/lang/String;...x5)V  with 5
// sendRequests()                 gameRequests   (I)V            with 6
// inviteFriends(a, b)            inviteFriends  (Ljava/lang/String;Ljava/lang/String;)V
// gameFriend()                   gameFriend     (I)V            with 11
//
// Texts: request() passes a null text as ""; login() passes a null permission as a null
// Java string; postStatus() passes five nulls when any of its texts is null.
// A method that cannot be found, or that throws, is skipped (the exception is logged and
// cleared) and isLogin() answers false. Without a JavaVM (the desktop) that is every call.
//
// Behind the functions sits one FacebookBackend: the plug-in over JNI unless a unit test
// installs a double of the Java side.
#pragma once

#include <memory>

// The plug-in class, as a JNI class path.
extern const char* const FBJavaClassName;

// What stands behind FacebookInterface. This base is "no plug-in": every call does
// nothing and isLogin() is false.
class FacebookBackend {
public:
    FacebookBackend() = default;
    FacebookBackend(const FacebookBackend&) = delete;
    FacebookBackend& operator=(const FacebookBackend&) = delete;
    virtual ~FacebookBackend() = default;

    virtual void request(int id, const char* path, const char* params);
    virtual void login(int id, const char* permissions);
    virtual void logout();
    virtual bool isLogin();
    virtual void postStatus(const char* a, const char* b, const char* c, const char* d, const char* e);
    virtual void sendRequests();
    virtual void inviteFriends(const char* a, const char* b);
    virtual void gameFriend();
};

class FacebookInterface {
public:
    // The request ids that the fixed calls send.
    static constexpr int kLogoutId = 2;
    static constexpr int kPostStatusId = 5;
    static constexpr int kGameRequestsId = 6;
    static constexpr int kGameFriendId = 11;

    static void request(int id, const char* path, const char* params);
    static void login(int id, const char* permissions);
    static void logout();
    static bool isLogin();
    static void postStatus(const char* a, const char* b, const char* c, const char* d, const char* e);
    static void sendRequests();
    static void inviteFriends(const char* a, const char* b);
    static void gameFriend();

    // ---- The seam, for unit tests ----
    // Installs a backend; null goes back to the plug-in over JNI.
    static void setBackend(std::unique_ptr<FacebookBackend> backend);
};
