// A local calendar date and time of day, with the derived fields the game's daily rules use
// (weekday, 0-based day of year, day number). Plain data; the Calendar makes them.
//
// API
//   DateTime::fromFields(2024, 2, 29, 9, 30, 0)   validated; nullopt for 2023-02-29 or 25:00
//   DateTime::fromEpochSeconds(t)                 the local time at Unix time t
//   DateTime::parse("2024-02-29"), parse("2024-02-29T09:30:00") (or a space for 'T',
//                                                  seconds optional); midnight when no time
//   d.dayOfYear       0 = 1 January
//   d.dayNumber()     (years since 1900) * 365 + day of year: leap days are not counted, so
//                     31 December of a leap year and 1 January after it share one number
//   d.toTm()          the same as a broken-down std::tm (tm_year since 1900, tm_mon 0-11)
// Years 1900 to 9999.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

struct DateTime {
    int year = 1970;
    int month = 1;      // 1-12
    int day = 1;        // 1-31
    int hour = 0;       // 0-23
    int minute = 0;     // 0-59
    int second = 0;     // 0-59 (60 only from the OS, on a leap second)
    int weekday = 4;    // 0 = Sunday .. 6 = Saturday
    int dayOfYear = 0;  // 0 = 1 January
    int64_t epochSeconds = 0;

    [[nodiscard]] int dayNumber() const { return (year - 1900) * 365 + dayOfYear; }
    [[nodiscard]] std::tm toTm() const;
    // "2024-02-29 09:30:00", for log lines.
    [[nodiscard]] std::string toString() const;

    static std::optional<DateTime> fromFields(int year, int month, int day, int hour = 0, int minute = 0,
                                              int second = 0);
    static DateTime fromEpochSeconds(int64_t seconds);
    static std::optional<DateTime> parse(std::string_view text);

    static bool isLeapYear(int year);
    static int daysInMonth(int year, int month);
};

}  // namespace qv
