/*
 * Sends each log line to stderr, if enabled, and to the installed sink, with one mutex guarding
 * both settings. They are function-local statics, created on first use, so other globals can log
 * while being constructed.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace qv {
namespace {
std::mutex& logMutex() {
    static std::mutex m;
    return m;
}
LogSink& sink() {
    static LogSink s;
    return s;
}
bool& toStderr() {
    static bool on = true;
    return on;
}
const char* prefix(LogLevel l) {
    switch (l) {
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
        default:
            return "";
    }
}
}  // namespace

void log(LogLevel level, std::string_view message) {
    std::lock_guard<std::mutex> lock(logMutex());
    // A string_view need not end in a null character, which %s requires.
    std::string line(message);
    if (toStderr()) std::fprintf(stderr, "%s%s\n", prefix(level), line.c_str());
    // The sink runs with the mutex held, so it must not log or change the sink itself: the mutex
    // is not recursive.
    if (sink()) sink()(level, line);
}

void logf(const char* fmt, ...) {
    char buf[2048];
    va_list ap;
    va_start(ap, fmt);
    // Longer text is cut to 2047 characters.
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    log(LogLevel::Info, buf);
}

LogSink setLogSink(LogSink s) {
    std::lock_guard<std::mutex> lock(logMutex());
    LogSink old = std::move(sink());
    sink() = std::move(s);
    return old;
}

void setLogToStderr(bool on) {
    std::lock_guard<std::mutex> lock(logMutex());
    toStderr() = on;
}

}  // namespace qv
