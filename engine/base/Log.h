// The engine's log. Lines go to stderr and to any sink a host or test installs, so a
// test can check that a bad file was reported with the line it expects.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace qv {

enum class LogLevel { Info, Warning, Error };

void log(LogLevel level, std::string_view message);
inline void logInfo(std::string_view m) {
    log(LogLevel::Info, m);
}
inline void logWarning(std::string_view m) {
    log(LogLevel::Warning, m);
}
inline void logError(std::string_view m) {
    log(LogLevel::Error, m);
}
// printf-style convenience, for the game's fixed log lines ("time = %d").
void logf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

using LogSink = std::function<void(LogLevel, const std::string&)>;
// Installs an extra receiver of every line (null removes it). Returns the previous one.
LogSink setLogSink(LogSink sink);
// Turns the copy to stderr on or off (tests that expect errors keep the output quiet).
void setLogToStderr(bool on);

}  // namespace qv
