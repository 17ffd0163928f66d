// The money and date texts as the tables and simulators call them: they read `amount_str` or the
// caller's `value1` and leave their results in the text globals below (the pure work is in
// shell/rules/texts.h).
#pragma once
#include <string>

#define TEXT_SCRIPT_STRINGS(X) X(date_str) X(datetime_str)

namespace g {
#define BACCARAT_STR(n) inline std::string n;
TEXT_SCRIPT_STRINGS(BACCARAT_STR)
#undef BACCARAT_STR
}  // namespace g

namespace shell {

void register_text_script_globals();

// Reads the amount's digits from `amount_str`; leaves "$" and the digits grouped by commas in
// `amount_str1` and returns that text. "2600000" gives "$2,600,000".
std::string script_currency_add_commas();

// From a date-time value (the caller's `value1`): `date_str` = "5 Mar 1970", `datetime_str` =
// "5 Mar 1970 0907".
void script_convert_datetime_values(double value1);
template <class T>
void script_convert_datetime_values(const T& caller) {
    script_convert_datetime_values(static_cast<double>(caller.value1));
}

// "Mar 5, 1970 - 09:07".
std::string script_convert_dates(double datetime);

}  // namespace shell
