// The Facebook bridge against an older plug-in whose methods are partly missing or
// declared with other signatures: those calls do nothing and isLogin() is false; the
// matching ones still work.
#include <gtest/gtest.h>

#include "tests/jni/JvmFacebookHarness.h"

namespace {

using namespace jvmtest;
using namespace jvmtest::facebook;

class JvmPartialFacebook : public FacebookStage {};

TEST_F(JvmPartialFacebook, MismatchedMethodsAreSkippedAndMatchingOnesWork) {
    reset();
    sdktest::LogCapture log;
    FacebookMgr* m = mgr();
    for (int round = 0; round < 2; ++round) {
        EXPECT_FALSE(m->IsLogin());  // int isLogin()
        m->Login();                  // login(int, String, boolean)
        m->Logout();                 // an instance method
        m->TryShareScreenShot();     // no postStatus; the login it asks for is the wrong one
        m->ShareScreenShot();
        m->GameFriend();             // missing
        m->InviteFriends("a", "b");  // one argument only
        m->RequestMyselfInfo();
        m->SendRequest();
        EXPECT_FALSE(env()->ExceptionCheck());
    }
    EXPECT_EQ(takeCalls(),
              "request(7,\"/me/\",\"\")\ngameRequests(6)\nrequest(7,\"/me/\",\"\")\ngameRequests(6)");
    EXPECT_EQ(log.count("SDK method not found: org/Plugin/Facebook/FacebookPlugin.isLogin()Z"), 1);
}

}  // namespace
