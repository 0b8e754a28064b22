// A progress bar on stderr for long runs: redrawn in place on a terminal, a line per tenth
// otherwise (logs stay short). Quiet mode draws nothing.
#pragma once

#include <chrono>
#include <string>

namespace levelkit {

class ProgressBar {
public:
    ProgressBar(std::string label, bool quiet = false);
    ~ProgressBar();
    void update(int done, int total);
    void finish();

private:
    std::string label_;
    bool quiet_ = false;
    bool tty_ = false;
    bool finished_ = false;
    int lastTenth_ = -1;
    int lastDrawn_ = -1;
    int total_ = 0;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace levelkit
