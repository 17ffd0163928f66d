// Date-time values (days since 1899-12-30) and the shortest number text that reads back exactly.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/datetime.h"
#include "platform/vars.h"

namespace {

// Each row is built into a day value and taken apart again, so a row without a known value still
// checks that creation and splitting agree to the second.
TEST(DateTime, KnownDaysAndPartsRoundTrip) {
    struct Case {
        int y, m, d, hh, mm, ss;
        // Zero means no expected value is given, except in the 1899 row, where day 0 is the real
        // answer.
        double value;
        // Counted from Sunday as 0: 2000-01-01, a Saturday, is 6.
        int weekday;
    };
    // The fraction is the time of day: 29 February 2000 is 36526 + 31 + 28 = 36585, and noon adds
    // .5.
    const Case cases[] = {
        {1899, 12, 30, 0, 0, 0, 0, 6},         {1900, 1, 1, 0, 0, 0, 2, 1},
        {2000, 1, 1, 0, 0, 0, 36526, 6},       {2000, 2, 29, 12, 0, 0, 36585.5, 2},
        {2026, 12, 31, 23, 59, 59, 0, 4},      {2027, 1, 1, 0, 0, 0, 0, 5},
        {2024, 2, 29, 6, 30, 0, 0, 4},
    };
    for (const Case& c : cases) {
        const double v = plat::date_create(c.y, c.m, c.d, c.hh, c.mm, c.ss);
        if (c.value != 0 || (c.y == 1899)) { EXPECT_DOUBLE_EQ(v, c.value) << c.y << "-" << c.m << "-" << c.d; }
        const plat::DateParts p = plat::date_parts(v);
        EXPECT_EQ(p.year, c.y);
        EXPECT_EQ(p.month, c.m);
        EXPECT_EQ(p.day, c.d);
        EXPECT_EQ(p.hour, c.hh);
        EXPECT_EQ(p.minute, c.mm);
        EXPECT_EQ(p.second, c.ss);
        EXPECT_EQ(p.weekday, c.weekday) << c.y << "-" << c.m << "-" << c.d;
    }
}

TEST(DateTime, AddingDaysCrossesMonthAndYearEnds) {
    const double dec30 = plat::date_create(2026, 12, 30, 18, 0, 0);
    const plat::DateParts p = plat::date_parts(plat::date_add_days(dec30, 3));
    EXPECT_EQ(p.year, 2027);
    EXPECT_EQ(p.month, 1);
    EXPECT_EQ(p.day, 2);
    EXPECT_EQ(p.hour, 18);
    const plat::DateParts q = plat::date_parts(plat::date_add_days(plat::date_create(2028, 2, 27), 2));
    EXPECT_EQ(q.month, 2);
    EXPECT_EQ(q.day, 29);  // a leap year
}

TEST(DateTime, SpansAndComparisonsAreInWholeSeconds) {
    const double a = plat::date_create(2026, 12, 27, 10, 0, 0);
    const double b = plat::date_create(2026, 12, 30, 10, 0, 1);
    // Three days and one second, 259201; swapping the arguments only flips the sign.
    EXPECT_EQ(plat::date_second_span(a, b), 3 * 86400 + 1);
    EXPECT_EQ(plat::date_second_span(b, a), -(3 * 86400 + 1));
    EXPECT_EQ(plat::date_compare(a, b), -1);
    EXPECT_EQ(plat::date_compare(b, a), 1);
    // A fifth of a second apart is still the same second, so the two compare equal.
    EXPECT_EQ(plat::date_compare(a, a + 0.2 / 86400), 0);
    // A time a hair before midnight shows as that second, not as the next day.
    const plat::DateParts p = plat::date_parts(plat::date_create(2026, 12, 31) - 0.0001 / 86400);
    // The value lies 0.1 ms before the 31st begins; cutting the fraction off instead of rounding
    // to the nearest second would give the 30th at hour 23.
    EXPECT_EQ(p.day, 31);
    EXPECT_EQ(p.hour, 0);
}

TEST(DateTime, InjectedClockAdvancesOnlyWhenAsked) {
    // The override is shared by the whole process, so it has to be switched off again below or
    // later tests would read a stopped clock.
    plat::set_clock_override(true, 46383.5);
    EXPECT_EQ(plat::date_now(), 46383.5);
    // The step is in seconds while the clock reads in days: 86400 moves it by exactly 1.
    plat::advance_clock_override(86400);
    EXPECT_EQ(plat::date_now(), 46384.5);
    plat::set_clock_override(false);
    // Day 40000 falls in mid-2009, so a real clock reads later than that.
    EXPECT_GT(plat::date_now(), 40000);
}

TEST(NumberText, ShortestTextReadsBackExactly) {
    struct Case {
        double v;
        const char* text;
    };
    const Case cases[] = {{0, "0"},           {1, "1"},          {-100, "-100"},   {1e9, "1000000000"},
                          {1e12, "1000000000000"}, {9e12, "9000000000000"}, {0.1, "0.1"}, {2.5, "2.5"}};
    for (const Case& c : cases) EXPECT_EQ(plat::format_number(c.v), c.text);
    // The last literal, 2^53 + 1, has no double of its own and is already rounded to
    // 9007199254740992 here; the round trip is held to that stored value.
    for (double v : {46384.5123456789, 1.0 / 3, 123456789.987654321, -0.000123, 9007199254740993.0}) {
        double back = 0;
        ASSERT_TRUE(plat::parse_number(plat::format_number(v), back));
        EXPECT_EQ(back, v);
    }
    double out = 0;
    // The whole text must be one finite decimal number. C's strtod would take nan, inf and 0x10,
    // and would stop quietly at the tail of 12abc.
    for (const char* bad : {"", " ", "12abc", "nan", "inf", "-inf", "1e400", "0x10", "1 2"})
        EXPECT_FALSE(plat::parse_number(bad, out)) << bad;
    // Spaces around a number are accepted, though a blank text or a space between digits is not.
    EXPECT_TRUE(plat::parse_number(" 42 ", out));
    EXPECT_EQ(out, 42);
}

TEST(Vars, DumpIsSortedAndSettableByName) {
    plat::VarRegistry r;
    double b = 1e12;
    std::string m = "Tracker";
    int i = 3;
    r.add("zeta", &i);
    r.add("balance", &b);
    r.add("mode", &m);
    // A view has no variable behind it, only a function that makes its text, which is why setting
    // it below is refused.
    r.add_view("list", [] { return std::string("a,b"); });
    EXPECT_EQ(r.dump(), "balance=1000000000000\nlist=a,b\nmode=Tracker\nzeta=3\n");
    // Setting parses the text and writes through the registered pointer, so the local itself
    // changes.
    EXPECT_TRUE(r.set("balance", "2.5"));
    EXPECT_EQ(b, 2.5);
    EXPECT_FALSE(r.set("balance", "lots"));
    EXPECT_FALSE(r.set("unknown", "1"));
    EXPECT_FALSE(r.set("list", "1"));
}

// An entry held by a caller that reads it every frame follows its global, whatever later
// registrations (of other names, that move nothing, or of its own name, pointing it elsewhere) do.
TEST(Vars, AHeldEntryFollowsItsGlobal) {
    plat::VarRegistry r;
    EXPECT_EQ(r.find("min_bet"), nullptr);
    double min_bet = 1000, other = 5;
    int whole = 7;
    r.add("min_bet", &min_bet);
    const plat::VarRegistry::Entry* e = r.find("min_bet");
    ASSERT_NE(e, nullptr);
    // Enough additions to make a growing array reallocate, which would leave the held pointer
    // dangling if entries lived in one.
    for (int n = 0; n < 200; ++n) r.add("g" + std::to_string(n), &other);
    EXPECT_EQ(r.find("min_bet"), e);
    min_bet = 500;
    EXPECT_EQ(plat::VarRegistry::number(*e), 500);
    // Registering a name again redirects the existing entry, here from a double to an int, so the
    // pointer already held reads the new variable.
    r.add("min_bet", &whole);
    EXPECT_EQ(plat::VarRegistry::number(*e), 7);
    EXPECT_EQ(plat::VarRegistry::number(*e), r.number("min_bet"));
    std::string text = "x";
    r.add("min_bet", &text);
    EXPECT_EQ(plat::VarRegistry::number(*e), 0) << "a text reads as 0, as number(name) does";
}

}  // namespace
