// The application object: the host (engine/host/Host.h) is handed it and calls it when the
// app has launched, goes to the background and comes back. One instance exists for the life
// of the process (created by the JNI entry on the phone, by the desktop program on Linux).
#pragma once

#include <functional>

#include "Classes/block/frame/Navigator.h"
#include "engine/host/Application.h"
#include "engine/scene/Scene.h"

class AppDelegate : public qv::Application {
public:
    AppDelegate();
    ~AppDelegate() override;
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    // The only instance, or null before it is made.
    static AppDelegate* getInstance();

    void initGLContextAttrs() override;
    // The engine settings of the launch (view, search paths, frame interval, design
    // resolution) and the screens start-up joins through the current navigator (the home
    // screen and the game screen of a level); tests that open a screen directly use it too.
    static void configureEngine();
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // What the loading screen hands over to. The home screen by default; testers' hosts
    // open a level directly (the desktop's --level option).
    using SceneMaker = std::function<qv::Scene*()>;
    void setFirstScreen(SceneMaker maker) { firstScreen_ = std::move(maker); }
    qv::Scene* makeFirstScreen() const;

    [[nodiscard]] Navigator& navigator() { return navigator_; }

private:
    Navigator navigator_;  // the screens' navigator while the app lives
    SceneMaker firstScreen_;
};
