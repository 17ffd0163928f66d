/*
 * Decides the free wallet top-up and the honor level from plain values and hands back results,
 * keeping no state between calls. The load step repairs an unset date pair, the check step then
 * compares the due date with now, and the caller must store whatever the result flags as changed.
 * The honor step is run on the table's current figures and leans on the level search, which can
 * only raise a level.
 */
#include "core/rules/casino_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/datetime.h"

namespace core {

topup_load topup_on_load(topup_dates stored, double now) {
    topup_load out;
    out.dates = stored;
    // One unset date discards the other too. The new period starts now without a grant, so the
    // first top-up is due three days later.
    if (stored.actual == 0 || stored.next == 0) {
        out.dates = {now, plat::date_add_days(now, kTopUpPeriodDays)};
        out.rewrite = true;
    }
    return out;
}

topup_check topup_on_check(double balance, topup_dates stored, double amount, double now) {
    topup_check out;
    out.balance = balance;
    out.dates = stored;
    // Due when set and not later than now (compared to the second, as the platform compares).
    if (stored.next != 0 && plat::date_compare(stored.next, now) <= 0) {
        // The period moves on even for a wallet above the amount, which then gets nothing and
        // waits another three days.
        out.period_over = true;
        out.dates = {now, plat::date_add_days(now, kTopUpPeriodDays)};
        if (balance <= amount) {
            out.balance = amount;
            out.granted = true;
        }
    }
    return out;
}

std::string topup_message(double amount) {
    char buf[64];
    // Halves round away from zero here; %.0f alone would usually turn 2.5 into 2.
    std::snprintf(buf, sizeof buf, "%.0f", std::round(amount));
    return "$" + std::string(buf) + " replenishment! Next replenishment in 3 days.";
}

std::string topup_wait_text(double next, double now) {
    const int64_t left = next == 0 ? 0 : plat::date_second_span(now, next);
    if (left <= 0) return "Free top-up due: start a new shoe to collect it";
    auto count = [](int64_t n, const char* unit) {
        return std::to_string(n) + " " + unit + (n == 1 ? "" : "s");
    };
    // At most two units are shown and a zero second unit is dropped: 183600 seconds gives 2 days 3
    // hours, 172800 just 2 days.
    const int64_t days = left / 86400, hours = left % 86400 / 3600, minutes = left % 3600 / 60;
    std::string when;
    if (days > 0) when = count(days, "day") + (hours > 0 ? " " + count(hours, "hour") : "");
    else if (hours > 0) when = count(hours, "hour") + (minutes > 0 ? " " + count(minutes, "minute") : "");
    else if (minutes > 0) when = count(minutes, "minute");
    else when = "less than a minute";
    return "Next free top-up in " + when;
}

std::string_view honor_name(int level) {
    static constexpr std::array<std::string_view, 7> names = {"",     "grasshopper", "Yongshi", "Wushi",
                                                              "Xianxiang", "Qiji",   "Dashi"};
    if (level < kMinHonorLevel || level > kMaxHonorLevel) return "";
    return names[static_cast<size_t>(level)];
}

int honor_level_after(int current, double balance_won) {
    int level = std::clamp(current, kMinHonorLevel, kMaxHonorLevel);
    // Thresholds ascend, so the last one reached wins: 8000000 from level 1 passes 2 and 3 and
    // stops short of 4.
    for (int l = 2; l <= kMaxHonorLevel; ++l)
        if (level < l && balance_won >= kHonorThresholds[static_cast<size_t>(l)]) level = l;
    return level;
}

std::string honor_message(int level) {
    return "You have just reached the " + std::string(honor_name(level)) + " honor level! ";
}

honor_result honor_step(const honor_input& in) {
    honor_result out{in.balance_won, in.level, false};
    if (!in.casino_mode) return out;
    if (out.balance_won < 0) out.balance_won = 0;
    if (in.badge_shown && in.balance > in.balance_max) {
        // A level outside 1..6 counts as its nearest level, so a stray value is no level-up.
        const int current = std::clamp(in.level, kMinHonorLevel, kMaxHonorLevel);
        // The clamped level is returned even without a raise, so a stored 0 comes back as 1 with
        // raised still false.
        out.level = current;
        const int after = honor_level_after(current, out.balance_won);
        if (after > current) {
            out.level = after;
            out.raised = true;
        }
    }
    return out;
}

}  // namespace core
