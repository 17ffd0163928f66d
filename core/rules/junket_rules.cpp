#include "core/rules/junket_rules.h"

#include <cmath>
#include <cstdio>

namespace core {

double parse_balance_text(std::string_view text) {
    double v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        v = v * 10 + (c - '0');
        if (v >= kJunketMaxAmount) return kJunketMaxAmount;
    }
    return v;
}

std::string balance_file_text(double amount) {
    if (!std::isfinite(amount) || amount <= 0) return "0";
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

junket_rating apply_rate(const junket_rating& before, const std::array<double, 7>& stakes, double bet_total,
                         double rate) {
    junket_rating r = before;
    if (r.used == 1) {
        // Exactly the junket stakes in force go back: a table stake laid after the earlier rate
        // took nothing from the fund, so nothing is given back for it.
        for (double j : before.j_stakes) r.fund += j;
        r.j_stakes.fill(0);
        r.j_total = 0;
    }
    r.last_rate = rate;
    for (size_t i = 0; i < stakes.size(); ++i) r.j_stakes[i] = stakes[i] * rate;
    r.j_total = bet_total * rate;
    r.fund -= r.j_total;
    r.used = 1;
    return r;
}

bool refresh_due(double next, double now) { return next != 0 && next <= now; }

bool refresh_granted(double next, double now, double wallet) {
    return refresh_due(next, now) && wallet < kJunketRefreshBelow;
}

}  // namespace core
