/*
 * Pins the exact display text that the shell rules produce for money amounts and for date values.
 * Each table-driven test walks an array of inputs and expected strings, so a new case is one more
 * row. The date tests build a numeric value with the platform date functions and pass it to the
 * text converters, so a failure there can come from either side. The tests share no state and can
 * run in any order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "platform/datetime.h"
#include "shell/rules/texts.h"

TEST(MoneyText, GroupsDigitsByThrees) {
    struct Case {
        int64_t amount;
        const char* text;
    };
    // The rows sit on both sides of each grouping step, such as 999 and 1000, and run to both ends
    // of the 64-bit range. The minimum matters because its magnitude does not fit in int64_t, so
    // code that negated the amount before formatting would overflow.
    const Case cases[] = {
        {0, "$0"},
        {5, "$5"},
        {500, "$500"},
        {999, "$999"},
        {1000, "$1,000"},
        {25000, "$25,000"},
        {100000, "$100,000"},
        {999999, "$999,999"},
        {2600000, "$2,600,000"},
        {1000000000, "$1,000,000,000"},
        {9000000000000, "$9,000,000,000,000"},
        {std::numeric_limits<int64_t>::max(), "$9,223,372,036,854,775,807"},
        // A negative amount keeps its sign in front of the grouped digits.
        {-1, "$-1"},
        {-100, "$-100"},
        {-999, "$-999"},
        {-1000, "$-1,000"},
        {-100000, "$-100,000"},
        {-2600000, "$-2,600,000"},
        {std::numeric_limits<int64_t>::min(), "$-9,223,372,036,854,775,808"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shell::money_text(c.amount), c.text) << c.amount;
        // The same expected text is required when the number is first turned into a string, which
        // keeps the numeric and text routes in agreement.
        EXPECT_EQ(shell::currency_add_commas(std::to_string(c.amount)), c.text) << c.amount;
    }
}

TEST(MoneyText, TextInputCountsEveryCharacter) {
    struct Case {
        const char* in;
        const char* out;
    };
    // The grouping walks characters, not digits: callers pass plain digits, anything else is only
    // grouped blindly (never lost).
    const Case cases[] = {
        {"", "$"}, {"-", "$-"}, {"007", "$007"}, {"0001", "$0,001"}, {"12.50", "$12,.50"}, {"abcd", "$a,bcd"},
    };
    // Groups are counted from the right end: "12.50" has five characters, so the last three,
    // ".50", form a group and the comma lands after "12". A leading minus is left out of the
    // count, which is why "-100" gives "$-100" and not "$-,100".
    for (const auto& c : cases) EXPECT_EQ(shell::currency_add_commas(c.in), c.out) << c.in;
}

TEST(DateText, DayMonthYearAndMonthDayYear) {
    struct Case {
        int y, mo, d, h, mi, s;
        // In all three formats the day has no leading zero, while hour and minute are padded to
        // two digits: 9:07 becomes "0907" here and "09:07" in the month-first form.
        const char* date_str;
        const char* datetime_str;
        const char* dates;
    };
    const Case cases[] = {
        {1970, 3, 5, 9, 7, 0, "5 Mar 1970", "5 Mar 1970 0907", "Mar 5, 1970 - 09:07"},
        {2024, 1, 1, 0, 0, 0, "1 Jan 2024", "1 Jan 2024 0000", "Jan 1, 2024 - 00:00"},
        {2023, 12, 31, 23, 59, 0, "31 Dec 2023", "31 Dec 2023 2359", "Dec 31, 2023 - 23:59"},
        {2024, 2, 29, 12, 30, 45, "29 Feb 2024", "29 Feb 2024 1230", "Feb 29, 2024 - 12:30"},
        {2023, 2, 28, 23, 59, 59, "28 Feb 2023", "28 Feb 2023 2359", "Feb 28, 2023 - 23:59"},
        {2023, 4, 30, 10, 5, 0, "30 Apr 2023", "30 Apr 2023 1005", "Apr 30, 2023 - 10:05"},
        {2025, 5, 9, 1, 0, 0, "9 May 2025", "9 May 2025 0100", "May 9, 2025 - 01:00"},
        {2025, 6, 10, 20, 45, 0, "10 Jun 2025", "10 Jun 2025 2045", "Jun 10, 2025 - 20:45"},
        {1999, 7, 4, 7, 4, 0, "4 Jul 1999", "4 Jul 1999 0704", "Jul 4, 1999 - 07:04"},
        {2000, 8, 15, 15, 15, 0, "15 Aug 2000", "15 Aug 2000 1515", "Aug 15, 2000 - 15:15"},
        {2010, 9, 1, 6, 0, 0, "1 Sep 2010", "1 Sep 2010 0600", "Sep 1, 2010 - 06:00"},
        {2010, 10, 31, 18, 9, 0, "31 Oct 2010", "31 Oct 2010 1809", "Oct 31, 2010 - 18:09"},
        {2010, 11, 2, 11, 11, 0, "2 Nov 2010", "2 Nov 2010 1111", "Nov 2, 2010 - 11:11"},
        {1899, 12, 30, 0, 0, 0, "30 Dec 1899", "30 Dec 1899 0000", "Dec 30, 1899 - 00:00"},
    };
    for (const auto& c : cases) {
        const double v = plat::date_create(c.y, c.mo, c.d, c.h, c.mi, c.s);
        // One call fills both day-first texts, with and without the time; the month-first text
        // comes from a separate function given the same value.
        const shell::DateTimeTexts t = shell::convert_datetime_values(v);
        EXPECT_EQ(t.date_str, c.date_str);
        EXPECT_EQ(t.datetime_str, c.datetime_str);
        EXPECT_EQ(shell::convert_dates(v), c.dates);
    }
}

TEST(DateText, AddingDaysCrossesMonthAndYearEnds) {
    // Refresh dates move on by three days: across a month's end, February of a leap year and a year's end.
    struct Case {
        double start;
        const char* next_datetime;
        const char* next_dates;
    };
    const Case cases[] = {
        {plat::date_create(2023, 1, 30, 8, 0), "2 Feb 2023 0800", "Feb 2, 2023 - 08:00"},
        {plat::date_create(2024, 2, 27, 22, 15), "1 Mar 2024 2215", "Mar 1, 2024 - 22:15"},
        {plat::date_create(2023, 2, 27, 22, 15), "2 Mar 2023 2215", "Mar 2, 2023 - 22:15"},
        {plat::date_create(2023, 12, 30, 23, 59), "2 Jan 2024 2359", "Jan 2, 2024 - 23:59"},
    };
    for (const auto& c : cases) {
        // The time of day must survive the move. From 27 February, three days reach 1 March in
        // 2024 but 2 March in 2023, as only 2024 has a 29th.
        const double next = plat::date_add_days(c.start, 3);
        EXPECT_EQ(shell::convert_datetime_values(next).datetime_str, c.next_datetime);
        EXPECT_EQ(shell::convert_dates(next), c.next_dates);
    }
}

TEST(DateText, OneMinuteBeforeMidnightAndMidnight) {
    const double before = plat::date_create(2023, 12, 31, 23, 59);
    // Date values count in days, so one minute is 60/86400. The sum is floating point and may land
    // a hair below midnight; plain truncation would then still read 2359 on the old day.
    const double midnight = before + 60.0 / 86400.0;
    EXPECT_EQ(shell::convert_datetime_values(before).datetime_str, "31 Dec 2023 2359");
    EXPECT_EQ(shell::convert_datetime_values(midnight).datetime_str, "1 Jan 2024 0000");
    EXPECT_EQ(shell::convert_dates(midnight), "Jan 1, 2024 - 00:00");
    // Seconds are dropped, not rounded into the minute.
    EXPECT_EQ(shell::convert_dates(plat::date_create(2023, 12, 31, 23, 59, 59)), "Dec 31, 2023 - 23:59");
}

TEST(DateText, MonthAbbreviations) {
    const char* names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Months count from 1 while the array counts from 0, hence the m - 1.
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(shell::month_abbrev(m), names[m - 1]);
    // Numbers just outside 1 to 12 must give empty text, not a neighbouring month.
    EXPECT_EQ(shell::month_abbrev(0), "");
    EXPECT_EQ(shell::month_abbrev(13), "");
}
