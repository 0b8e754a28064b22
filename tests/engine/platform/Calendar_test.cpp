/*
 * Checks how DateTime parses text, derives day fields and converts to and from epoch seconds, and
 * how Calendar reports a fixed, shifted or running time. Conversions follow the process's time
 * zone, so tests that expect exact epoch values hold a TimeZone object while they run. Most
 * expectations sit in tables of dates chosen at edges: leap days, year ends and the limits of
 * 32-bit seconds.
 */
#include "engine/platform/Calendar.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace qv {
namespace {

// Runs a test in a given time zone (POSIX TZ form, no zone database needed) and restores the
// previous one.
class TimeZone {
public:
    explicit TimeZone(const char* tz) {
        // Copied into a string, because the setenv below may invalidate the pointer getenv
        // returned. tzset then makes the C library read the new value.
        if (const char* old = std::getenv("TZ")) saved_ = old;
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    ~TimeZone() {
        // An empty optional means TZ was not set at all, so it is removed again; setting it to an
        // empty text would not be the same.
        if (saved_)
            ::setenv("TZ", saved_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::optional<std::string> saved_;
};

// dayOfYear counts from 0 and weekday from Sunday as 0. dayNumber is (year - 1900) * 365 +
// dayOfYear and leaves out leap days: 2024-12-31 gives 45260 + 365 = 45625, and 2025-01-01 gives
// 125 * 365 = 45625 as well.
TEST(DateTime, DerivedFieldsOfFixedDates) {
    struct Case {
        const char* text;
        int dayOfYear, weekday, dayNumber;
    } cases[] = {
        {"2024-01-01", 0, 1, 124 * 365},        // a Monday
        {"2024-02-29", 59, 4, 124 * 365 + 59},  // leap day, a Thursday
        {"2024-03-01", 60, 5, 124 * 365 + 60}, {"2024-12-31", 365, 2, 124 * 365 + 365},
        {"2025-01-01", 0, 3, 125 * 365},  // the same day number as the day before
        {"2023-03-01", 59, 3, 123 * 365 + 59}, {"2023-12-31", 364, 0, 123 * 365 + 364},  // a Sunday
        {"2000-02-29", 59, 2, 100 * 365 + 59}, {"1900-01-01", 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::optional<DateTime> d = DateTime::parse(c.text);
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(d->dayOfYear, c.dayOfYear);
        EXPECT_EQ(d->weekday, c.weekday);
        EXPECT_EQ(d->dayNumber(), c.dayNumber);
        EXPECT_EQ(d->hour, 0);
        const std::tm tm = d->toTm();
        // std::tm counts years from 1900 and months from 0, while DateTime holds both as they are
        // written.
        EXPECT_EQ(tm.tm_year + 1900, d->year);
        EXPECT_EQ(tm.tm_mon + 1, d->month);
        EXPECT_EQ(tm.tm_yday, c.dayOfYear);
    }
    // So a difference of day numbers is not a count of days across the end of a leap year.
    EXPECT_EQ(DateTime::parse("2024-12-31")->dayNumber(), DateTime::parse("2025-01-01")->dayNumber());
}

TEST(DateTime, ParsesTimesAndRefusesBadText) {
    std::optional<DateTime> d = DateTime::parse("2024-02-29T09:30:15");
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->toString(), "2024-02-29 09:30:15");
    // A space may stand in place of the T, and seconds left out become 0.
    EXPECT_EQ(DateTime::parse("2024-02-29 23:59")->toString(), "2024-02-29 23:59:00");
    // Covers missing or short fields, dates absent from the calendar, times out of range, trailing
    // text, and a year before 1900. "+024" has the right width but is not four digits.
    for (const char* bad :
         {"", "2024", "2024-1-1", "2024-01-1", "2023-02-29", "2024-13-01", "2024-00-10", "2024-04-31",
          "2024-02-29T24:00", "2024-02-29T12:60", "2024-02-29T12:00:60", "2024-02-29T9:30",
          "2024-02-29T09:30:00Z", "2024-02-29X", "abcd-ef-gh", "1899-12-31", "+024-01-01"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(DateTime::parse(bad).has_value());
    }
}

TEST(DateTime, LocalTimeOfEpochSecondsFollowsTheTimeZone) {
    {
        // Each zone has its own block, so the first is undone before the second is set.
        TimeZone utc("UTC0");
        EXPECT_EQ(DateTime::fromEpochSeconds(0).toString(), "1970-01-01 00:00:00");
        const DateTime d = *DateTime::parse("2024-02-29T09:30:00");
        EXPECT_EQ(d.epochSeconds, 1709199000);
        const DateTime back = DateTime::fromEpochSeconds(d.epochSeconds);
        EXPECT_EQ(back.toString(), d.toString());
        EXPECT_EQ(back.dayOfYear, d.dayOfYear);
        EXPECT_EQ(back.weekday, d.weekday);
    }
    {
        // POSIX writes the offset as what must be added to reach UTC, so "JST-9" is nine hours
        // ahead: 09:30 UTC becomes 18:30.
        TimeZone tokyo("JST-9");
        const DateTime d = DateTime::fromEpochSeconds(1709199000);
        EXPECT_EQ(d.toString(), "2024-02-29 18:30:00");
        EXPECT_EQ(DateTime::parse("2024-02-29T18:30:00")->epochSeconds, 1709199000);
        // 2024-12-31 20:00 UTC is already 1 January in Tokyo.
        const DateTime late = DateTime::fromEpochSeconds(1735675200);
        EXPECT_EQ(late.year, 2025);
        EXPECT_EQ(late.dayOfYear, 0);
    }
}

// Past the range of a 32-bit time_t (2038-01-19 03:14:08 UTC) and of an unsigned one
// (2106-02-07 06:28:16 UTC), to the last date the calendar takes, in both directions.
TEST(DateTime, DatesPast2038ConvertBothWays) {
    TimeZone utc("UTC0");
    struct Case {
        const char* text;
        int64_t seconds;
    } cases[] = {
        {"2038-01-19T03:14:07", 2147483647},
        {"2038-01-19T03:14:08", 2147483648},
        {"2106-02-07T06:28:16", 4294967296},
        {"9999-12-31T23:59:59", 253402300799},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<DateTime> d = DateTime::parse(c.text);
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(d->epochSeconds, c.seconds);
        // Starts from the table's number and not from d, so an error in parsing cannot hide one in
        // this direction.
        const DateTime back = DateTime::fromEpochSeconds(c.seconds);
        EXPECT_EQ(back.toString(), d->toString());
        EXPECT_EQ(back.dayOfYear, d->dayOfYear);
        EXPECT_EQ(back.weekday, d->weekday);
    }
}

TEST(Calendar, FixedDateStandsStillUntilAdvanced) {
    TimeZone utc("UTC0");
    Calendar cal;
    ASSERT_TRUE(cal.setFixedDate("2023-12-31T23:59:30"));
    EXPECT_TRUE(cal.isFixed());
    EXPECT_EQ(cal.dayOfYear(), 364);
    EXPECT_EQ(cal.now().toString(), "2023-12-31 23:59:30");
    // Two separate readings agree, since a fixed calendar does not follow the clock.
    EXPECT_EQ(cal.now().epochSeconds, cal.now().epochSeconds);

    cal.advance(60);  // over midnight and the year end
    EXPECT_EQ(cal.now().toString(), "2024-01-01 00:00:30");
    EXPECT_EQ(cal.dayOfYear(), 0);
    EXPECT_EQ(cal.dayNumber(), 124 * 365);
    // January's 31 days and 28 more lead from 1 January to the 29th of February.
    cal.advance(59 * 86400);
    EXPECT_EQ(cal.now().toString(), "2024-02-29 00:00:30");

    EXPECT_FALSE(cal.setFixedDate("2024-02-30"));
    EXPECT_EQ(cal.now().toString(), "2024-02-29 00:00:30");  // unchanged
}

TEST(Calendar, RealClockAndOffsets) {
    Calendar cal;
    // Read once and compared throughout; the tolerance of 5 s covers the time the test itself
    // takes.
    const int64_t real = static_cast<int64_t>(std::time(nullptr));
    EXPECT_FALSE(cal.isFixed());
    EXPECT_NEAR(static_cast<double>(cal.now().epochSeconds), static_cast<double>(real), 5);
    std::tm tm{};
    const std::time_t t = static_cast<std::time_t>(cal.now().epochSeconds);
    // No zone is set in this test, so the expected day comes from the C library in whatever zone
    // the machine uses.
    localtime_r(&t, &tm);
    EXPECT_EQ(cal.now().dayOfYear, tm.tm_yday);

    cal.setOffset(3 * 86400);
    EXPECT_NEAR(static_cast<double>(cal.now().epochSeconds), static_cast<double>(real + 3 * 86400), 5);
    // advance adds to the offset already set: 3 days and 1 more make 4.
    cal.advance(86400);
    EXPECT_NEAR(static_cast<double>(cal.now().epochSeconds), static_cast<double>(real + 4 * 86400), 5);

    const DateTime start = *DateTime::parse("2030-06-15T12:00:00");
    // Unlike a fixed date, this one keeps running, so the checks allow a few seconds after the
    // start.
    cal.setRunningFrom(start);
    EXPECT_FALSE(cal.isFixed());
    EXPECT_GE(cal.now().epochSeconds, start.epochSeconds);
    EXPECT_LT(cal.now().epochSeconds, start.epochSeconds + 5);
    EXPECT_EQ(cal.now().year, 2030);

    // Drops the start date and the earlier offsets together.
    cal.useRealClock();
    EXPECT_NEAR(static_cast<double>(cal.now().epochSeconds), static_cast<double>(real), 5);
}

}  // namespace
}  // namespace qv
