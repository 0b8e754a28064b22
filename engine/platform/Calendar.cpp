/*
 * Answers what the local time is from one of three sources: the system clock, that clock plus an
 * offset, or a fixed moment. The setters choose the mode and now() builds a DateTime from it on
 * each call.
 */
#include "engine/platform/Calendar.h"

#include <chrono>

namespace qv {

Calendar& Calendar::getInstance() {
    static Calendar instance;
    return instance;
}

int64_t Calendar::realSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

DateTime Calendar::now() const {
    switch (mode_) {
        case Mode::Fixed:
            return fixed_;
        case Mode::Offset:
            return DateTime::fromEpochSeconds(realSeconds() + offset_);
        case Mode::Real:
            break;
    }
    return DateTime::fromEpochSeconds(realSeconds());
}

void Calendar::setFixed(const DateTime& at) {
    mode_ = Mode::Fixed;
    fixed_ = at;
}

bool Calendar::setFixedDate(std::string_view text) {
    std::optional<DateTime> d = DateTime::parse(text);
    if (!d) return false;
    setFixed(*d);
    return true;
}

void Calendar::setRunningFrom(const DateTime& at) {
    // With at at 1000 and the real clock at 5000, the offset is -4000, so now() starts at 1000 and
    // runs on.
    setOffset(at.epochSeconds - realSeconds());
}

void Calendar::setOffset(int64_t seconds) {
    mode_ = Mode::Offset;
    offset_ = seconds;
}

void Calendar::advance(int64_t seconds) {
    switch (mode_) {
        case Mode::Fixed:
            // Rebuilt from epoch seconds so that date, weekday and day of year roll over together.
            fixed_ = DateTime::fromEpochSeconds(fixed_.epochSeconds + seconds);
            break;
        case Mode::Offset:
            offset_ += seconds;
            break;
        case Mode::Real:
            setOffset(seconds);
            break;
    }
}

void Calendar::useRealClock() {
    mode_ = Mode::Real;
    offset_ = 0;
}

}  // namespace qv
