// The junket table's arithmetic, without the engine: the text of its two one-number balance files,
// the rate check against the junket limit and the fund, the junket stakes of a rate, and the
// three-day wallet refresh.
#pragma once
#include <array>
#include <string>
#include <string_view>

namespace core {

inline constexpr double kJunketWalletStart = 2600000;   // the wallet's first value and its refresh
inline constexpr double kJunketFundStart = 1000000000;  // the fund's first value (never refreshed)
inline constexpr double kJunketRefreshBelow = 1000000;  // a due refresh is granted below this wallet
inline constexpr double kJunketMaxBet = 2600000;        // the sum of one hand's table stakes
inline constexpr double kJunketBetLimit = 100000000;    // the sum of one hand's junket stakes
inline constexpr int kJunketMaxRate = 38;
inline constexpr double kJunketRefreshDays = 3;
// The largest amount a balance file holds; a longer number is read as this (2^53, whole reals).
inline constexpr double kJunketMaxAmount = 9007199254740992.0;

// The amount a balance file's text spells: the number at its start, with its fraction and exponent
// ("1234.7", "1e9"). A text that starts with anything else (a sign, a blank, letters) or is empty
// reads as 0, so a damaged file never yields a negative balance; a number above kJunketMaxAmount
// reads as kJunketMaxAmount. The wallet's reader rounds it to a whole number; the fund keeps it.
double parse_balance_text(std::string_view text);
// The text a balance file holds: the amount rounded to a whole number, digits only; negative or
// non-finite amounts are written as "0".
std::string balance_file_text(double amount);

// What the rate check says of a rate for the table total and the fund.
enum class rate_verdict { ok, over_limit, over_fund };
struct rate_check_result {
    rate_verdict verdict = rate_verdict::ok;
    double max_rate = 0;  // over_fund: the highest rate the fund covers
};
// The junket limit is checked first (a junket total above 100,000,000), then the fund (a junket total
// above the fund; equal is accepted).
rate_check_result check_rate(double bet_total, double rate, double fund);

// The messages of a refused rate, with '#' as the line break of the message box.
std::string over_limit_message(const std::string& total_text, double rate);
std::string over_fund_message(const std::string& total_text, double rate, double max_rate);
// The message of a stake refused because its junket stake (the stake times the rate in force) is more
// than the fund holds.
std::string stake_over_fund_message(const std::string& stake_text, double rate);

// The wallet refresh: due once `next` is set (not 0) and not later than `now`; granted when the
// wallet is below 1,000,000.
bool refresh_due(double next, double now);
bool refresh_granted(double next, double now, double wallet);

}  // namespace core
