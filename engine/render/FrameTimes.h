// Frame times as a player feels them, for measuring (not for tests): how long each frame's
// work took (input, updates, drawing, presenting), and for each view (the running screen with the
// layers open on top of it) the worst frame from its first frame on, with the time since
// the process was started. A host calls beginFrame / endFrame around each frame and gets
// one line per view:
//
//   timing: OutScene > DifficultyLayer at 0.587 s since exec: frame before 4.0 ms, first 6.1 ms,
//   worst 9.3 ms of 40; VmRSS 80 MB, VmHWM 82 MB
//
// A view is usually built in the frame before its first (a touch replaces the scene or
// adds a layer), so that frame is reported with it.
//
// The time since exec comes from the kernel's start time of the process (10 ms steps).
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace qv {

class Node;

class FrameTimes {
public:
    using Sink = std::function<void(const std::string& line)>;
    // `framesPerView`: how many frames of a new view are watched for its worst frame.
    explicit FrameTimes(Sink sink, int framesPerView = 40);
    ~FrameTimes();
    FrameTimes(const FrameTimes&) = delete;
    FrameTimes& operator=(const FrameTimes&) = delete;

    void beginFrame();
    // After the frame: `scene` is what is on screen now. True when a new view began.
    bool endFrame(Node* scene);
    // Writes the line of the view being watched, if any.
    void finish();

    [[nodiscard]] const std::string& view() const { return view_; }
    [[nodiscard]] double worstFrameMs() const { return worstMs_; }
    // The class names of the scene's first child and of the layers open on it, "A > B".
    [[nodiscard]] static std::string viewName(Node* scene);
    // Seconds since this process was started (exec), or a negative number when unknown.
    [[nodiscard]] static double secondsSinceExec();

private:
    using Clock = std::chrono::steady_clock;
    Sink sink_;
    int framesPerView_;
    Clock::time_point begin_;
    std::string view_;
    double viewStart_ = 0;
    double lastMs_ = 0;    // the frame before this one
    double beforeMs_ = 0;  // the last frame of the view before (where a new view is built)
    double firstMs_ = 0;
    double worstMs_ = 0;
    int watched_ = 0;  // frames of the current view seen so far; 0 = not watching
    bool open_ = false;
};

}  // namespace qv
