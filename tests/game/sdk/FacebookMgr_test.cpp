// The Facebook manager as the rest of the game meets it without a phone: the plug-in is
// absent on the desktop, friends' pictures come from a local picture server and only
// real pictures of bounded size are kept, screenshots are window-sized PNGs, and the
// observers hear every answer.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "Classes/block/sdk/FacebookInterface.h"
#include "Classes/block/sdk/FacebookMgr.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Image.h"
#include "engine/scene/Layer.h"
#include "tests/game/sdk/FacebookTestServer.h"
#include "tests/game/sdk/SdkTestSupport.h"

namespace sdktest {
namespace {

namespace fs = std::filesystem;
using Answer = PictureServer::Answer;
using Heard = std::vector<std::pair<int, std::optional<std::string>>>;

struct RecordingObserver : Observer {
    void Notify(int id, const char* text) override {
        heard.emplace_back(id, text ? std::optional<std::string>(text) : std::nullopt);
    }
    std::vector<std::pair<int, std::optional<std::string>>> heard;
};

class FacebookMgrTest : public SdkStage {
protected:
    void SetUp() override {
        SdkStage::SetUp();
        FacebookInterface::setBackend(nullptr);
        FacebookMgr::Release();
        saved_ = FacebookMgr::Settings();
        FacebookMgr::Settings().pictureHost = server.host();
        mgr()->AddObserver(&seen);
    }
    void TearDown() override {
        waitForDownloads();
        FacebookMgr::Release();
        FacebookMgr::Settings() = saved_;
        SdkStage::TearDown();
    }
    static FacebookMgr* mgr() { return FacebookMgr::GetInstance(); }

    // The friend list as the plug-in's answer to "/me/friends" gives it.
    static void friends(const std::string& data) {
        mgr()->OnGetResponse(8, ("{\"data\":[" + data + "]}").c_str());
    }

    // Runs frames until every picture request has been answered and handed back.
    static void waitForDownloads() {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (qv::HttpClient::getInstance().pending() > 0 && std::chrono::steady_clock::now() < end) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        frames(2);
    }

