// The desktop program over the shared host (engine/host/Host.h): turns the command line
// into the host's settings (resources, data folder, window size, clock), writes the --set
// values, the language, date, seed and SDK mode, picks the window's size for the screen,
// and hands the host the game's application object (or the widget demo) and the player
// script. The frame loop, input, store opening and life cycle are the host's. One instance
// per process; it owns the application object and the host, and ends the app first.
//
// Checklist
//   [x] window "Quorvane", 800 x 1280 scaled to fit the screen, or --size WxH (not resizable)
//   [x] mouse = touch id 0; touch-screen fingers = ids 1, 2, ... (the mouse events SDL makes
//       from touches are ignored, so a finger is never delivered twice)
//   [x] Escape, Backspace and the Android back key = the back key (key repeats ignored)
//   [x] minimise / restore = the app's background / foreground call-ins (touches cancelled)
//   [x] frame loop: real elapsed time clamped to 0.1 s, paced at the director's interval;
//       --fast: exactly one interval per frame, no sleeping, the texture loader's decodes
//       waited for between frames; headless: one interval per frame, paced in real time
//       unless --fast
//   [x] headless: software renderer off screen at the window size, silent audio, no display
//   [x] a window frame drawn only when what it shows changes (or the window was exposed)
//   [x] script driver (ScriptPlayer), screenshots: in a window its own frame read back
//   [x] a --size larger than the screen fitted to it in its shape, with one line
//   [x] the game's own failing end (Director::end(status, reason)): the reason, the status
//   [x] layout preview (--preview), widget demo (--demo)
//   [x] --record: the input as a frame-stamped replay script (exact frame steps, the
//       calendar on the frames, the seed written down); a recording's settings and SDK
//       answers taken from its script when it is played
//   [x] a crash record in the data folder (CrashRecord.h), told of at the next start
//   [x] no display: one line naming --headless, exit status 1
//   [ ] window resizing and high-DPI drawables (the window keeps its size; pixels = points)
//   [ ] more than the back key: other keys are not delivered to the game
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop/Options.h"
#include "desktop/Script.h"
#include "engine/base/Types.h"

class AppDelegate;

namespace qv {
class Host;
class InputRecording;
}  // namespace qv

namespace qv::desktop {

class ScriptPlayer;

class DesktopHost {
public:
    // `programPath` is the running executable, to find ../Resources beside it.
    DesktopHost(Options options, std::string programPath);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // Runs to the end; the process's exit status (0 done, 1 could not run, 2 bad input).
    int run();

    // The window size chosen for a screen of screenW × screenH pixels: two thirds of its
    // height in the design's 800 : 1280 shape, kept inside usableW × usableH (0 when the
    // usable area is not known) with room for a title bar.
    static Size fitWindow(int screenW, int screenH, int usableW, int usableH);
    // A --size window kept inside the usable area (usableW × usableH, 0 when not known),
    // with room for a title bar, scaled down in its own shape when it does not fit.
    static Size fitRequested(int width, int height, int usableW, int usableH);
    // The window (or, headless, the off-screen picture) size for these options: --size when
    // given, else 450 × 720 headless, else fitWindow for the screen.
    static Size windowSize(const Options& options, int screenW, int screenH, int usableW, int usableH);

private:
    int runPreview();
    int openDisplay();
    int setUpGame();
    int loop();
    void shutdown();
    std::string takeScriptSettings();
    std::vector<std::string> recordingHeader() const;

    Options options_;
    std::string programPath_;
    std::string resourcesDir_;
    std::unique_ptr<Host> host_;
    std::unique_ptr<AppDelegate> app_;
    std::optional<Script> script_;  // read and checked, until the player takes it
    std::unique_ptr<ScriptPlayer> player_;
    // The session's input: a --record file, and the ring a crash record takes.
    std::unique_ptr<InputRecording> recording_;
    bool gameClock_ = false;  // the calendar runs with the frames (--start)
    long long calendarSeconds_ = 0;
    DateTime startedAt_;  // the calendar at the start, for a replay
};

}  // namespace qv::desktop
