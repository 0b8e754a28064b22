// The local date and time the game's daily rules read ("has the gift been taken today").
// Comes from the real clock unless a test or the host fixes it, so that day changes can be
// played through on purpose. The process-wide instance is what the game uses; tests may
// create their own.
//
// API
//   Calendar::getInstance().now()      the current local DateTime
//   dayOfYear(), dayNumber()           of now(): 0-based day of year; (years since 1900) * 365
//                                      + day of year (see DateTime)
//   setFixed(dt)                       now() is dt until changed: the clock stands still
//   setFixedDate("2024-02-29")         the same from text (a time may follow, see
//                                      DateTime::parse); false and unchanged on bad text
//   setRunningFrom(dt)                 the clock runs, starting at dt now (an offset)
//   setOffset(seconds)                 the real clock shifted by seconds
//   advance(seconds)                   moves a fixed time, or the offset, forward
//   useRealClock()                     back to the real clock
// Engine thread only.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/platform/DateTime.h"

namespace qv {

class Calendar {
public:
    static Calendar& getInstance();

    [[nodiscard]] DateTime now() const;
    [[nodiscard]] int dayOfYear() const { return now().dayOfYear; }
    [[nodiscard]] int dayNumber() const { return now().dayNumber(); }

    void setFixed(const DateTime& at);
    bool setFixedDate(std::string_view text);
    void setRunningFrom(const DateTime& at);
    void setOffset(int64_t seconds);
    void advance(int64_t seconds);
    void useRealClock();
    [[nodiscard]] bool isFixed() const { return mode_ == Mode::Fixed; }

private:
    enum class Mode { Real, Fixed, Offset };
    static int64_t realSeconds();

    Mode mode_ = Mode::Real;
    DateTime fixed_;
    int64_t offset_ = 0;
};

}  // namespace qv
