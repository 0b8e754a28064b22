/*
 * Draws progress as it is reported: update() decides whether the display has moved enough to
 * redraw, using the last drawn step, and finish(), which the destructor also calls, ends the
 * terminal line once.
 */
#include "tools/levelkit/ProgressBar.h"

#include <unistd.h>

#include <cstdio>

namespace levelkit {

ProgressBar::ProgressBar(std::string label, bool quiet)
    : label_(std::move(label)),
      quiet_(quiet),
      tty_(isatty(2) != 0),
      start_(std::chrono::steady_clock::now()) {}

ProgressBar::~ProgressBar() {
    finish();
}

void ProgressBar::update(int done, int total) {
    if (quiet_ || total <= 0) return;
    total_ = total;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    if (tty_) {
        const int width = 40;
        const int filled = done * width / total;
        // 57 of 300 fills 57 * 40 / 300 = 7 marks. While the mark count stands still, only
        // multiples of ten and the last item redraw, refreshing the figures.
        if (filled == lastDrawn_ && done != total && done % 10 != 0) return;
        lastDrawn_ = filled;
        std::string bar(static_cast<size_t>(filled), '#');
        bar.append(static_cast<size_t>(width - filled), '.');
        std::fprintf(stderr, "\r%s [%s] %d/%d  %.1f s", label_.c_str(), bar.c_str(), done, total, seconds);
        std::fflush(stderr);
    } else {
        const int tenth = done * 10 / total;
        if (tenth == lastTenth_) return;
        lastTenth_ = tenth;
        std::fprintf(stderr, "%s: %d/%d (%d%%) %.1f s\n", label_.c_str(), done, total, tenth * 10, seconds);
    }
}

void ProgressBar::finish() {
    if (finished_) return;
    finished_ = true;
    // total_ stays 0 until an update is accepted, so an unused bar prints no blank line.
    if (!quiet_ && tty_ && total_ > 0) std::fprintf(stderr, "\n");
}

}  // namespace levelkit
