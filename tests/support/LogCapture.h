// Collects the log lines written while it lives, and keeps them off stderr, so a test can
// check what was reported. The sink it replaces comes back when it goes.
//
//   qv::test::LogCapture log;
//   store.open("/no/such/dir");
//   EXPECT_EQ(log.count("cannot open"), 1);
#pragma once

#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace qv::test {

class LogCapture {
public:
    LogCapture() {
        setLogToStderr(false);
        previous_ = setLogSink([this](LogLevel, const std::string& line) { lines_.push_back(line); });
    }
    ~LogCapture() {
        setLogSink(previous_);
        setLogToStderr(true);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    [[nodiscard]] const std::vector<std::string>& lines() const { return lines_; }
    // Lines that contain `part`.
    [[nodiscard]] int count(const std::string& part) const {
        int n = 0;
        for (const std::string& l : lines_) n += l.find(part) != std::string::npos;
        return n;
    }
    [[nodiscard]] bool contains(const std::string& part) const { return count(part) > 0; }
    void clear() { lines_.clear(); }

private:
    LogSink previous_;
    std::vector<std::string> lines_;
};

}  // namespace qv::test
