/*
 * Reads and writes balance amounts as text, tests a rate against the junket limit and the fund,
 * words the refusals and decides when a wallet refresh applies. Results depend on the arguments
 * alone; no state is kept between calls. The verdict and highest rate from check_rate are the
 * inputs the refusal messages need, and refresh_granted builds on refresh_due.
 */
#include "core/rules/junket_rules.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <cstdio>

namespace core {

double parse_balance_text(std::string_view text) {
    // The longest number at the start: digits, a fraction, an exponent ("1234.7", "1e9", "2.6E6").
    size_t i = 0;
    // Advances the shared index i past a run of digits and returns how many it passed, so the
    // caller can tell an empty run from a real one.
    const auto digits = [&] {
        const size_t from = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        return i - from;
    };
    size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    // Digits on either side of the point count, so ".5" and "5." are numbers, while "." alone
    // reads as 0.
    if (mantissa == 0) return 0;
    size_t end = i;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (digits() > 0) end = i;  // an exponent without digits is not part of the number
    }
    // strtod gives infinity past the largest double and (nearly) 0 below the smallest, both fine here.
    const std::string number(text.substr(0, end));
    const double v = std::strtod(number.c_str(), nullptr);
    if (std::isnan(v) || v < 0) return 0;
    // Too large for a wallet to show reads as the largest amount a file holds.
    return v > kJunketMaxAmount ? kJunketMaxAmount : v;
}

std::string balance_file_text(double amount) {
    if (!std::isfinite(amount) || amount <= 0) return "0";
    // Rounding comes before the cap, so the text has at most 16 digits and fits the buffer.
    double r = std::round(amount);
    if (r > kJunketMaxAmount) r = kJunketMaxAmount;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", r);
    return buf;
}

rate_check_result check_rate(double bet_total, double rate, double fund) {
    const double j = bet_total * rate;
    if (j > kJunketBetLimit) return {rate_verdict::over_limit, 0};
    if (j > fund) {
        // Rounded down so that the offered rate still fits: a total of 30,000 at rate 38 needs
        // 1,140,000, and a fund of 1,000,000 gives 33.33, offered as 33. A negative fund would
        // give a negative rate, which is returned as 0.
        const double max_rate = bet_total > 0 ? std::floor(fund / bet_total) : 0;
        return {rate_verdict::over_fund, max_rate < 0 ? 0 : max_rate};
    }
    return {};
}

namespace {
std::string digits(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
}
}  // namespace

std::string over_limit_message(const std::string& total_text, double rate) {
    return "   Your total bets of " + total_text + "  X  rate of " + digits(rate) +
           ", exceeds#Junket bet limit of $100 Million. Please choose a lower rate.";
}

std::string over_fund_message(const std::string& total_text, double rate, double max_rate) {
    return "Your total bets of " + total_text + "  X  rate of " + digits(rate) +
           ", exceeds your available junket balance funds.#     With your current total bets and available "
           "junket balance, the maximum rate is " +
           digits(max_rate);
}

std::string stake_over_fund_message(const std::string& stake_text, double rate) {
    return "Your bet of " + stake_text + "  X  rate of " + digits(rate) +
           ", exceeds your available junket balance funds.#     Please choose a smaller chip or a lower rate.";
}

// A next of 0 means no refresh is set, so it is tested apart; otherwise it would count as long
// past.
bool refresh_due(double next, double now) { return next != 0 && next <= now; }

bool refresh_granted(double next, double now, double wallet) {
    return refresh_due(next, now) && wallet < kJunketRefreshBelow;
}

}  // namespace core
