/*
 * Converts between day numbers and dates by integer arithmetic alone. The time zone enters only in
 * fromWallClock, which takes the local date of a moment and numbers that date.
 */
#include "record/calendar_day.h"

#include <cmath>
#include <ctime>

#include "platform/platform.h"

namespace calendar_day {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's days_from_civil).
int daysFromCivil(int y, unsigned m, unsigned d) {
    // Years are counted from March here, so January and February belong to the year before and a
    // leap day comes last.
    y -= m <= 2 ? 1 : 0;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + int(doe) - 719468;
}

}  // namespace

Date dateOf(int day) {
    // Howard Hinnant's civil_from_days.
    const int z = day + 719468;
    // Integer division cuts toward zero, so a negative z is shifted first: z = -1 gives era -1,
    // not 0.
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {int(yoe) + era * 400 + (m <= 2 ? 1 : 0), int(m), int(d)};
}

int dayOf(const Date& date) {
    return daysFromCivil(date.year, unsigned(date.month), unsigned(date.day));
}

// The added 7 keeps days before 1970 in range: day -1 gives -1 + 7 + 3 = 9, so 2, a Wednesday.
int weekday(int day) {
    // 1970-01-01 was a Thursday.
    return ((day % 7) + 7 + 3) % 7;
}

int fromWallClock(double seconds) {
    std::time_t t = static_cast<std::time_t>(std::floor(seconds));
    std::tm local{};
    if (!localtime_r(&t, &local)) {
        // With no local time to be had, the day is counted in UTC.
        return int(std::floor(seconds / 86400));
    }
    return daysFromCivil(local.tm_year + 1900, unsigned(local.tm_mon + 1), unsigned(local.tm_mday));
}

int today() {
    return fromWallClock(stage::Platform::get().wallClock());
}

}  // namespace calendar_day
