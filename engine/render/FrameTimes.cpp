/*
 * Times the work between beginFrame and endFrame and groups frames into views, named after the
 * classes found in the scene tree. When the name differs from the last frame's, endFrame reports
 * the old view if it is still open and starts a new one. A view is reported through finish() once
 * enough frames are watched, or earlier if the view changes or the object is destroyed; open_
 * makes sure this happens once per view.
 */
#include "engine/render/FrameTimes.h"

#include <cxxabi.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <typeinfo>

#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"

namespace qv {

namespace {

std::string fullClassName(const Node& n) {
    const char* raw = typeid(n).name();
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so it has to be released with free. If it
    // fails, the raw name is used.
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(raw, nullptr, nullptr, &status), std::free);
    return status == 0 && d ? d.get() : raw;
}

std::string className(const Node& n) {
    std::string name = fullClassName(n);
    if (name.rfind("qv::", 0) == 0) name = name.substr(4);
    return name;
}

// A "Vm...:" figure of /proc/self/status in kB, or -1.
long statusKb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        // atol skips the padding and stops at the unit: for the key "VmRSS:", a line "VmRSS:
        // 81920 kB" gives 81920.
        if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::char_traits<char>::length(key));
    }
    return -1;
}

}  // namespace

FrameTimes::FrameTimes(Sink sink, int framesPerView)
    : sink_(std::move(sink)), framesPerView_(framesPerView) {}

FrameTimes::~FrameTimes() {
    finish();
}

void FrameTimes::beginFrame() {
    begin_ = Clock::now();
}

bool FrameTimes::endFrame(Node* scene) {
    // Taken first, so that naming the view and writing a report do not count towards the frame.
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - begin_).count();
    std::string name = viewName(scene);
    bool changed = false;
    // view_ starts out empty, so frames without a scene open no view until a first named one
    // appears.
    if (name != view_) {
        // Has to run before the fields below are overwritten, because it prints them for the old
        // view.
        finish();
        view_ = std::move(name);
        viewStart_ = secondsSinceExec();
        // lastMs_ still holds the previous frame here, as it is only updated further down.
        beforeMs_ = lastMs_;
        firstMs_ = worstMs_ = ms;
        watched_ = 1;
        open_ = true;
        changed = true;
    } else if (open_) {
        worstMs_ = std::max(worstMs_, ms);
        ++watched_;
    }
    lastMs_ = ms;
    if (open_ && watched_ >= framesPerView_) finish();
    return changed;
}

void FrameTimes::finish() {
    if (!open_) return;
    open_ = false;
    char line[512];
    // A line too long for the buffer is cut short, not overrun. A memory figure that could not be
    // read is -1, and -1 / 1024 prints as 0 MB.
    std::snprintf(
        line, sizeof line,
        "timing: %s at %.3f s since exec: frame before %.1f ms, first %.1f ms, worst %.1f ms of %d; "
        "VmRSS %ld MB, VmHWM %ld MB",
        view_.empty() ? "(no scene)" : view_.c_str(), viewStart_, beforeMs_, firstMs_, worstMs_, watched_,
        statusKb("VmRSS:") / 1024, statusKb("VmHWM:") / 1024);
    if (sink_) sink_(line);
}

std::string FrameTimes::viewName(Node* scene) {
    if (!scene || scene->getChildren().empty()) return "";
    Node* screen = scene->getChildren().front();
    std::string name = className(*screen);
    for (Node* child : screen->getChildren()) {
        if (!child->isVisible() || !dynamic_cast<Layer*>(child)) continue;
        name += " > " + className(*child);
        // A pop-up a layer opens over itself (the daily tasks over the mode selection); the
        // engine's own layers inside (dimming, colour) are not views.
        for (Node* inner : child->getChildren()) {
            if (!inner->isVisible() || !dynamic_cast<Layer*>(inner)) continue;
            if (fullClassName(*inner).rfind("qv::", 0) != 0) name += " > " + className(*inner);
        }
    }
    // Starts at 1 because the first child is the screen already named above, whether visible or
    // not.
    for (size_t i = 1; i < scene->getChildren().size(); ++i) {
        Node* child = scene->getChildren()[i];
        if (child->isVisible() && dynamic_cast<Layer*>(child)) name += " > " + className(*child);
    }
    return name;
}

double FrameTimes::secondsSinceExec() {
    std::ifstream in("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The process name stands in parentheses and may itself contain spaces or ')', so fields are
    // counted from the last ')'.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    // After the name: state is field 3; the start time is field 22.
    for (int i = 3; i < 22; ++i) fields >> field;
    unsigned long long startTicks = 0;
    if (!(fields >> startTicks)) return -1;
    // The start time is counted in ticks since boot, so it is compared with the boot clock, which
    // also runs during suspend. At 100 ticks per second, a start of 12345 is 123.45 s; a clock of
    // 124.04 s then gives 0.59.
    timespec now{};
    if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
    const double boot = double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
    return boot - double(startTicks) / double(sysconf(_SC_CLK_TCK));
}

}  // namespace qv
