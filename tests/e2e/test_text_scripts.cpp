// The money and date text scripts as callers use them: through `amount_str` / `amount_str1`, an
// instance's `value1` and the date globals, and through the names a dump shows.
#include <gtest/gtest.h>

#include "platform/datetime.h"
#include "platform/vars.h"
#include "shell/globals.h"
#include "shell/text_scripts.h"

namespace {

TEST(TextScripts, MoneyTextReadsAmountStrAndLeavesItsResultInAmountStr1) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"0", "$0"},           {"500", "$500"},         {"999", "$999"},
        {"1000", "$1,000"},    {"25000", "$25,000"},    {"100000", "$100,000"},
        {"2600000", "$2,600,000"}, {"1000000000", "$1,000,000,000"},
        {"9000000000000", "$9,000,000,000,000"},
        {"-1000", "$-1,000"},  // a negative amount keeps its sign outside the grouping
        {"-100", "$-100"},
    };
    for (const Case& c : cases) {
        g::amount_str = c.in;
        g::amount_str1 = "stale";
        EXPECT_EQ(shell::script_currency_add_commas(), c.out) << c.in;
        EXPECT_EQ(g::amount_str1, c.out) << c.in;
        EXPECT_EQ(g::amount_str, c.in);  // the input is left as it was
    }
}

TEST(TextScripts, DateTextsFromTheCallersValue1) {
    struct Caller {
        double value1 = 0;
    };
    struct Case {
        int y, mo, d, h, mi;
        const char* date;
        const char* datetime;
        const char* dates;
    };
    const Case cases[] = {
        {1970, 3, 5, 9, 7, "5 Mar 1970", "5 Mar 1970 0907", "Mar 5, 1970 - 09:07"},
        {2026, 12, 31, 23, 59, "31 Dec 2026", "31 Dec 2026 2359", "Dec 31, 2026 - 23:59"},
        {2027, 1, 1, 0, 0, "1 Jan 2027", "1 Jan 2027 0000", "Jan 1, 2027 - 00:00"},
        {2028, 2, 29, 12, 30, "29 Feb 2028", "29 Feb 2028 1230", "Feb 29, 2028 - 12:30"},
        {2026, 4, 30, 18, 5, "30 Apr 2026", "30 Apr 2026 1805", "Apr 30, 2026 - 18:05"},
    };
    for (const Case& c : cases) {
        Caller who;
        who.value1 = plat::date_create(c.y, c.mo, c.d, c.h, c.mi, 0);
        shell::script_convert_datetime_values(who);
        EXPECT_EQ(g::date_str, c.date);
        EXPECT_EQ(g::datetime_str, c.datetime);
        EXPECT_EQ(shell::script_convert_dates(who.value1), c.dates);
    }
    // Three days on from the last evening of a month lands in the next month and year.
    Caller refresh;
    refresh.value1 = plat::date_add_days(plat::date_create(2026, 12, 30, 21, 15, 0), 3);
    shell::script_convert_datetime_values(refresh);
    EXPECT_EQ(g::datetime_str, "2 Jan 2027 2115");
}

TEST(TextScripts, ResultsAreNamedGlobals) {
    shell::register_text_script_globals();
    shell::script_convert_datetime_values(plat::date_create(1970, 3, 5, 9, 7, 0));
    EXPECT_EQ(plat::vars().text("date_str"), "5 Mar 1970");
    EXPECT_EQ(plat::vars().text("datetime_str"), "5 Mar 1970 0907");
}

}  // namespace
