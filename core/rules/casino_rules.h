// The casino table's own money rules, without the engine: the free top-up of the wallet every three
// days and the six honor levels earned by the table's net winnings.
//
// Date-times are the platform's reals (platform/datetime.h); 0 means "not set".
#pragma once
#include <array>
#include <string>
#include <string_view>

namespace core {

// ---- three-day top-up ----

inline constexpr double kTopUpPeriodDays = 3;

struct topup_dates {
    double actual = 0;  // start of the current period
    double next = 0;    // when the next top-up is due
};

// The load step: a pair with either date unset starts a period now (and `rewrite` says the pair
// must be stored); a pair with both dates set is kept as it is.
struct topup_load {
    topup_dates dates;
    bool rewrite = false;
};
topup_load topup_on_load(topup_dates stored, double now);

// The check step. When `next` is set and not later than now the period is over: a new one starts
// now, and a wallet at or below `amount` is set to `amount` (never added to). However many periods
// were missed, one top-up is granted and the next is due three days after now.
struct topup_check {
    bool period_over = false;  // the dates move on (and must be stored)
    bool granted = false;      // the wallet was set to the amount (and must be stored)
    double balance = 0;        // the wallet after the check
    topup_dates dates;         // the dates after the check
};
topup_check topup_on_check(double balance, topup_dates stored, double amount, double now);

// "$1000000 replenishment! Next replenishment in 3 days.": the amount as plain whole digits.
std::string topup_message(double amount);

// When the next top-up comes, told to a player left with no chip to stake: "Next free top-up in
// 2 days 5 hours" (then hours and minutes, minutes, "less than a minute"); once `next` is unset or
// has come, the top-up waits for the next shoe: "Free top-up due: start a new shoe to collect it".
std::string topup_wait_text(double next, double now);

// ---- honor levels ----

inline constexpr int kMinHonorLevel = 1;
inline constexpr int kMaxHonorLevel = 6;
// The net winnings that reach each level (index = level; levels 0 and 1 need nothing).
inline constexpr std::array<double, 7> kHonorThresholds = {0, 0, 2000000, 7000000, 13000000, 19000000, 29000000};

// "grasshopper", "Yongshi", "Wushi", "Xianxiang", "Qiji", "Dashi" for 1..6; "" outside.
std::string_view honor_name(int level);

// The level after the winnings are looked at: the highest level whose threshold the winnings reach,
// or the current level when that is higher. Levels only rise; a current level outside 1..6 is first
// brought into that range.
int honor_level_after(int current, double balance_won);

// "You have just reached the Wushi honor level! " (the blank at the end is part of the text).
std::string honor_message(int level);

// One frame of the honor rule on plain values. Outside the casino mode nothing changes. In it,
// negative winnings become 0; and while the badge stands and the wallet is above `balance_max`,
// the level rises to what the winnings reach.
struct honor_input {
    bool casino_mode = false;
    bool badge_shown = false;
    double balance = 0;
    double balance_max = 0;
    double balance_won = 0;
    int level = kMinHonorLevel;
};
struct honor_result {
    double balance_won = 0;
    int level = kMinHonorLevel;
    bool raised = false;  // tell the user and store Normal_Max and Normal_Level
};
honor_result honor_step(const honor_input& in);

}  // namespace core
