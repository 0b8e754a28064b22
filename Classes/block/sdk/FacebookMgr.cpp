#include "Classes/block/sdk/FacebookMgr.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string_view>

#include "Classes/block/sdk/FacebookInterface.h"
#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Random.h"
#include "engine/render/SceneCapture.h"
#include "engine/scene/Director.h"

namespace fs = std::filesystem;

namespace {
FacebookMgr* g_instance = nullptr;

// The graph paths and the permission they need, by request id.
struct GraphRequest {
    int id;
    const char* path;
    const char* permission;
};
constexpr GraphRequest kGraphRequests[] = {
    {FB_REQUEST_MYSELF, "/me/", ""},
    {FB_REQUEST_FRIENDS, "/me/friends", "user_friends"},
    {FB_REQUEST_FRIEND_LISTS, "/me/friendlists", "user_friends"},
};

// The texts posted with a shared screenshot, before the store link and the picture.
constexpr const char* kShareName = "Name";
constexpr const char* kShareCaption = "Caption";
constexpr const char* kShareDescription = "Desc";

// PNG or JPEG, by the first bytes.
bool looksLikePicture(std::string_view body) {
    constexpr std::string_view png("\x89PNG\r\n\x1a\n", 8);
    constexpr std::string_view jpeg("\xFF\xD8\xFF", 3);
    return body.starts_with(png) || body.starts_with(jpeg);
}
}  // namespace

FacebookMgr* FacebookMgr::GetInstance() {
    if (!g_instance) g_instance = new FacebookMgr();
    return g_instance;
}

void FacebookMgr::Release() {
    FacebookMgr* m = g_instance;
    g_instance = nullptr;
    if (m) m->release();  // a download under way holds its own reference
}

FacebookMgr* FacebookMgr::PeekInstance() {
    return g_instance;
}

FacebookSettings& FacebookMgr::Settings() {
    static FacebookSettings settings;
    return settings;
}

bool FacebookMgr::IsLogin() const {
    return FacebookInterface::isLogin();
}

void FacebookMgr::Login() {
    FacebookInterface::login(FB_REQUEST_LOGIN, nullptr);
}

void FacebookMgr::Logout() {
    FacebookInterface::logout();
}

void FacebookMgr::RequestMyselfInfo() {
    CommonRequest(FB_REQUEST_MYSELF);
}
void FacebookMgr::RequestFriendInfo() {
    CommonRequest(FB_REQUEST_FRIENDS);
}
void FacebookMgr::RequestFriendList() {
    CommonRequest(FB_REQUEST_FRIEND_LISTS);
}

void FacebookMgr::CommonRequest(int id) {
    for (const GraphRequest& r : kGraphRequests) {
        if (r.id == id) {
            FacebookInterface::request(id, r.path, r.permission);
            return;
        }
    }
    FacebookInterface::request(id, nullptr, nullptr);
}

void FacebookMgr::TryShareScreenShot() {
    const int n = qv::Random::getInstance().randomInt(0, 1) + 1;
    char path[64];
    std::snprintf(path, sizeof path, kShareImageFormat, n);
    shareImagePath_ = path;
    // The picture is the screen the player asked from, taken now, before a login dialog
    // covers it. Without it nothing is shared (a missing or stale picture would be posted).
    if (!ScreenShot(path)) {
        qv::logWarning("FacebookMgr: no screenshot could be taken; nothing is shared");
        return;
    }
    if (IsLogin())
        ShareScreenShot();
    else
        FacebookInterface::login(FB_REQUEST_LOGIN_TO_SHARE, nullptr);
}

std::string FacebookMgr::GetShareImageFile() const {
    if (shareImagePath_.empty()) return {};
    std::optional<std::string> file = qv::FileUtils::getInstance().writableFilePath(shareImagePath_);
    return file ? *file : std::string();
}

void FacebookMgr::ShareScreenShot() {
    // The plug-in reads the picture from the full path: it cannot know the native side's
    // writable folder.
    const std::string file = GetShareImageFile();
    std::error_code ec;
    if (file.empty() || !fs::is_regular_file(file, ec)) {
        qv::logWarning("FacebookMgr: there is no screenshot to share");
        return;
    }
    const FacebookSettings& s = Settings();
    FacebookInterface::postStatus(kShareName, kShareCaption, kShareDescription, s.storeLink.c_str(),
                                  file.c_str());
}

