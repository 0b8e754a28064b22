// The phone's main. The app is SDL2's own Android glue (SDLActivity): it loads libSDL2.so
// and this library (JNI_OnLoad makes the application object), then calls SDL_main on its
// own thread, which is the engine thread from then on. SDL_main runs the shared host
// (engine/host/Host.h) full screen over the app's internal storage, exactly as the desktop
// program runs it in a window. docs/phone.md describes how the app is assembled.
//
// The Java SDK classes get their answers (videos, ads, login, share, Facebook requests)
// on their own threads; the game takes them on the engine thread only. So once a frame,
// on the engine thread, the host calls each class's static `deliverAnswers()V`, which runs
// the answers queued since and so calls the natives (jni/*Natives.cpp) there. A class
// without that method is left alone (logged once, at start).
#include <SDL.h>

#include <memory>
#include <string>

#include "Classes/block/frame/AppDelegate.h"
#include "Classes/block/sdk/FacebookInterface.h"
#include "Classes/block/sdk/JniHelper.h"
#include "Classes/block/sdk/SdkBackend.h"
#include "engine/base/Log.h"
#include "engine/host/Host.h"
#include "engine/platform/FileUtils.h"

namespace {

// A Java class's `deliverAnswers()`, looked up once; calling it runs the answers queued.
class AnswerPump {
public:
    explicit AnswerPump(const char* className) : className_(className) {
        JniHelper::StaticMethod m;
        present_ = JniHelper::getStaticMethodInfo(m, className, "deliverAnswers", "()V");
    }
    void operator()() const {
        if (present_) JniHelper::callStaticVoidMethod(className_, "deliverAnswers", "()V");
    }

private:
    const char* className_;
    bool present_ = false;
};

}  // namespace

// The phone host: `filesDir` is the app's internal storage (the store lives there, in
// settings.db, and the written files: friends' pictures, share screenshots); the game's
// resources are unpacked by the app into filesDir/Resources. Returns the exit status.
int runPhoneHost(const std::string& filesDir) {
    qv::FileUtils::getInstance().setResourceRoot(filesDir + "/Resources");
    qv::HostConfig config;
    config.dataDir = filesDir;
    config.fullScreen = true;
    qv::Host host(config);
    if (std::string bad = host.openDataFolder(); !bad.empty()) {
        qv::logError(bad);
        return 1;
    }
    std::string why;
    SDL_DisplayMode mode{};
    if (!host.initVideo(why) || SDL_GetCurrentDisplayMode(0, &mode) != 0 ||
        !host.openWindow("Quorvane", mode.w, mode.h, why)) {
        qv::logError("cannot open the screen: " + why + SDL_GetError());
        return 1;
    }
    host.installEngine();
    AppDelegate* app = AppDelegate::getInstance();
    std::unique_ptr<AppDelegate> own;
    if (!app) {
        own = std::make_unique<AppDelegate>();
        app = own.get();
    }
    if (!host.startApplication(app)) return 1;
    const AnswerPump sdk(SDKJavaClassName), facebook(FBJavaClassName);
    const int status = host.run([&](double, int&) {
        sdk();
        facebook();
        return true;
    });
    // The application object lives as long as the process (JNI_OnLoad made it); the
    // global schedule is stopped with it at process end.
    own.reset();
    return status;
}

#if defined(__ANDROID__)
extern "C" int SDL_main(int /*argc*/, char* /*argv*/[]) {
    const char* files = SDL_AndroidGetInternalStoragePath();
    if (!files) {
        qv::logError(std::string("no internal storage: ") + SDL_GetError());
        return 1;
    }
    return runPhoneHost(files);
}
#endif
