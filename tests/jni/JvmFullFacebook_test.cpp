// The Facebook bridge inside a real JVM, against the full plug-in test class: every call
// reaches its Java method with its signature and arguments, the plug-in's answers come
// back through nativeCallback into the manager and its observers, and neither a
// malformed answer nor a throwing method gets past the bridge.
#include <gtest/gtest.h>

#include <filesystem>

#include "Classes/block/sdk/FacebookInterface.h"
#include "Classes/block/sdk/FacebookMgr.h"
#include "tests/jni/JvmFacebookHarness.h"

namespace {

using namespace jvmtest;
using namespace jvmtest::facebook;
using Heard = std::vector<std::pair<int, std::optional<std::string>>>;

class JvmFullFacebook : public FacebookStage {
protected:
    void SetUp() override {
        FacebookStage::SetUp();
        reset();
    }
};

TEST_F(JvmFullFacebook, EveryCallReachesThePluginWithItsSignatureAndArguments) {
    FacebookMgr* m = mgr();
    EXPECT_FALSE(m->IsLogin());
    m->Login();
    m->RequestMyselfInfo();
    m->RequestFriendInfo();
    m->RequestFriendList();
    m->CommonRequest(3);
    m->SendRequest();
    m->TrySendRequest();
    m->InviteFriends("a b", nullptr);
    m->GameFriend();
    m->Logout();
    FacebookInterface::request(4, nullptr, "fields=id");
    FacebookInterface::login(0, "user_friends");
    FacebookInterface::postStatus("Name", nullptr, "Desc", "link", "pic");  // one text missing
    EXPECT_EQ(
        takeCalls(),
        "isLogin()\nlogin(0,null)\nrequest(7,\"/me/\",\"\")\nrequest(8,\"/me/friends\",\"user_friends\")\n"
        "request(9,\"/me/friendlists\",\"user_friends\")\nrequest(3,\"\",\"\")\ngameRequests(6)\n"
        "gameRequests(6)\ninviteFriends(\"a b\",null)\ngameFriend(11)\nlogout(2)\n"
        "request(4,\"\",\"fields=id\")\nlogin(0,\"user_friends\")\npostStatus(5,null,null,null,null,null)");

    // Logged in: a share posts at once, with share image 1 or 2 and the store link.
    setLoggedIn(true);
    EXPECT_TRUE(m->IsLogin());
    m->TryShareScreenShot();
    const std::string image = m->GetShareImagePath();
    EXPECT_TRUE(image == "facebook/share01.png" || image == "facebook/share02.png") << image;
    // The screenshot is taken into the writable folder and posted by its full path.
    const std::string file = m->GetShareImageFile();
    EXPECT_EQ(file, dataDir() + "/" + image);
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
    EXPECT_EQ(takeCalls(), "isLogin()\nisLogin()\npostStatus(5,\"Name\",\"Caption\",\"Desc\",\"" +
                               FacebookMgr::Settings().storeLink + "\",\"" + file + "\")");
}

TEST_F(JvmFullFacebook, AShareThatNeedsALoginPostsWhenTheLoginAnswers) {
    FacebookMgr* m = mgr();
    RecordingObserver seen;
    m->AddObserver(&seen);

    // The login answered later, but not logged in after all: nothing is shared.
    m->TryShareScreenShot();
    EXPECT_EQ(takeCalls(), "isLogin()\nlogin(1,null)");
    fire(1, "{}");
    EXPECT_EQ(takeCalls(), "isLogin()");
    EXPECT_EQ(seen.heard, (Heard{{1, "{}"}}));

    // A plug-in that logs in and answers within the call.
    setLoginAnswersAtOnce(true);
    m->TryShareScreenShot();
    EXPECT_EQ(takeCalls(),
              "isLogin()\nlogin(1,null)\nisLogin()\npostStatus(5,\"Name\",\"Caption\",\"Desc\",\"" +
                  FacebookMgr::Settings().storeLink + "\",\"" + m->GetShareImageFile() + "\")");
    EXPECT_EQ(seen.heard.size(), 2u);

    // Other ids never share, logged in or not.
    fire(0, "{}");
    fire(5, nullptr);
    EXPECT_EQ(takeCalls(), "");
    m->DelObserver(&seen);
}

TEST_F(JvmFullFacebook, AnswersFillTheManagerAndReachEveryObserverInOrder) {
    FacebookMgr* m = mgr();
    RecordingObserver first, second;
    m->AddObserver(&first);
    m->AddObserver(nullptr);  // skipped
    m->AddObserver(&second);

    fire(7, R"({"id":"1234567890123456789","name":"Ann"})");
    EXPECT_EQ(m->GetMyselfInfo(), (FB_USERINFO{1234567890123456789, "Ann"}));
    fireWideName(7);  // a text of Java's own, beyond ASCII
    EXPECT_EQ(m->GetMyselfInfo().name,
              "Gr\xC3\xBC\xC3\x9F"
              "e \xE6\xBC\xA2\xE5\xAD\x97 \xF0\x9F\x98\x80");

    const char* full =
        R"({"data":[{"id":"11","name":"Bo"},{"name":"no id"},{"id":"x1"},{"id":"22","name":"Cy"}],
                           "paging":{}})";
    fire(8, full);
    EXPECT_EQ(m->GetFriendsInfo(), (std::vector<FB_USERINFO>{{11, "Bo"}, {0, "no id"}, {0, ""}, {22, "Cy"}}));
    fire(8, R"({"data":[]})");
    EXPECT_TRUE(m->GetFriendsInfo().empty());
    fire(8, full);
    fire(8, "{\"data\":[{\"id\":\"11\"");  // cut off: the list is emptied, not kept
    EXPECT_TRUE(m->GetFriendsInfo().empty());
    fire(7, "not json");
    EXPECT_EQ(m->GetMyselfInfo(), FB_USERINFO{});
    fire(7, R"({"id":"5","name":"E"})");
    fire(7, nullptr);
    EXPECT_EQ(m->GetMyselfInfo(), FB_USERINFO{});
    fire(9, "[1,2");  // not read at all
    fire(3, nullptr);

    const Heard expected{{7, R"({"id":"1234567890123456789","name":"Ann"})"},
                         {7, R"({"id":"42","name":"Gr\u00fc\u00dfe \u6f22\u5b57 \ud83d\ude00"})"},
                         {8, full},
                         {8, R"({"data":[]})"},
                         {8, full},
                         {8, "{\"data\":[{\"id\":\"11\""},
                         {7, "not json"},
                         {7, R"({"id":"5","name":"E"})"},
                         {7, std::nullopt},
                         {9, "[1,2"},
                         {3, std::nullopt}};
    ASSERT_EQ(first.heard.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(first.heard[i].first, expected[i].first) << i;
        if (i != 1) {
            EXPECT_EQ(first.heard[i].second, expected[i].second) << i;
        }
    }
    EXPECT_EQ(second.heard, first.heard);
    EXPECT_EQ(takeCalls(), "") << "answers send nothing back";
    m->DelObserver(&first);
    m->DelObserver(&second);
}

