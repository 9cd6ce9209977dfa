#include "record/calendar_day.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// Sets TZ for the test and puts the old value back.
class LocalZone {
  public:
    explicit LocalZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            old_ = old;
            hadOld_ = true;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    ~LocalZone() {
        if (hadOld_) {
            setenv("TZ", old_.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

  private:
    std::string old_;
    bool hadOld_ = false;
};

constexpr double kNewYear2026Utc = 1767225600;  // 2026-01-01 00:00 UTC
constexpr int kNewYear2026 = 20454;             // its day number
constexpr double kHour = 3600;

TEST(CalendarDayTest, DaysTurnAtLocalMidnight) {
    struct Case {
        const char* zone;
        double at;
        int day;
    };
    const Case cases[] = {
        {"UTC0", kNewYear2026Utc, kNewYear2026},
        {"UTC0", kNewYear2026Utc - 1, kNewYear2026 - 1},
        // Eight hours ahead: the new day began at 16:00 UTC the day before.
        {"CST-8", kNewYear2026Utc - 8 * kHour, kNewYear2026},
        {"CST-8", kNewYear2026Utc - 8 * kHour - 1, kNewYear2026 - 1},
        // Five hours behind: still the old year until 05:00 UTC.
        {"EST5", kNewYear2026Utc + 4 * kHour, kNewYear2026 - 1},
        {"EST5", kNewYear2026Utc + 5 * kHour, kNewYear2026},
        {"UTC0", 0, 0},
        {"UTC0", 951782400, 11016},  // 2000-02-29, a leap day
    };
    for (const Case& c : cases) {
        LocalZone zone(c.zone);
        EXPECT_EQ(calendar_day::fromWallClock(c.at), c.day) << c.zone << " at " << c.at;
    }
}

}  // namespace
