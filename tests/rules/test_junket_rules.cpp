/*
 * Checks how junket amounts pass to and from text, how a bet rate is judged and when a refresh is
 * paid. Reading and writing are tested as a pair: what balance_file_text writes,
 * parse_balance_text must return unchanged. check_rate compares total times rate first with a
 * fixed limit and then with the fund, and offers a lower rate only when the fund is what falls
 * short. The refresh cases separate being due, which depends on time alone, from being granted,
 * which also depends on the wallet.
 */
#include <gtest/gtest.h>

#include "core/rules/junket_rules.h"

namespace {

using core::check_rate;
using core::rate_verdict;

// The longest valid number at the very start counts and the rest is ignored: "12.5.3" gives 12.5,
// and "1e+" gives 1 because the exponent has no digits. Text that starts with a space, sign or
// letter gives 0.
TEST(JunketRules, BalanceFileTextReadsTheLeadingWholeNumber) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"2600000", 2600000},      {"1000000000", 1000000000}, {"0", 0},
        {"", 0},                   {"abc", 0},                 {"-5000", 0},  // a sign is never read
        {" 12", 0},                {"123\n", 123},             {"42abc", 42},
        {"99999999999999999999999", core::kJunketMaxAmount},  // overlong: capped, not overflowed
        // The number at the start keeps its fraction and reads its exponent; the wallet's reader
        // rounds, the fund's keeps it.
        {"1234.7", 1234.7},        {"1e9", 1e9},              {"2.6E6", 2600000},
        {"1e", 1},                 {"1e+", 1},                {"5.", 5},
        {".5", 0.5},               {"12.5.3", 12.5},          {"1e-2", 0.01},
        {"1e400", core::kJunketMaxAmount}, {"1e-400", 0},     {"1e20", core::kJunketMaxAmount},
        {".", 0},                  {"e9", 0},
    };
    // The quotes in the failure text make an empty string or a leading space visible.
    for (const Case& c : cases) EXPECT_EQ(core::parse_balance_text(c.text), c.value) << '"' << c.text << '"';
}

TEST(JunketRules, BalanceFileTextIsPlainDigits) {
    EXPECT_EQ(core::balance_file_text(2600000), "2600000");
    EXPECT_EQ(core::balance_file_text(1000000000), "1000000000");
    EXPECT_EQ(core::balance_file_text(19500.4), "19500");
    EXPECT_EQ(core::balance_file_text(19500.5), "19501");
    EXPECT_EQ(core::balance_file_text(0), "0");
    // A negative amount is written as 0, which agrees with the reader: a leading minus would be
    // read as 0 too.
    EXPECT_EQ(core::balance_file_text(-300), "0");
    // What is written reads back unchanged, large fund included.
    for (double v : {0.0, 1.0, 2600000.0, 98800000.0, 123456789012.0})
        EXPECT_EQ(core::parse_balance_text(core::balance_file_text(v)), v);
}

TEST(JunketRules, RateCheckLimitThenFund) {
    struct Case {
        double total, rate, fund;
        rate_verdict verdict;
        double max_rate;
    } cases[] = {
        {2600000, 38, 1e9, rate_verdict::ok, 0},            // 98,800,000: the most the table can stake
        {2600000, 38, 98800000, rate_verdict::ok, 0},       // a junket total equal to the fund is accepted
        {2600000, 38, 98799999, rate_verdict::over_fund, 37},
        {1000000, 11, 10000000, rate_verdict::over_fund, 10},
        {3000000, 38, 1e12, rate_verdict::over_limit, 0},   // above 100,000,000 whatever the fund
        {100000, 0, 0, rate_verdict::ok, 0},                // rate 0 needs no fund
    };
    for (const Case& c : cases) {
        // When the fund falls short, max_rate is the fund divided by the total, rounded down:
        // 98799999 / 2600000 is just under 38, so 37. The other verdicts leave it at 0, including
        // over_limit, where 3000000 x 38 makes 114,000,000.
        const auto r = check_rate(c.total, c.rate, c.fund);
        EXPECT_EQ(r.verdict, c.verdict) << c.total << " x " << c.rate;
        EXPECT_EQ(r.max_rate, c.max_rate) << c.total << " x " << c.rate;
    }
}

// The whole texts are compared, so the # characters and the runs of spaces count as part of each
// message.
TEST(JunketRules, RefusalMessages) {
    EXPECT_EQ(core::over_fund_message("$1,000,000", 11, 10),
              "Your total bets of $1,000,000  X  rate of 11, exceeds your available junket balance funds.#     "
              "With your current total bets and available junket balance, the maximum rate is 10");
    EXPECT_EQ(core::over_limit_message("$3,000,000", 38),
              "   Your total bets of $3,000,000  X  rate of 38, exceeds#Junket bet limit of $100 Million. Please "
              "choose a lower rate.");
    EXPECT_EQ(core::stake_over_fund_message("$5,000", 38),
              "Your bet of $5,000  X  rate of 38, exceeds your available junket balance funds.#     Please choose a "
              "smaller chip or a lower rate.");
}

// A refresh is due from the very moment next is reached, while a next of 0 is never due. It is
// granted only below 1,000,000: 999999 is paid and 1000000 is not, unlike the casino top-up, which
// still grants at exactly its amount.
TEST(JunketRules, RefreshDueAndGranted) {
    const double now = 46000;
    struct Case {
        double next, wallet;
        bool due, granted;
    } cases[] = {
        {now - 1, 900000, true, true},  {now, 999999, true, true},        {now, 1000000, true, false},
        {now - 5, 1200000, true, false}, {now + 0.5, 0, false, false},    {0, 0, false, false},  // never set
    };
    for (const Case& c : cases) {
        EXPECT_EQ(core::refresh_due(c.next, now), c.due) << c.next;
        EXPECT_EQ(core::refresh_granted(c.next, now, c.wallet), c.granted) << c.next << " " << c.wallet;
    }
}

}  // namespace
