// The money and date texts shared by the tables and the simulators. Pure functions: the engine-side
// wrappers read `amount_str` / `value1` and copy the results into their text globals.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace shell {

// "$" and the amount text with a comma in front of every third character counted from the right
// (never in front of the first one): "2600000" gives "$2,600,000", "999" gives "$999". A leading
// minus stays outside the grouping: "-1000" gives "$-1,000". Every other character counts as a
// digit would, so only plain digits group correctly, which is what callers pass.
std::string currency_add_commas(std::string_view amount_str);
// The same from a whole amount: money_text(25000) is "$25,000", money_text(-100) is "$-100".
std::string money_text(int64_t amount);

// Month abbreviation "Jan" .. "Dec" for month 1..12; empty outside that range.
std::string_view month_abbrev(int month);

struct DateTimeTexts {
    std::string date_str;      // day without leading zero, month abbreviation, year: "5 Mar 1970"
    std::string datetime_str;  // the same, a blank, hour and minute as four digits: "5 Mar 1970 0907"
};
// From a date-time value (days since 1899-12-30, see platform/datetime.h).
DateTimeTexts convert_datetime_values(double value1);

// Month abbreviation, day, comma, year, a dash and hours:minutes: "Mar 5, 1970 - 09:07".
std::string convert_dates(double datetime);

}  // namespace shell
