#pragma once

// Calendar days in local time, as whole days since 1970-01-01, so that a day
// starts at local midnight wherever the learner is.
namespace calendar_day {

// The local date of a wall-clock time (seconds since 1970, UTC).
int fromWallClock(double seconds);
struct Date {
    int year;
    int month;  // 1 .. 12
    int day;    // 1 .. 31
};
// The date of a calendar day, and back.
Date dateOf(int day);
int dayOf(const Date& date);
// 0 for Monday .. 6 for Sunday.
int weekday(int day);
// Today by the platform's wall clock (virtual under the script driver's --clock).
int today();

}  // namespace calendar_day