TEST_F(JvmFullFacebook, AThrowingPluginMethodIsClearedAndTheNextCallWorks) {
    sdktest::LogCapture log;
    setLoggedIn(true);
    throwFrom("isLogin");
    EXPECT_FALSE(mgr()->IsLogin());
    EXPECT_FALSE(env()->ExceptionCheck());
    throwFrom("request");
    mgr()->RequestMyselfInfo();
    EXPECT_FALSE(env()->ExceptionCheck());
    EXPECT_TRUE(mgr()->IsLogin());
    throwFrom("");
    mgr()->RequestFriendInfo();
    EXPECT_EQ(takeCalls(),
              "isLogin()\nrequest(7,\"/me/\",\"\")\nisLogin()\nrequest(8,\"/me/friends\",\"user_friends\")");
    EXPECT_TRUE(log.contains("isLogin threw java.lang.IllegalStateException: the test made isLogin fail"));
    EXPECT_TRUE(log.contains("request threw java.lang.IllegalStateException"));
}

TEST_F(JvmFullFacebook, AnAnswerFromAnotherJavaThreadReachesTheManagerAtTheNextFrame) {
    FacebookMgr* m = mgr();
    RecordingObserver observer;
    m->AddObserver(&observer);
    fireFromThread(7, R"({"id":"77","name":"Di"})");
    EXPECT_EQ(m->GetMyselfInfo(), FB_USERINFO{}) << "nothing ran on the plug-in's thread";
    EXPECT_TRUE(observer.heard.empty());
    frames(1);
    EXPECT_EQ(m->GetMyselfInfo(), (FB_USERINFO{77, "Di"}));
    ASSERT_EQ(observer.heard.size(), 1u);
    EXPECT_EQ(observer.heard[0].first, 7);
    m->DelObserver(&observer);
}

}  // namespace
