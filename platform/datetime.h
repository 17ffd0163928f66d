// Date-time values as reals: days since 1899-12-30 00:00, the fraction being the time of day.
// Pure arithmetic on the proleptic Gregorian calendar; the clock itself lives in clock.h.
#pragma once
#include <cstdint>

namespace plat {

struct DateParts {
    int year = 1899, month = 12, day = 30;  // month 1..12
    int hour = 0, minute = 0, second = 0;
    int weekday = 0;  // 0 = Sunday
};

double date_create(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
DateParts date_parts(double dt);
double date_add_days(double dt, double days);
// Whole seconds from a to b (b - a), rounded to the nearest second.
int64_t date_second_span(double a, double b);
// -1, 0 or 1, comparing to the second (values less than half a second apart are equal).
int date_compare(double a, double b);
// Unix time (seconds since 1970-01-01 UTC) to a date-time value and back.
double date_from_unix(double unix_seconds);
double date_to_unix(double dt);

// The clock: the real local time by default; tests and headless runs inject their own.
double date_now();
void set_clock_override(bool on, double value = 0);  // fixed value while on
void advance_clock_override(double seconds);         // moves an injected clock forward

}  // namespace plat
