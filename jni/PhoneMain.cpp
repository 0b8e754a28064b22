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
//
// The platform's crash reporter is in charge of crashes here (no signal handler of ours);
// the player's input is kept in a ring as a replay script all the same, which the Java side
// may attach to its report: quorvaneWriteInputRing(fd) (docs/phone.md, "Input ring").
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "Classes/block/frame/AppDelegate.h"
#include "Classes/block/sdk/FacebookInterface.h"
#include "Classes/block/sdk/JniHelper.h"
#include "Classes/block/sdk/SdkBackend.h"
#include "engine/base/Log.h"
#include "engine/host/Host.h"
#include "engine/platform/Calendar.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Random.h"
#include "engine/record/InputRecording.h"

namespace {

// The session's input as a replay script, the last minutes of it (engine/record).
qv::InputRecording& inputRing() {
    static qv::InputRecording* ring = new qv::InputRecording();  // lives to the process's end
    return *ring;
}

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
    // The seed drawn here rather than inside the random source, so that the ring can say it.
    std::random_device os;
    const uint64_t seed = uint64_t(os()) << 32 | os();
    qv::Random::getInstance().seed(seed);
    inputRing().setHeader({"# the input of a session on the phone (a replay script, docs/phone.md)",
                           "seed " + std::to_string(seed),
                           "start " + qv::Calendar::getInstance().now().toString(),
                           "size " + std::to_string(host.width()) + "x" + std::to_string(host.height())});
    host.setInputObserver([](const qv::InputEvent& e) { inputRing().input(e); });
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
        inputRing().beginFrame();
        return true;
    });
    // The application object lives as long as the process (JNI_OnLoad made it); the
    // global schedule is stopped with it at process end.
    own.reset();
    return status;
}

// The input ring as a replay script, written to `fd` with write(2) only: the Java side's
// crash reporter may call it (through a native method of its own) from its crash hook, or
// at any time. Returns 0.
extern "C" __attribute__((visibility("default"))) int quorvaneWriteInputRing(int fd) {
    inputRing().writeRing(fd);
    return 0;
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
