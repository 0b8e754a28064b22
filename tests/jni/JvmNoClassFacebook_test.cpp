// The Facebook bridge in a JVM that has no plug-in class: every call does nothing,
// isLogin() is false and no Java exception is left behind.
#include <gtest/gtest.h>

#include "tests/jni/JvmFacebookHarness.h"

namespace {

using namespace jvmtest;
using namespace jvmtest::facebook;

class JvmNoClassFacebook : public FacebookStage {};

TEST_F(JvmNoClassFacebook, WithoutThePluginEveryCallIsANoOp) {
    sdktest::LogCapture log;
    FacebookMgr* m = mgr();
    RecordingObserver seen;
    m->AddObserver(&seen);
    EXPECT_FALSE(m->IsLogin());
    m->Login();
    m->Logout();
    m->RequestMyselfInfo();
    m->RequestFriendInfo();
    m->RequestFriendList();
    m->TryShareScreenShot();
    m->ShareScreenShot();
    m->SendRequest();
    m->InviteFriends("a", "b");
    m->GameFriend();
    EXPECT_FALSE(m->IsLogin());
    EXPECT_FALSE(env()->ExceptionCheck());
    EXPECT_TRUE(seen.heard.empty()) << "no answer without a plug-in";
    EXPECT_EQ(log.count("SDK method not found: org/Plugin/Facebook/FacebookPlugin (class)"), 1);
    m->DelObserver(&seen);
}

}  // namespace