    [[nodiscard]] std::string file(const std::string& name) const { return dataDir() + "/" + name; }
    [[nodiscard]] std::string contents(const std::string& name) const {
        std::ifstream in(file(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Every file of the data directory except the store's own.
    [[nodiscard]] std::vector<std::string> files() const {
        std::vector<std::string> out;
        for (auto& e : fs::recursive_directory_iterator(dataDir()))
            if (e.is_regular_file() && e.path().filename().string().rfind("settings.db", 0) != 0)
                out.push_back(fs::relative(e.path(), dataDir()).string());
        std::sort(out.begin(), out.end());
        return out;
    }
    [[nodiscard]] int pictureNotices() const {
        int n = 0;
        for (auto& [id, text] : seen.heard) n += id == FB_REQUEST_PICTURE && !text;
        return n;
    }

    PictureServer server;
    RecordingObserver seen;

private:
    FacebookSettings saved_;
};

TEST_F(FacebookMgrTest, OnTheDesktopThereIsNoPluginAndNoLogin) {
    EXPECT_FALSE(mgr()->IsLogin());
    mgr()->TryShareScreenShot();  // asks for a login that nobody answers
    mgr()->Login();
    EXPECT_FALSE(mgr()->IsLogin());
    EXPECT_TRUE(seen.heard.empty());
    EXPECT_EQ(FacebookMgr::GetInstance(), mgr()) << "one instance";
}

TEST_F(FacebookMgrTest, PicturesAlreadyOnDiskSendNothingAndNotifyOnce) {
    friends(R"({"id":"11","name":"Bo"},{"id":"22","name":"Cy"})");
    seen.heard.clear();
    std::ofstream(file("11.jpg")) << "old";
    std::ofstream(file("22.jpg")) << "old";
    mgr()->DownloadImage();
    waitForDownloads();
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(seen.heard, (Heard{{10, std::nullopt}}));
    EXPECT_EQ(contents("11.jpg"), "old");
}

TEST_F(FacebookMgrTest, OnlyRealPicturesOfBoundedSizeAreKept) {
    struct Case {
        long long id;
        Answer answer;
        bool kept;
    };
    const std::vector<Case> cases = {
        {101, Answer::Png, true},
        {102, Answer::Jpeg, true},
        {103, Answer::LimitSizedPng, true},
        {104, Answer::Text, false},
        {105, Answer::NotFound, false},
        {106, Answer::Oversized, false},
        {9223372036854775807, Answer::Png, true},
    };
    std::string data;
    for (const Case& c : cases) {
        server.answer(c.id, c.answer);
        data += (data.empty() ? "" : ",") + ("{\"id\":\"" + std::to_string(c.id) + "\"}");
    }
    // Not users: no id, 0, negative. They are listed but have no picture to fetch.
    friends(data + R"(,{"name":"no id"},{"id":"0"},{"id":"-7"})");
    ASSERT_EQ(mgr()->GetFriendsInfo().size(), cases.size() + 3);
    LogCapture log;
    mgr()->DownloadImage();
    mgr()->DownloadImage();  // while the first requests are under way: none is sent twice
    waitForDownloads();

    std::vector<std::string> expectedFiles;
    int kept = 0;
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.id) + ".jpg";
        SCOPED_TRACE(name);
        EXPECT_EQ(fs::exists(file(name)), c.kept);
        if (c.kept) expectedFiles.push_back(name), ++kept;
    }
    EXPECT_EQ(contents("101.jpg"), PictureServer::pngBody());
    EXPECT_EQ(contents("102.jpg"), PictureServer::jpegBody());
    EXPECT_EQ(fs::file_size(file("103.jpg")), PictureServer::kLimit);
    std::sort(expectedFiles.begin(), expectedFiles.end());
    EXPECT_EQ(files(), expectedFiles) << "no temporary file, nothing for the refused ones";
    EXPECT_EQ(server.requests().size(), cases.size());
    // Downloads run at once, so they reach the server in any order.
    const std::vector<std::string> asked = server.requests();
    EXPECT_NE(std::find(asked.begin(), asked.end(), "/101/picture?type=square"), asked.end());
    // One notice for each DownloadImage and one for each picture saved.
    EXPECT_EQ(pictureNotices(), 2 + kept);
    EXPECT_EQ(log.count("refused: not a PNG or JPEG"), 1);  // the text page
    EXPECT_EQ(log.count("not downloaded"), 2);              // 404, and the oversized one cut off
    EXPECT_EQ(log.count("\"106.jpg\" not downloaded: response larger than 1048576 bytes"), 1);

    // The next round asks again for exactly the ones that have no file.
    mgr()->DownloadImage();
    waitForDownloads();
    EXPECT_EQ(server.requests().size(), cases.size() + 3);
    EXPECT_EQ(files(), expectedFiles);
}

TEST_F(FacebookMgrTest, AnUnreachableHostLeavesNoFileAndTheNextRoundTriesAgain) {
    FacebookMgr::Settings().pictureHost = "http://127.0.0.1:1";  // nothing listens there
    friends(R"({"id":"11"})");
    mgr()->DownloadImage();
    waitForDownloads();
    EXPECT_TRUE(files().empty());
    FacebookMgr::Settings().pictureHost = server.host();
    server.answer(11, Answer::Jpeg);
    mgr()->DownloadImage();
    waitForDownloads();
    EXPECT_EQ(files(), std::vector<std::string>{"11.jpg"});
}

TEST_F(FacebookMgrTest, AReleasedManagerFinishesItsDownloadQuietly) {
    server.answer(11, Answer::SlowPng);
    friends(R"({"id":"11"})");
    seen.heard.clear();
    mgr()->DownloadImage();
    FacebookMgr::Release();
    EXPECT_EQ(FacebookMgr::PeekInstance(), nullptr);
    waitForDownloads();
    EXPECT_EQ(seen.heard, (Heard{{10, std::nullopt}})) << "only the notice of the request itself";
    EXPECT_TRUE(fs::exists(file("11.jpg")));
    EXPECT_TRUE(mgr()->GetFriendsInfo().empty()) << "a new manager starts empty";
}

TEST_F(FacebookMgrTest, AScreenshotIsAWindowSizedPngOfTheRunningScene) {
    auto* d = qv::Director::getInstance();
    d->setFrameSize(800, 1422);
    d->setDesignResolutionSize(800, 1280, qv::ResolutionPolicy::FixedWidth);
    scene()->addChild(qv::LayerColor::create(qv::Color4B(200, 30, 40, 255), 400, 1422));
    ASSERT_TRUE(mgr()->ScreenShot("facebook/share01.png"));
    qv::Result<qv::Image> shot = qv::decodeImageFile(file("facebook/share01.png"));
    ASSERT_TRUE(shot) << shot.error();
    EXPECT_EQ(shot->width, 800);
    EXPECT_EQ(shot->height, 1422);
    auto px = [&](int x, int y) {
        const uint8_t* p = &shot->rgba[(size_t(y) * shot->width + x) * 4];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(px(100, 700), (std::vector<int>{200, 30, 40}));
    EXPECT_EQ(px(700, 700), (std::vector<int>{0, 0, 0}));

    LogCapture log;
    EXPECT_FALSE(mgr()->ScreenShot("../outside.png"));
    EXPECT_FALSE(mgr()->ScreenShot(nullptr));
    EXPECT_FALSE(fs::exists(fs::path(dataDir()).parent_path() / "outside.png"));
    // Nothing to draw: the earlier picture stays as it was.
    const std::string before = contents("facebook/share01.png");
    qv::Director::reset();
    EXPECT_FALSE(mgr()->ScreenShot("facebook/share01.png"));
    EXPECT_EQ(contents("facebook/share01.png"), before);
    EXPECT_EQ(files(), std::vector<std::string>{"facebook/share01.png"});
}

// The plug-in as far as a share needs it: logged in or not, and what it was asked.
class SharePlugin : public FacebookBackend {
public:
    SharePlugin(bool loggedIn, std::vector<std::string>* calls) : loggedIn_(loggedIn), calls_(calls) {}
    bool isLogin() override { return loggedIn_; }
    void login(int id, const char*) override { calls_->push_back("login(" + std::to_string(id) + ")"); }
    void postStatus(const char*, const char*, const char*, const char*, const char* picture) override {
        calls_->push_back(std::string("post(") + (picture ? picture : "null") + ")");
    }

private:
    bool loggedIn_;
    std::vector<std::string>* calls_;
};

TEST_F(FacebookMgrTest, AShareTakesItsScreenshotFirstAndWithoutOneNothingIsShared) {
    std::vector<std::string> calls;
    auto* d = qv::Director::getInstance();
    d->setFrameSize(800, 1280);
    d->setDesignResolutionSize(800, 1280, qv::ResolutionPolicy::FixedWidth);
    scene()->addChild(qv::LayerColor::create(qv::Color4B(30, 200, 40, 255), 800, 1280));
    FacebookInterface::setBackend(std::make_unique<SharePlugin>(true, &calls));
    mgr()->TryShareScreenShot();
    const std::string picture = mgr()->GetShareImageFile();
    EXPECT_EQ(picture, file(mgr()->GetShareImagePath()));
    EXPECT_TRUE(qv::decodeImageFile(picture)) << "the screen as the player asked to share it";
    EXPECT_EQ(calls, std::vector<std::string>{"post(" + picture + ")"});

    // Logged out: the login is asked for, with the picture already taken.
    calls.clear();
    FacebookInterface::setBackend(std::make_unique<SharePlugin>(false, &calls));
    mgr()->TryShareScreenShot();
    EXPECT_EQ(calls, std::vector<std::string>{"login(1)"});

    // Nothing on the stage to take a picture of: no login, no post of a stale picture.
    LogCapture log;
    calls.clear();
    qv::Director::reset();
    mgr()->TryShareScreenShot();
    EXPECT_TRUE(calls.empty());
    FacebookInterface::setBackend(nullptr);
}

TEST_F(FacebookMgrTest, ObserversAreToldInOrderAndMayLeaveWhileBeingTold) {
    struct Leaving : RecordingObserver {
        Subject* subject = nullptr;
        Observer* alsoRemove = nullptr;
        void Notify(int id, const char* text) override {
            RecordingObserver::Notify(id, text);
            subject->DelObserver(this);
            if (alsoRemove) subject->DelObserver(alsoRemove);
        }
    };
    Subject s;
    RecordingObserver a, c;
    Leaving b;
    b.subject = &s;
    b.alsoRemove = &c;
    s.AddObserver(&a);
    s.AddObserver(nullptr);
    s.AddObserver(&b);
    s.AddObserver(&c);
    s.AddObserver(&a);  // twice: told twice
    s.NotifyObserver(7, "x");
    EXPECT_EQ(a.heard, (Heard{{7, "x"}, {7, "x"}}));
    EXPECT_EQ(b.heard, (Heard{{7, "x"}}));
    EXPECT_TRUE(c.heard.empty()) << "removed before its turn";
    s.DelObserver(&a);  // the first of the two
    s.DelObserver(&c);  // not there any more: nothing happens
    EXPECT_EQ(s.GetObservers(), (std::vector<Observer*>{nullptr, &a}));
    s.NotifyObserver(8, nullptr);
    EXPECT_EQ(a.heard.back(), (std::pair<int, std::optional<std::string>>{8, std::nullopt}));
}

}  // namespace
}  // namespace sdktest
