// The day rules as tables of cases: missed days, a new year, 1 January, a date set
// backwards, midnight between opening a pop-up and taking its reward.
#include <gtest/gtest.h>

#include <climits>

#include "Classes/block/economy/Days.h"

using namespace economy;

namespace {

// Days are numbered within the year from 0, so 1 January is 0, the same number a fresh install has
// as its last day. The recorded flag tells them apart: (0, false, 0) is a new day, (0, true, 0) is
// not. Otherwise any difference counts, even a smaller number: 90 then 72 is new.
TEST(DayRules, NewDayOfTasks) {
    struct Case {
        const char* what;
        int last;
        bool recorded;
        int today;
        bool newDay;
    } cases[] = {
        {"fresh install", 0, false, 72, true},
        {"fresh install on 1 January", 0, false, 0, true},
        {"1 January after its reset", 0, true, 0, false},
        {"same day", 72, true, 72, false},
        {"next day", 72, true, 73, true},
        {"days missed", 72, true, 90, true},
        {"new year", 364, true, 0, true},
        {"date set backwards", 90, true, 72, true},
        {"same date a year later (only the day of the year counts)", 72, true, 72, false},
    };
    for (const Case& c : cases) EXPECT_EQ(isNewDay(c.last, c.recorded, c.today), c.newDay) << c.what;
}

// The stored value is a mark one above the day, which leaves 0 free for "never taken". A reward is
// refused only when the mark equals today + 1: on day 41, 42 refuses, while 41 is yesterday's mark
// and lets it through.
TEST(DayRules, OnceADayRewards) {
    struct Case {
        const char* what;
        int stored, today;
        bool ready;
    } cases[] = {
        {"never taken", 0, 41, true},         {"never taken, 1 January", 0, 0, true},
        {"taken today", 42, 41, false},       {"taken on 1 January, same day", 1, 0, false},
        {"taken yesterday", 41, 41, true},    {"taken on 31 December, now 1 January", 366, 0, true},
        {"date set backwards", 50, 41, true},
    };
    for (const Case& c : cases) EXPECT_EQ(onceADayReady(c.stored, c.today), c.ready) << c.what;
    // The tables use literal marks, so the encoding itself is pinned here.
    EXPECT_EQ(dayMark(41), 42);
}

// The day's first draw is a sure prize, however many days were missed.
TEST(DayRules, FirstDrawOfAnyDay) {
    struct Case {
        const char* what;
        int stored, today;
        bool first;
    } cases[] = {
        {"never drawn", 0, 41, true},
        {"drawn today", 42, 41, false},
        {"drawn yesterday", 41, 41, true},
        {"one day missed", 40, 41, true},
        {"many days missed", 3, 41, true},
        {"drawn on 1 January, same day", 1, 0, false},
        {"drawn on 31 December, now 1 January", 365, 0, true},
        {"date set backwards", 60, 41, true},
    };
    // The size of the gap plays no part: on day 41 the marks 40 and 3 both give a first draw, and
    // only 42 does not.
    for (const Case& c : cases) EXPECT_EQ(isFirstDraw(c.stored, c.today), c.first) << c.what;
}

// Midnight between opening a pop-up and taking its reward: the pop-up marks the day it
// opened, so the new day's reward is still ready.
TEST(DayRules, APopUpMarksTheDayItOpened) {
    const int opened = 41, collected = 42;
    // The mark is 42, while a reward taken on day 42 would leave 43, so both checks below still
    // pass.
    const int mark = dayMark(opened);
    EXPECT_TRUE(onceADayReady(mark, collected));
    EXPECT_TRUE(isFirstDraw(mark, collected));
    EXPECT_FALSE(onceADayReady(dayMark(collected), collected));
}

// Unlike the marks above, lastDay is the plain day of the year, and the count belongs to that day.
// With lastDay 40, count 3 and today 41, the three are yesterday's: a video is ready and the count
// must restart.
TEST(DayRules, VideoQuotas) {
    struct Case {
        const char* what;
        int lastDay, count, today;
        bool ready, restart;
    } cases[] = {
        {"first video ever", 0, 0, 41, true, true},    {"two seen today", 41, 2, 41, true, false},
        {"three seen today", 41, 3, 41, false, false}, {"three yesterday", 40, 3, 41, true, true},
        {"new year", 364, 3, 0, true, true},           {"1 January, three seen", 0, 3, 0, false, false},
        {"date set backwards", 50, 3, 41, true, true},
    };
    for (const Case& c : cases) {
        Quota q = videoQuota(c.lastDay, c.count, c.today);
        EXPECT_EQ(q.ready, c.ready) << c.what;
        EXPECT_EQ(q.restart, c.restart) << c.what;
    }
}

TEST(CounterRanges, ClampWhatLiesOutside) {
    struct Case {
        const char* key;
        int stored, read;
    } cases[] = {
        {"Coin", -5, 0},
        {"Coin", INT_MAX, INT_MAX},
        {"Spin_Times", -1, 0},
        {"Spin_Times", INT_MAX, INT_MAX},
        {"Sale_Times", -100000, 0},
        {"Sale_Times", 99999, 99999},
        {"coinVideoTimes", -5, 0},
        {"coinVideoTimes", 9, 3},
        {"hitsVideoTimes", -1, 0},
        {"User_Grade", 77, 45},
        {"LastDailyDay", 999, 366},
        {"LastLoginDay", -2, 0},
    };
    for (const Case& c : cases) {
        const Range* r = rangeOf(c.key);
        // A fatal check, because the next line dereferences the range.
        ASSERT_NE(r, nullptr) << c.key;
        EXPECT_EQ(r->clamp(c.stored), c.read) << c.key << " = " << c.stored;
    }
    // A key without a range yields null, so callers must test the pointer before clamping.
    EXPECT_EQ(rangeOf("soundOn"), nullptr);
}

TEST(CounterRanges, AdditionSaturates) {
    EXPECT_EQ(saturatingAdd(INT_MAX, 5), INT_MAX);
    // Only 3 are left below the limit, so adding 5 must stop there; plain int overflow would be
    // undefined behaviour.
    EXPECT_EQ(saturatingAdd(INT_MAX - 3, 5), INT_MAX);
    EXPECT_EQ(saturatingAdd(INT_MIN, -1), INT_MIN);
    EXPECT_EQ(saturatingAdd(10, -3), 7);
}

}  // namespace
