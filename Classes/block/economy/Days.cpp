/*
 * Compares stored days with today's day of the year to decide what the economy still allows, and
 * holds the valid ranges of the stored counters. Login and video days are stored as they are,
 * while once-a-day rewards and the sure draw store dayMark(day), which leaves 0 free to mean
 * never. Results go back to the caller, and nothing here writes the store.
 */
#include "Classes/block/economy/Days.h"

#include <limits>
#include <string>
#include <unordered_map>

#include "Classes/block/economy/Tables.h"

namespace economy {

bool isNewDay(int lastLoginDay, bool resetRecorded, int today) {
    if (lastLoginDay != today) return true;
    // On 1 January a stored 0 equals today, so only the flag tells a fresh store from a reset
    // already done: (0, false, 0) is a new day, (0, true, 0) is not.
    return lastLoginDay == 0 && !resetRecorded;
}

bool onceADayReady(int storedDayPlusOne, int today) {
    return storedDayPlusOne == 0 || storedDayPlusOne != dayMark(today);
}

bool isFirstDraw(int lastDrawDay, int today) {
    return lastDrawDay != dayMark(today);
}

Quota videoQuota(int lastDay, int count, int today) {
    // Another day's count is ignored: with lastDay 41, count 3 and today 42 the quota is ready
    // again.
    if (lastDay != today) return {true, true};
    return {count < kVideosPerDay, false};
}

namespace {
// Days of the year are 0..365 (a leap year's 31 December is 365); marks are one more.
constexpr Range kDay{0, 365};
constexpr Range kDayMark{0, 366};
constexpr Range kQuotaCount{0, kVideosPerDay};

const std::unordered_map<std::string, Range>& ranges() {
    static const std::unordered_map<std::string, Range> table = {
        {"Coin", kAnyCount},
        {"PROP_COLOR", kAnyCount},
        {"Star_Number", kAnyCount},
        {"User_Grade", {0, kMaxGrade}},
        {"LastDailyDay", kDayMark},
        {"LastDrawDay", kDayMark},
        {"ShareCoinReady", kDayMark},
        {"LastLoginDay", kDay},
        {"LastHitsVideoDay", kDay},
        {"LastCoinVideoDay", kDay},
        {"hitsVideoTimes", kQuotaCount},
        {"coinVideoTimes", kQuotaCount},
        {"Spin_Times", kAnyCount},
        {"Sale_Times", kAnyCount},
        {"Ad_Times", kAnyCount},
        {"Rate_Times", kAnyCount},
        {"watchTimes", kAnyCount},
    };
    return table;
}
}  // namespace

const Range* rangeOf(std::string_view name) {
    auto it = ranges().find(std::string(name));
    // The table is static and const, so the pointer stays valid after the call.
    return it == ranges().end() ? nullptr : &it->second;
}

int saturatingAdd(int a, int b) {
    long long s = static_cast<long long>(a) + b;
    if (s > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (s < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(s);
}

}  // namespace economy
