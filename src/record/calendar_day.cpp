#include "record/calendar_day.h"

#include <cmath>
#include <ctime>

#include "platform/platform.h"

namespace calendar_day {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's days_from_civil).
int daysFromCivil(int y, unsigned m, unsigned d) {
    y -= m <= 2 ? 1 : 0;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + int(doe) - 719468;
}

}  // namespace

int fromWallClock(double seconds) {
    std::time_t t = static_cast<std::time_t>(std::floor(seconds));
    std::tm local{};
    if (!localtime_r(&t, &local)) {
        return int(std::floor(seconds / 86400));
    }
    return daysFromCivil(local.tm_year + 1900, unsigned(local.tm_mon + 1), unsigned(local.tm_mday));
}

int today() {
    return fromWallClock(stage::Platform::get().wallClock());
}

}  // namespace calendar_day
