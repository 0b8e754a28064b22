// The day rules of the economy: when a new day of tasks starts, when a once-a-day reward
// is ready, which draw is the day's first, the two daily video quotas, and the valid range
// of every stored counter. Plain functions of the stored values and today's day of the
// year (0 = 1 January); the caller reads and writes the store.
#pragma once

#include <climits>
#include <string_view>

namespace economy {

// The daily reset: a new day when the stored "LastLoginDay" is not today's, or when no
// reset was ever recorded (a stored 0 is then "never", not 1 January).
bool isNewDay(int lastLoginDay, bool resetRecorded, int today);

// A once-a-day reward ("LastDailyDay", "ShareCoinReady"): the key holds the day of year + 1
// of the day it was taken, 0 for never.
bool onceADayReady(int storedDayPlusOne, int today);
// What such a key stores when the reward is taken on `day`.
inline int dayMark(int day) {
    return day + 1;
}

// The first draw of a day pays a sure prize: "LastDrawDay" holds the day of year + 1 of the
// last sure-prize draw (0 never), so the day's first draw is any draw on a day other than
// the stored one, however many days were missed.
bool isFirstDraw(int lastDrawDay, int today);

// A daily video quota (hint videos, coin videos): three a day. On a new day the count
// starts again, and the caller stores today and 0 in one commit.
struct Quota {
    bool ready = false;
    bool restart = false;  // store (today, 0) first
};
Quota videoQuota(int lastDay, int count, int today);

// The valid range of a stored counter. Read values outside it are clamped.
struct Range {
    int lo;
    int hi;
    [[nodiscard]] int clamp(int v) const { return v < lo ? lo : v > hi ? hi : v; }
    [[nodiscard]] bool contains(int v) const { return v >= lo && v <= hi; }
};
inline constexpr Range kAnyCount{0, INT_MAX};
// The range of the economy's key `name`, or null for a key without one.
const Range* rangeOf(std::string_view name);

// a + b without overflow: the result stops at INT_MIN or INT_MAX.
int saturatingAdd(int a, int b);

}  // namespace economy
