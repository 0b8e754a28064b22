// The application object: the host calls it when the app has launched, goes to the
// background and comes back. One instance exists for the life of the process (created by
// the JNI entry on the phone, by main() on the desktop).
#pragma once

#include <functional>

#include "engine/scene/Scene.h"

class AppDelegate {
public:
    AppDelegate();
    ~AppDelegate();
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    // The only instance, or null before it is made.
    static AppDelegate* getInstance();

    void initGLContextAttrs();
    // The engine settings of the launch (view, search paths, frame interval, design
    // resolution) and the screens start-up joins (the level selection opens the game
    // screen); tests that open a screen directly use it too.
    static void configureEngine();
    bool applicationDidFinishLaunching();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();

    // What the loading screen hands over to. The home screen by default; testers' hosts
    // open a level directly (the desktop's --level option).
    using SceneMaker = std::function<qv::Scene*()>;
    void setFirstScreen(SceneMaker maker) { firstScreen_ = std::move(maker); }
    qv::Scene* makeFirstScreen() const;

private:
    SceneMaker firstScreen_;
};