bool FacebookMgr::ScreenShot(const char* file) {
    if (!file || !*file) {
        qv::logWarning("FacebookMgr: a screenshot needs a file name");
        return false;
    }
    std::optional<std::string> target = qv::FileUtils::getInstance().writableFilePath(file);
    if (!target) return false;  // refused, with its log line
    const qv::Size win = qv::Director::getInstance()->getWinSize();
    const int w = static_cast<int>(std::lround(win.width));
    const int h = static_cast<int>(std::lround(win.height));
    std::error_code ec;
    fs::create_directories(fs::path(*target).parent_path(), ec);
    if (ec) {
        qv::logError("FacebookMgr: cannot make the folder of \"" + *target + "\": " + ec.message());
        return false;
    }
    // Drawn beside the target and renamed into place: never a half-written share image.
    const std::string tmp = *target + ".tmp-" + std::to_string(::getpid());
    if (!qv::renderSceneToPNG(nullptr, w, h, tmp)) {
        fs::remove(tmp, ec);
        return false;
    }
    fs::rename(tmp, *target, ec);
    if (ec) {
        qv::logError("FacebookMgr: cannot save \"" + *target + "\": " + ec.message());
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

std::string FacebookMgr::PictureFileName(int64_t id) {
    char name[32];
    std::snprintf(name, sizeof name, kPictureFileFormat, static_cast<long long>(id));
    return name;
}

void FacebookMgr::DownloadImage() {
    const std::string& dir = qv::FileUtils::getInstance().getWritablePath();
    const FacebookSettings& s = Settings();
    if (dir.empty() && !friends_.empty())
        qv::logWarning("FacebookMgr: no writable folder, no pictures are fetched");
    for (const FB_USERINFO& f : friends_) {
        // Not a Facebook user: an answer's element without a usable id.
        if (f.id <= 0) continue;
        const std::string name = PictureFileName(f.id);
        std::error_code ec;
        if (dir.empty() || fs::exists(dir + name, ec) || downloading_.count(name)) continue;
        qv::HttpRequest req;
        req.url = s.pictureHost + "/" + std::to_string(f.id) + "/picture?type=square";
        req.tag = name;
        req.maxResponseBytes = s.maxPictureBytes;
        downloading_.insert(name);
        qv::RefPtr<FacebookMgr> self(this);
        qv::HttpClient::getInstance().send(
            std::move(req), [self](const qv::HttpResponse& r) { self->OnDownloadCallback(r); });
    }
    NotifyObserver(FB_REQUEST_PICTURE, nullptr);
}

void FacebookMgr::OnDownloadCallback(const qv::HttpResponse& r) {
    downloading_.erase(r.tag);
    if (!r.succeeded) {
        qv::logWarning("FacebookMgr: picture \"" + r.tag + "\" not downloaded: " + r.error);
        return;
    }
    if (r.body.size() > Settings().maxPictureBytes || !looksLikePicture(r.body)) {
        qv::logWarning("FacebookMgr: picture \"" + r.tag +
                       "\" refused: not a PNG or JPEG picture of at most " +
                       std::to_string(Settings().maxPictureBytes) + " bytes");
        return;
    }
    // The tag is a name this manager made from an id; it is written atomically.
    if (!qv::FileUtils::getInstance().writeStringToFile(r.body, r.tag)) return;
    // A manager that was released meanwhile has no one to tell.
    if (g_instance == this) NotifyObserver(FB_REQUEST_PICTURE, nullptr);
}

void FacebookMgr::SendRequest() {
    FacebookInterface::sendRequests();
}
void FacebookMgr::TrySendRequest() {
    FacebookInterface::sendRequests();
}
void FacebookMgr::InviteFriends(const char* a, const char* b) {
    FacebookInterface::inviteFriends(a, b);
}
void FacebookMgr::GameFriend() {
    FacebookInterface::gameFriend();
}

void FacebookMgr::OnGetResponse(int id, const char* text) {
    qv::logf("FacebookMgr::OnGetResponse id = %d", id);
    try {
        if (id == FB_REQUEST_LOGIN_TO_SHARE && IsLogin()) ShareScreenShot();
        if (id == FB_REQUEST_MYSELF) myself_ = FacebookJson::parseUser(text);
        if (id == FB_REQUEST_FRIENDS) friends_ = FacebookJson::parseFriends(text);
        NotifyObserver(id, text);
    } catch (const std::exception& e) {
        // Out of memory on a huge answer, or an observer that threw: the plug-in's
        // callback must not unwind into Java.
        qv::logError(std::string("FacebookMgr: answer ") + std::to_string(id) + " dropped: " + e.what());
    }
}
