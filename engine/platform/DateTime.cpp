/*
 * Converts between calendar fields, Unix seconds and text in the process's local time zone.
 * parse() checks the layout and passes the numbers to fromFields(), which checks their ranges and
 * derives weekday, day of year and epoch seconds. fromEpochSeconds() goes the other way through
 * the system's time zone rules.
 */
#include "engine/platform/DateTime.h"

#include <charconv>
#include <cstdio>

namespace qv {
namespace {

// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
int64_t daysFromCivil(int64_t y, int m, int d) {
    // Counts years from March, so the leap day falls at the end. For 2024-02-29, y becomes 2023,
    // era 5, yoe 23, doy 365 and doe 8765, giving day 19782.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Leaves out untouched on failure. The length check also protects callers that index into the text
// afterwards.
bool digits(std::string_view s, size_t pos, size_t n, int& out) {
    if (pos + n > s.size()) return false;
    for (size_t i = pos; i < pos + n; ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    std::from_chars(s.data() + pos, s.data() + pos + n, out);
    return true;
}

}  // namespace

bool DateTime::isLeapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DateTime::daysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12) return 0;
    return m == 2 && isLeapYear(y) ? 29 : kDays[m - 1];
}

std::optional<DateTime> DateTime::fromFields(int year, int month, int day, int hour, int minute, int second) {
    // The month is tested before daysInMonth(), which returns 0 for a bad one.
    if (year < 1900 || year > 9999 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    DateTime d;
    d.year = year;
    d.month = month;
    d.day = day;
    d.hour = hour;
    d.minute = minute;
    d.second = second;
    const int64_t days = daysFromCivil(year, month, day);
    d.dayOfYear = static_cast<int>(days - daysFromCivil(year, 1, 1));
    // Adding 7 keeps dates before 1970 positive: day -1 gives (-1 + 7 + 4) % 7 = 3, a Wednesday.
    d.weekday = static_cast<int>(((days % 7) + 7 + 4) % 7);  // 1970-01-01 was a Thursday
    std::tm tm = d.toTm();
    tm.tm_isdst = -1;  // let the time zone decide
    // mktime may normalise its argument, but this is a copy, so d keeps the fields as given even
    // for an hour skipped by daylight saving.
    d.epochSeconds = static_cast<int64_t>(std::mktime(&tm));
    return d;
}

DateTime DateTime::fromEpochSeconds(int64_t seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    DateTime d;
    d.year = tm.tm_year + 1900;
    d.month = tm.tm_mon + 1;
    d.day = tm.tm_mday;
    d.hour = tm.tm_hour;
    d.minute = tm.tm_min;
    d.second = tm.tm_sec;
    d.weekday = tm.tm_wday;
    d.dayOfYear = tm.tm_yday;
    // Kept from the input, since the local fields alone can't tell apart the two passes of an hour
    // repeated when daylight saving ends.
    d.epochSeconds = seconds;
    return d;
}

std::optional<DateTime> DateTime::parse(std::string_view s) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
    // The order matters: the length is checked before s[4] and s[7] are read.
    if (!digits(s, 0, 4, y) || s.size() < 10 || s[4] != '-' || !digits(s, 5, 2, mo) || s[7] != '-' ||
        !digits(s, 8, 2, d))
        return std::nullopt;
    if (s.size() > 10) {
        if ((s[10] != 'T' && s[10] != ' ') || !digits(s, 11, 2, h) || s.size() < 16 || s[13] != ':' ||
            !digits(s, 14, 2, mi))
            return std::nullopt;
        // Accepts 16 characters without seconds or 19 with them; 17 or 18 fail.
        if (s.size() > 16 && (s.size() != 19 || s[16] != ':' || !digits(s, 17, 2, sec))) return std::nullopt;
    }
    return fromFields(y, mo, d, h, mi, sec);
}

std::tm DateTime::toTm() const {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_wday = weekday;
    tm.tm_yday = dayOfYear;
    tm.tm_isdst = -1;
    return tm;
}

std::string DateTime::toString() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return buf;
}

}  // namespace qv
