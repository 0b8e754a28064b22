// The session's input as a replay script (desktop/README.md, "The script language"): the
// settings a replay needs first (seed, start, size, lang, ...), then one frame-stamped line
// per input the game got ("at 57 down 0 400.5 835.25"), per SDK answer ("at 90 sdk video 1"),
// per shot, and "at N quit" at the end. Lines go to a file when one is given and always into
// a ring of the last kRingBytes, which writeRing() hands to a file descriptor using only
// write(2): safe inside a signal handler (the desktop's crash record), or for the Java side
// to attach to its crash report on the phone (docs/phone.md).
//
//   InputRecording rec;
//   rec.openFile("session.txt", why);                  // optional
//   rec.setHeader({"seed 7", "size 450x720"});
//   host.setInputObserver([&](const InputEvent& e) { rec.input(e); });
//   each frame: rec.beginFrame();  ...  at the end: rec.end();
//
// Frames: input and shots are stamped with the number of frames run before them (they come
// before the next frame); SDK answers, which the game takes inside a frame, with the frame
// they came in. Engine thread only (writeRing also from a signal handler on it).
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/host/WindowInput.h"

namespace qv {

class InputRecording {
public:
    static constexpr size_t kRingBytes = 1 << 20;  // about ten minutes of busy play
    static constexpr size_t kMaxLine = 600;

    InputRecording();
    ~InputRecording();
    InputRecording(const InputRecording&) = delete;
    InputRecording& operator=(const InputRecording&) = delete;

    // The file the script is written to as it comes (flushed each frame); false with the
    // reason when it cannot be made.
    bool openFile(const std::string& path, std::string& why);
    // The settings lines, written first (to the file, and to every ring copy).
    void setHeader(const std::vector<std::string>& lines);

    void beginFrame();
    [[nodiscard]] long long frame() const { return frame_.load(std::memory_order_relaxed); }
    void input(const InputEvent& e);
    void sdkAnswer(const char* kind, int result);
    // In the file only: a crash's replay is not to write pictures where it is run.
    void shot(const std::string& path);
    // "at N quit", and the file closed.
    void end();
    // False once a write to the file failed (the ring keeps going).
    [[nodiscard]] bool fileOk() const { return fileOk_; }

    // The header and the ring's whole lines, oldest first, to `fd`. Async-signal-safe.
    void writeRing(int fd) const;

    // A coordinate as the shortest plain decimal that reads back as the same float.
    static std::string number(float v);

private:
    void line(const std::string& text, bool ring = true);

    FILE* file_ = nullptr;
    bool fileOk_ = true;
    bool wroteSinceFlush_ = false;
    std::atomic<long long> frame_{0};
    std::string header_;
    std::unique_ptr<char[]> ring_;
    std::atomic<uint64_t> written_{0};  // bytes ever put in the ring
};

}  // namespace qv
