// What a host drives: the application object's call-ins. The host (the desktop program,
// the phone's SDL main) is handed one and calls it when the app has launched, goes to the
// background and comes back; the game's AppDelegate is one. The engine knows nothing more
// of the game than this.
#pragma once

namespace qv {

class Application {
public:
    virtual ~Application() = default;
    // The GL surface the app wants, asked before the view is made.
    virtual void initGLContextAttrs() {}
    // Start-up; false when the app could not start.
    virtual bool applicationDidFinishLaunching() = 0;
    // Stops the frame loop (and with it every timer, schedule and action) and the music.
    virtual void applicationDidEnterBackground() = 0;
    // Starts them again.
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace qv
