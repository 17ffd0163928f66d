/*
 * Amounts and date-time values become display text here, with no state kept between calls. Money
 * goes through one grouping routine, and both date formats split the value with the platform's
 * date_parts before joining the pieces.
 */
#include "shell/rules/texts.h"

#include <array>
#include <cstdio>

#include "platform/datetime.h"

namespace shell {
namespace {

constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string two_digits(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

}  // namespace

std::string currency_add_commas(std::string_view amount_str) {
    // The minus is taken off first so that it is not counted as a digit; otherwise "-100000" would
    // get a comma right after the sign.
    std::string sign;
    if (!amount_str.empty() && amount_str.front() == '-') {
        sign = "-";
        amount_str.remove_prefix(1);
    }
    // Walk from the last character to the first; every third one that is not the first gets a
    // comma in front of it.
    std::string grouped(amount_str);
    int count = 0;
    for (std::size_t i = grouped.size(); i-- > 0;) {
        // For "1000" the third character from the right is at index 1, giving "1,000"; for "999"
        // it is at index 0, so no comma. An insertion shifts only characters already visited.
        if (++count == 3 && i != 0) {
            grouped.insert(i, 1, ',');
            count = 0;
        }
    }
    return "$" + sign + grouped;
}

std::string money_text(int64_t amount) { return currency_add_commas(std::to_string(amount)); }

std::string_view month_abbrev(int month) {
    // Checked before the subtraction, as month 0 would turn into a huge index.
    if (month < 1 || month > 12) return {};
    return kMonths[static_cast<std::size_t>(month - 1)];
}

DateTimeTexts convert_datetime_values(double value1) {
    const plat::DateParts p = plat::date_parts(value1);
    DateTimeTexts t;
    t.date_str = std::to_string(p.day) + " " + std::string(month_abbrev(p.month)) + " " + std::to_string(p.year);
    t.datetime_str = t.date_str + " " + two_digits(p.hour) + two_digits(p.minute);
    return t;
}

std::string convert_dates(double datetime) {
    const plat::DateParts p = plat::date_parts(datetime);
    return std::string(month_abbrev(p.month)) + " " + std::to_string(p.day) + ", " + std::to_string(p.year) +
           " - " + two_digits(p.hour) + ":" + two_digits(p.minute);
}

}  // namespace shell
