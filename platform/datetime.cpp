/*
 * Packs calendar fields into day-count reals and unpacks them again, going through a whole number
 * of days since 1970-01-01 both ways. Spans and comparisons scale the difference to seconds and
 * round there. The current time comes from the system's local clock unless an override is on,
 * which then supplies the value instead.
 */
#include "platform/datetime.h"

#include <cmath>
#include <ctime>

namespace plat {
namespace {

// Days from 1970-01-01 to y-m-d (Howard Hinnant's civil algorithm).
int64_t days_from_civil(int64_t y, unsigned m, unsigned d) {
    // Years start in March here, which puts the leap day at the very end, so January and February
    // belong to the year before.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Undoes days_from_civil: z = 0 becomes 719468, which is day 135080 of era 4, then year 369 of
// that era and day 306 of the March-based year, giving 1970-01-01.
void civil_from_days(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

// 1899-12-30 is 25569 days before 1970-01-01.
constexpr double kEpochOffset = 25569.0;

bool g_override = false;
double g_override_value = 0;

}  // namespace

double date_create(int year, int month, int day, int hour, int minute, int second) {
    const int64_t days = days_from_civil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return static_cast<double>(days) + kEpochOffset + (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
}

DateParts date_parts(double dt) {
    DateParts p;
    // Round to the nearest second first, so 23:59:59.9999 does not show as the wrong day.
    const double total_seconds = std::round(dt * 86400.0);
    // Floor, not truncation, keeps secs in 0..86399 before 1899-12-30: -0.25 is -21600 seconds, so
    // day -1 and 64800 seconds, 18:00 on 29 December.
    int64_t days = static_cast<int64_t>(std::floor(total_seconds / 86400.0));
    int64_t secs = static_cast<int64_t>(total_seconds - static_cast<double>(days) * 86400.0);
    const int64_t unix_days = days - static_cast<int64_t>(kEpochOffset);
    civil_from_days(unix_days, p.year, p.month, p.day);
    p.hour = static_cast<int>(secs / 3600);
    p.minute = static_cast<int>(secs / 60 % 60);
    p.second = static_cast<int>(secs % 60);
    p.weekday = static_cast<int>(((unix_days % 7) + 7 + 4) % 7);  // 1970-01-01 was a Thursday
    return p;
}

double date_add_days(double dt, double days) { return dt + days; }

int64_t date_second_span(double a, double b) { return static_cast<int64_t>(std::llround((b - a) * 86400.0)); }

// The arguments are swapped so that s is a - b. Equality does not chain: with three values 0.4 s
// apart, neighbours are equal but the first and third differ.
int date_compare(double a, double b) {
    const int64_t s = date_second_span(b, a);
    return s < 0 ? -1 : (s > 0 ? 1 : 0);
}

double date_from_unix(double unix_seconds) { return unix_seconds / 86400.0 + kEpochOffset; }
double date_to_unix(double dt) { return (dt - kEpochOffset) * 86400.0; }

double date_now() {
    if (g_override) return g_override_value;
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return date_create(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                       local.tm_sec);
}

void set_clock_override(bool on, double value) {
    g_override = on;
    g_override_value = value;
}

// Has no effect while the real clock is in use.
void advance_clock_override(double seconds) {
    if (g_override) g_override_value += seconds / 86400.0;
}

}  // namespace plat
