// Fuzzes the reading of dates and times given as text (the fixed date of a test or tool
// run). A date that parses is a real calendar date and reads back the same from its own
// text.
#include <string>

#include "engine/platform/DateTime.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto d = qv::DateTime::parse(qv::fuzz::asText(data, size));
    if (!d) return 0;
    QV_FUZZ_CHECK(d->year >= 1900 && d->year <= 9999);
    QV_FUZZ_CHECK(d->month >= 1 && d->month <= 12);
    QV_FUZZ_CHECK(d->day >= 1 && d->day <= qv::DateTime::daysInMonth(d->year, d->month));
    QV_FUZZ_CHECK(d->hour >= 0 && d->hour <= 23 && d->minute >= 0 && d->minute <= 59);
    QV_FUZZ_CHECK(d->second >= 0 && d->second <= 59);
    QV_FUZZ_CHECK(d->weekday >= 0 && d->weekday <= 6 && d->dayOfYear >= 0 && d->dayOfYear <= 365);
    const auto again = qv::DateTime::parse(d->toString());
    QV_FUZZ_CHECK(again && again->year == d->year && again->month == d->month && again->day == d->day &&
                  again->hour == d->hour && again->minute == d->minute && again->second == d->second);
    return 0;
}
