// The casino table's money rules: the three-day top-up and the honor levels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/rules/casino_rules.h"
#include "platform/datetime.h"

namespace {

using core::honor_input;
using core::topup_dates;

// The hour defaults to noon, so a date given without a time means 12:00. A case that needs
// midnight has to pass hour 0 itself, as the date boundary test does.
double at(int y, int mo, int d, int h = 12, int mi = 0, int s = 0) { return plat::date_create(y, mo, d, h, mi, s); }
// The step may be a fraction or negative: 1.0 / 86400 is one second, and -4 is four days back.
double plus_days(double dt, double days) { return plat::date_add_days(dt, days); }

// ---------------- three-day top-up: the load step ----------------

TEST(CasinoTopUp, LoadStartsAPeriodWhenEitherDateIsUnset) {
    const double now = at(2026, 12, 27);
    struct Case {
        const char* what;
        topup_dates stored;
        bool rewrite;
    };
    // Both dates lie weeks before now, so the "both stored" period is long overdue and is still
    // left alone. Loading fills in unset dates only; deciding that a period has ended is left to
    // topup_on_check.
    const double earlier = at(2026, 12, 1), later = at(2026, 12, 4);
    for (const Case& c : {Case{"first visit", {0, 0}, true}, Case{"only Actual stored", {earlier, 0}, true},
                          Case{"only Next stored", {0, later}, true}, Case{"both stored", {earlier, later}, false}}) {
        SCOPED_TRACE(c.what);
        const core::topup_load l = core::topup_on_load(c.stored, now);
        EXPECT_EQ(l.rewrite, c.rewrite);
        // One unset date replaces the pair. With {earlier, 0} the stored Actual of 1 December is
        // dropped as well, so the two dates describe the same period: 27 December to 30 December
        // at noon.
        if (c.rewrite) {
            EXPECT_EQ(l.dates.actual, now);
            EXPECT_EQ(plat::date_compare(l.dates.next, at(2026, 12, 30)), 0);
        } else {
            EXPECT_EQ(l.dates.actual, earlier);
            EXPECT_EQ(l.dates.next, later);
        }
    }
}

// ---------------- three-day top-up: the check ----------------

struct CheckCase {
    const char* what;
    double balance;
    topup_dates stored;
    double amount;
    double now;
    // Two separate results, because a period can end without a payment: a wallet of 2,000,000
    // gives period_over true and granted false.
    bool period_over, granted;
    double balance_after;
};

TEST(CasinoTopUp, CheckGrantsOnceWhenDueAndOnlyUpToTheAmount) {
    const double now = at(2026, 12, 27);
    // Adding the three-day wait puts this period's Next at 26 December, one day before now.
    const double start4 = plus_days(now, -4);   // a period that started four days ago
    // This period's Next is 20 December, seven days before now. More than two further periods
    // would fit in the gap, yet a single top-up is expected.
    const double start10 = plus_days(now, -10);
    const std::vector<CheckCase> cases = {
        {"four days on, wallet 200,000: set to the amount", 200000, {start4, plus_days(start4, 3)}, 1000000, now, true, true,
         1000000},
        {"wallet exactly the amount: granted (at most, not below)", 1000000, {start4, plus_days(start4, 3)}, 1000000, now,
         true, true, 1000000},
        {"wallet 2,000,000: kept, but the period is used up", 2000000, {start4, plus_days(start4, 3)}, 1000000, now, true,
         false, 2000000},
        {"wallet of 0", 0, {start4, plus_days(start4, 3)}, 1000000, now, true, true, 1000000},
        {"ten days on: one top-up", 400000, {start10, plus_days(start10, 3)}, 1000000, now, true, true, 1000000},
        {"a stored amount other than the default", 400000, {start4, plus_days(start4, 3)}, 500000, now, true, true, 500000},
        {"not yet due: one second early", 10, {plus_days(now, -3), plus_days(now, 1.0 / 86400)}, 1000000, now, false, false,
         10},
        {"due at the very second", 10, {plus_days(now, -3), now}, 1000000, now, true, true, 1000000},
        {"Next unset: nothing", 10, {start4, 0}, 1000000, now, false, false, 10},
        {"Next far in the future (clock moved back): deferred", 10, {now, at(2031, 6, 1)}, 1000000, now, false, false, 10},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The check works on values and hands back the balance and dates to keep, so each row is
        // independent of the rows before it.
        const core::topup_check r = core::topup_on_check(c.balance, c.stored, c.amount, c.now);
        EXPECT_EQ(r.period_over, c.period_over);
        EXPECT_EQ(r.granted, c.granted);
        EXPECT_EQ(r.balance, c.balance_after);
        // The branch follows period_over and not granted: the dates move on even when the wallet
        // was too large to be topped up, otherwise that visit would leave the period open.
        if (c.period_over) {
            // The next one is due three days after this visit, not after the missed date.
            EXPECT_EQ(r.dates.actual, c.now);
            // For the four-day row the old Next was 26 December and the visit is on the 27th, so
            // the new one is 30 December. Counting from the missed date would give the 29th.
            EXPECT_EQ(plat::date_compare(r.dates.next, plus_days(c.now, 3)), 0);
        } else {
            // A period that is still running, or has no Next, must come back with exactly the
            // dates it was given. A Next of 0 stays 0 here, as starting a first period is the work
            // of topup_on_load.
            EXPECT_EQ(r.dates.actual, c.stored.actual);
            EXPECT_EQ(r.dates.next, c.stored.next);
        }
    }
}

// Midnight, month and year boundaries: due exactly when the clock reaches Next, and the new Next is
// three calendar days on.
TEST(CasinoTopUp, TheWaitForTheNextTopUpIsToldInItsLargestUnits) {
    const double now = at(2026, 12, 27, 12, 0, 0);
    struct Case {
        double next;
        const char* text;
    };
    // An unset Next, one equal to now and one already past share this text, so no negative or zero
    // wait is ever expected.
    const char* due = "Free top-up due: start a new shoe to collect it";
    for (const Case c : {Case{0, due}, Case{now, due}, Case{at(2026, 12, 27, 11, 0, 0), due},
                         Case{at(2026, 12, 30, 12, 0, 0), "Next free top-up in 3 days"},
                         Case{at(2026, 12, 30, 11, 59, 0), "Next free top-up in 2 days 23 hours"},
                         Case{at(2026, 12, 28, 13, 30, 0), "Next free top-up in 1 day 1 hour"},
                         Case{at(2026, 12, 27, 17, 1, 0), "Next free top-up in 5 hours 1 minute"},
                         Case{at(2026, 12, 27, 13, 0, 0), "Next free top-up in 1 hour"},
                         Case{at(2026, 12, 27, 12, 2, 30), "Next free top-up in 2 minutes"},
                         Case{at(2026, 12, 27, 12, 0, 59), "Next free top-up in less than a minute"}}) {
        // At most two neighbouring units appear and the rest is cut off, not rounded. From 27
        // December 12:00 to 30 December 11:59 is 2 days, 23 hours and 59 minutes, and the minutes
        // are dropped. A second unit of zero is left out, and a count of one takes the singular.
        EXPECT_EQ(core::topup_wait_text(c.next, now), c.text);
    }
}

// Checks the last second of the old year against the first of the new one, then two calendar steps
// that cross a month's end. The date parts are read separately, so a wrong day shows up directly.
TEST(CasinoTopUp, DueAcrossTheDateBoundary) {
    const double next = at(2027, 1, 1, 0, 0, 0);
    const topup_dates stored{at(2026, 12, 29, 0, 0, 0), next};
    EXPECT_FALSE(core::topup_on_check(5, stored, 1000000, at(2026, 12, 31, 23, 59, 59)).period_over);
    const core::topup_check due = core::topup_on_check(5, stored, 1000000, at(2027, 1, 1, 0, 0, 0));
    // Stops the test on failure, because the dates below are those of a new period only if the
    // check ended the old one.
    ASSERT_TRUE(due.granted);
    const plat::DateParts p = plat::date_parts(due.dates.next);
    EXPECT_EQ(p.year, 2027);
    EXPECT_EQ(p.month, 1);
    EXPECT_EQ(p.day, 4);
    // End of February in a leap year.
    const core::topup_check feb = core::topup_on_check(5, {1, at(2028, 2, 27)}, 1000000, at(2028, 2, 27, 18));
    // The stored Next is noon on 27 February and the visit is at 18:00. Three days on from the
    // visit pass the 28th and the 29th and reach 1 March at 18:00; hour 18 shows that the count
    // starts at the visit and not at the stored noon.
    const plat::DateParts q = plat::date_parts(feb.dates.next);
    EXPECT_EQ(q.month, 3);
    EXPECT_EQ(q.day, 1);
    EXPECT_EQ(q.hour, 18);
}

// The amount is a real, so its text must show neither an exponent nor digit grouping: 1000000 may
// not turn into 1e+06 or 1,000,000.
TEST(CasinoTopUp, MessageWritesTheAmountAsPlainDigits) {
    EXPECT_EQ(core::topup_message(1000000), "$1000000 replenishment! Next replenishment in 3 days.");
    EXPECT_EQ(core::topup_message(2500000), "$2500000 replenishment! Next replenishment in 3 days.");
    EXPECT_EQ(core::topup_message(0), "$0 replenishment! Next replenishment in 3 days.");
}

// ---------------- honor levels ----------------

TEST(CasinoHonor, LevelIsTheHighestThresholdReached) {
    struct Case {
        double won;
        int level;
    };
    // The values come in pairs around each threshold: 1999999 is still level 1 and 2000000 is
    // level 2. Starting from level 1 every time also proves that one call can skip levels, since
    // 13000000 leads straight to 4.
    for (const Case& c : {Case{0, 1}, Case{1999999, 1}, Case{2000000, 2}, Case{6999999, 2}, Case{7000000, 3},
                          Case{12999999, 3}, Case{13000000, 4}, Case{18999999, 4}, Case{19000000, 5}, Case{28999999, 5},
                          Case{29000000, 6}, Case{1e15, 6}, Case{-5, 1}}) {
        SCOPED_TRACE(c.won);
        EXPECT_EQ(core::honor_level_after(1, c.won), c.level);
    }
}

// The result is the higher of the stored level and the one the winnings reach, held within 1 to 6.
// Level 5 with nothing won stays 5, level 3 with 13000000 won rises to 4, and a stored 9 comes
// back as 6.
TEST(CasinoHonor, LevelsNeverFallAndStrayLevelsAreBroughtIntoRange) {
    EXPECT_EQ(core::honor_level_after(5, 0), 5);
    EXPECT_EQ(core::honor_level_after(6, 1e15), 6);
    EXPECT_EQ(core::honor_level_after(3, 13000000), 4);
    EXPECT_EQ(core::honor_level_after(0, 0), 1);
    EXPECT_EQ(core::honor_level_after(9, 0), 6);
}

TEST(CasinoHonor, NamesAndMessage) {
    const std::vector<std::string> names = {"grasshopper", "Yongshi", "Wushi", "Xianxiang", "Qiji", "Dashi"};
    // Levels count from 1 and the vector from 0, hence l - 1. The neighbours 0 and 7 must give an
    // empty name.
    for (int l = 1; l <= 6; ++l) EXPECT_EQ(core::honor_name(l), names[static_cast<size_t>(l - 1)]);
    EXPECT_EQ(core::honor_name(0), "");
    EXPECT_EQ(core::honor_name(7), "");
    EXPECT_EQ(core::honor_message(3), "You have just reached the Wushi honor level! ");
}

// One frame of the rule: the clamp needs only the mode; a rise needs the badge and a wallet above
// balance_max.
TEST(CasinoHonor, StepClampsInTheCasinoModeAndRisesOnlyWithBadgeAndWallet) {
    struct Case {
        const char* what;
        honor_input in;
        double won_after;
        int level_after;
        // True only for a rise earned by winnings. Bringing a stray level 0 up to 1 changes the
        // level but leaves this false.
        bool raised;
    };
    // fields: casino_mode, badge_shown, balance, balance_max, balance_won, level
    const std::vector<Case> cases = {
        {"other mode: negative winnings stay", {false, true, 5e6, 1e6, -100000, 1}, -100000, 1, false},
        {"other mode: no rise", {false, true, 5e7, 1e6, 3e7, 1}, 3e7, 1, false},
        {"casino: negative winnings become 0, badge or not", {true, false, 5e6, 1e6, -100000, 1}, 0, 1, false},
        {"1 to 3 in one frame", {true, true, 9e6, 1e6, 8e6, 1}, 8e6, 3, true},
        {"exactly 2,000,000: Yongshi", {true, true, 3e6, 1e6, 2e6, 1}, 2e6, 2, true},
        {"wallet at balance_max: no rise yet", {true, true, 1e6, 1e6, 3e6, 1}, 3e6, 1, false},
        {"no badge (ceremony): no rise", {true, false, 5e6, 1e6, 3e6, 1}, 3e6, 1, false},
        {"level 6: nothing more", {true, true, 1e9, 1e6, 1e9, 6}, 1e9, 6, false},
        {"already at the level the winnings reach", {true, true, 9e6, 1e6, 8e6, 3}, 8e6, 3, false},
        {"stray level 0 with little won: no message", {true, true, 5e6, 1e6, 1000, 0}, 1000, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // In the "1 to 3" row, winnings of 8,000,000 lie between the thresholds of 7,000,000 and
        // 13,000,000, and the wallet of 9,000,000 is above balance_max, so the level becomes 3 at
        // once. A wallet equal to balance_max is not enough.
        const core::honor_result r = core::honor_step(c.in);
        EXPECT_EQ(r.balance_won, c.won_after);
        EXPECT_EQ(r.level, c.level_after);
        EXPECT_EQ(r.raised, c.raised);
    }
}

}  // namespace
