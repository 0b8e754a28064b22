/*
 * Turns input events, SDK answers and shots into text lines stamped with a frame number. They pass
 * through line(), which appends them to the file if one is open and, except for shots, to a fixed
 * ring in memory. The header is kept outside the ring, so it survives when old lines are
 * overwritten. openFile() has to come before setHeader() for the settings to reach the file, and
 * beginFrame() both flushes the file and moves the stamp on.
 */
#include "engine/record/InputRecording.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

namespace qv {

namespace {

void writeAll(int fd, const char* p, size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        // A signal that interrupts the call before any byte is written only means trying again; a
        // short write continues from where it stopped.
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return;  // a full disk, a closed descriptor: what is written stays
        p += w;
        n -= size_t(w);
    }
}

}  // namespace

// Allocated once and left uninitialised: writeRing() reads no further than written_, and needs no
// allocation of its own.
InputRecording::InputRecording() : ring_(new char[kRingBytes]) {}

InputRecording::~InputRecording() {
    if (file_) std::fclose(file_);
}

bool InputRecording::openFile(const std::string& path, std::string& why) {
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        why = std::strerror(errno);
        return false;
    }
    return true;
}

void InputRecording::setHeader(const std::vector<std::string>& lines) {
    header_.clear();
    for (const std::string& l : lines) header_ += l + "\n";
    if (file_ && std::fputs(header_.c_str(), file_) < 0) fileOk_ = false;
    wroteSinceFlush_ = true;
}

void InputRecording::beginFrame() {
    // Flushing before the frame runs hands its input to the system first, so a crash inside the
    // frame does not lose the lines that led to it.
    if (file_ && wroteSinceFlush_) {
        if (std::fflush(file_) != 0) fileOk_ = false;
        wroteSinceFlush_ = false;
    }
    frame_.fetch_add(1, std::memory_order_relaxed);
}

std::string InputRecording::number(float v) {
    char buf[64];
    // Tries more decimals until the text reads back as v: 400.5 gives "400", which fails, then
    // "400.5". If none matches, the 12-decimal text stands.
    for (int digits = 0; digits <= 12; ++digits) {
        const int n = std::snprintf(buf, sizeof buf, "%.*f", digits, double(v));
        double back = 0;
        auto [p, ec] = std::from_chars(buf, buf + n, back, std::chars_format::fixed);
        if (ec == std::errc() && float(back) == v) break;
    }
    std::string s(buf);
    if (s == "-0") s = "0";
    return s;
}

void InputRecording::line(const std::string& text, bool ring) {
    // With the newline a line is at most kMaxLine bytes, the margin writeRing() relies on.
    std::string l = text.size() < kMaxLine ? text : text.substr(0, kMaxLine - 1);
    l += '\n';
    if (file_ && std::fputs(l.c_str(), file_) < 0) fileOk_ = false;
    wroteSinceFlush_ = true;
    if (!ring) return;
    // The bytes first, then the count: a signal handler reads only what the count covers.
    const uint64_t at = written_.load(std::memory_order_relaxed);
    for (size_t i = 0; i < l.size(); ++i) ring_[(at + i) % kRingBytes] = l[i];
    written_.store(at + l.size(), std::memory_order_release);
}

void InputRecording::input(const InputEvent& e) {
    const std::string at = "at " + std::to_string(frame()) + " ";
    auto touch = [&](const char* what) {
        line(at + what + " " + std::to_string(e.id) + " " + number(e.at.x) + " " + number(e.at.y));
    };
    using K = InputEvent::Kind;
    switch (e.kind) {
        case K::TouchDown:
            touch("down");
            break;
        case K::TouchMove:
            touch("move");
            break;
        case K::TouchUp:
            touch("up");
            break;
        case K::TouchCancel:
            touch("cancel");
            break;
        case K::KeyDown:
            line(at + "key back down");
            break;
        case K::KeyUp:
            line(at + "key back up");
            break;
        case K::Background:
            line(at + "background");
            break;
        case K::Foreground:
            line(at + "foreground");
            break;
        case K::Resize:
            line(at + "resize " + std::to_string(e.width) + " " + std::to_string(e.height));
            break;
    }
}

void InputRecording::sdkAnswer(const char* kind, int result) {
    // beginFrame() has already counted the running frame, so an answer arriving while the counter
    // is 91 is stamped 90.
    const long long f = frame() > 0 ? frame() - 1 : 0;
    line("at " + std::to_string(f) + " sdk " + kind + " " + std::to_string(result));
}

void InputRecording::shot(const std::string& path) {
    line("at " + std::to_string(frame()) + " shot " + path, false);
}

void InputRecording::end() {
    line("at " + std::to_string(frame()) + " quit");
    if (file_) {
        // Closing writes out what is still buffered, so a failure here counts as a failed write.
        if (std::fclose(file_) != 0) fileOk_ = false;
        file_ = nullptr;
    }
}

void InputRecording::writeRing(int fd) const {
    writeAll(fd, header_.data(), header_.size());
    const uint64_t end = written_.load(std::memory_order_acquire);
    // A line being added as the signal came may be overwriting the oldest bytes: keep clear
    // of them, and start at the first whole line.
    uint64_t begin = end > kRingBytes - kMaxLine ? end - (kRingBytes - kMaxLine) : 0;
    if (begin > 0) {
        static const char kCut[] = "# the session's earlier input is not kept\n";
        writeAll(fd, kCut, sizeof kCut - 1);
        while (begin < end && ring_[begin % kRingBytes] != '\n') ++begin;
        // Steps past the newline, so output starts on a whole line.
        ++begin;
    }
    while (begin < end) {
        const size_t at = size_t(begin % kRingBytes);
        // Stops at the array's end: from index 1048000 the first piece is at most 576 bytes, and
        // the next starts at index 0.
        const size_t n = size_t(std::min<uint64_t>(end - begin, kRingBytes - at));
        writeAll(fd, ring_.get() + at, n);
        begin += n;
    }
}

}  // namespace qv
