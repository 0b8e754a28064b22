// The game's side of the Facebook plug-in: sends numbered requests through
// FacebookInterface, takes every answer through the plug-in's one native callback
// (OnGetResponse), keeps the player's own identity and friend list, downloads friends'
// profile pictures, renders screenshots for sharing, and hands every answer on to its
// observers (Subject).
//
// Screens only ask FacebookMgr::GetInstance()->IsLogin(); on the desktop the plug-in
// does not exist and that is false.
//
// Untrusted input. Answers and downloaded bodies come from outside:
//  - JSON answers are read by FacebookJson (defaults on anything malformed, no throw);
//  - a picture's file name is made only from the parsed 64-bit id ("%lld.jpg");
//  - a downloaded body is kept only when it is a PNG or JPEG picture of at most
//    Settings().maxPictureBytes, and is written through a temporary file renamed into
//    place, so a failed download leaves no file and the next DownloadImage() tries again.
//
// One instance, made by the first GetInstance() and destroyed by Release(). Engine thread
// only: the plug-in calls back on it and picture downloads complete on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "Classes/block/sdk/FacebookJson.h"
#include "Classes/block/sdk/Subject.h"
#include "engine/base/Ref.h"

namespace qv {
struct HttpResponse;
}

// The request ids; the plug-in echoes them in its answers.
enum FacebookRequest : int {
    FB_REQUEST_LOGIN = 0,
    FB_REQUEST_LOGIN_TO_SHARE = 1,  // the answer shares the screenshot when logged in
    FB_REQUEST_LOGOUT = 2,
    FB_REQUEST_POST_STATUS = 5,
    FB_REQUEST_GAME_REQUESTS = 6,
    FB_REQUEST_MYSELF = 7,        // "/me/"
    FB_REQUEST_FRIENDS = 8,       // "/me/friends"
    FB_REQUEST_FRIEND_LISTS = 9,  // "/me/friendlists"
    FB_REQUEST_PICTURE = 10,      // a picture download finished (told to observers, never sent)
    FB_REQUEST_GAME_FRIEND = 11,
};

// The fixed values the manager works with.
struct FacebookSettings {
    // Host of the Graph API's picture endpoint: <pictureHost>/<id>/picture?type=square.
    std::string pictureHost = "https://graph.facebook.com";
    // The game's store page, the link of every shared screenshot.
    std::string storeLink = "https://play.google.com/store/apps/details?id=com.marrowickgame.quorvane";
    // A larger picture is refused (and not even downloaded beyond this).
    size_t maxPictureBytes = 1u << 20;
};

class FacebookMgr : public Subject, public qv::Ref {
public:
    // The share images, numbered 1 and 2.
    static constexpr const char* kShareImageFormat = "facebook/share%02d.png";
    static constexpr const char* kPictureFileFormat = "%lld.jpg";

    static FacebookMgr* GetInstance();
    // Destroys the instance (a picture download still under way finishes quietly).
    static void Release();
    // The instance if there is one, without making it.
    static FacebookMgr* PeekInstance();
    // What the manager works with; tests point the picture host at a local server.
    static FacebookSettings& Settings();

    [[nodiscard]] bool IsLogin() const;
    void Login();
    void Logout();

    void RequestMyselfInfo();
    void RequestFriendInfo();
    void RequestFriendList();
    // Sends request `id` with the path and permission that belong to it (7, 8, 9); any
    // other id goes with empty texts.
    void CommonRequest(int id);

    [[nodiscard]] FB_USERINFO GetMyselfInfo() const { return myself_; }
    [[nodiscard]] std::vector<FB_USERINFO> GetFriendsInfo() const { return friends_; }
    // The share image's name in the writable folder ("facebook/share01.png" or "...02.png"),
    // and its full path there (empty before the first share).
    [[nodiscard]] const std::string& GetShareImagePath() const { return shareImagePath_; }
    [[nodiscard]] std::string GetShareImageFile() const;

    // Picks share image 1 or 2, takes the screenshot of the running scene under that name
    // (ScreenShot) and shares it, logging in first when needed. Without a screenshot
    // nothing is shared, and no login is asked for.
    void TryShareScreenShot();
    // Posts the share image with the store link; the picture goes by its full path
    // (GetShareImageFile), since the plug-in does not know the writable folder. Nothing is
    // posted when there is no share image on disk.
    void ShareScreenShot();
    // Renders the running scene off-screen, window-sized, to a PNG `file` in the writable
    // directory. False (with a log line) when there is no scene, the name is refused or
    // the file cannot be written; an earlier file of that name is then left as it was.
    bool ScreenShot(const char* file);
    // Fetches the profile picture of every friend that has none on disk yet, then tells
    // the observers (10, null); each picture saved later tells them (10, null) again.
    void DownloadImage();
    void SendRequest();
    void TrySendRequest();
    void InviteFriends(const char* a, const char* b);
    void GameFriend();

    // Every answer of the plug-in. Never throws.
    void OnGetResponse(int id, const char* text);

    // "<id>.jpg" for a friend's picture.
    [[nodiscard]] static std::string PictureFileName(int64_t id);

private:
    FacebookMgr() = default;
    ~FacebookMgr() override = default;
    void OnDownloadCallback(const qv::HttpResponse& response);

    std::string shareImagePath_;
    std::vector<FB_USERINFO> friends_;
    FB_USERINFO myself_;
    // Pictures asked for and not answered yet, so that none is fetched twice at a time.
    std::set<std::string> downloading_;
};
