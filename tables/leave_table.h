// The settlement that runs whenever a screen ends and when the app ends: the chip selectors are
// reset, the table of the current mode stores what its visit's ledger says (open stakes refunded, a
// settled hand credited once, nothing at all when its money was never loaded this visit) and every
// clear button still shown has its press performed. Each money table registers its own branch; the
// practice table and every other screen have none (the practice wallet is never stored).
//
// The branches read the ledger only, never the objects on the screen, and change nothing of the
// table: the same departure stores the same money whether it runs once or twice, whatever is frozen,
// and a table that goes on after it (iOS "Visit Our Site") plays its hand out as before.
#pragma once
#include <functional>
#include <string>

#include "platform/engine/engine.h"

namespace tables {

void script_game_end();
// The same, from the app-end event: every frozen instance is woken first.
void script_game_end_at_app_end();

// The departure, once the screen really ends (its end event or the app's end, after the
// settlement): the table of the current mode applies to its ledger what the settlement stored, and
// its money globals show that: the wallet (fund, holdings) as stored, no stakes, no returns. Not run
// by the menu rows' early settlement nor by iOS "Visit Our Site", after which the table goes on.
// Running it twice changes nothing.
void script_table_left();

// What a table gives the settlement. `store` runs when the screen being left is `screen` and the
// mode is `mode`, and `left` for the same pair at the departure; `reset_selectors` and `press_clear`
// run at every leave, on every screen (each acts on its own table's instances where they stand).
// Registering again for the same pair replaces.
struct leave_branch {
    std::function<void()> store;
    std::function<void()> reset_selectors;
    std::function<void()> press_clear;
    std::function<void()> left;
};
void register_leave_branch(const std::string& mode, const std::string& screen, leave_branch branch);
// The casino and junket branches, and the app bar's departure hook.
void register_table_leave_branches();

}  // namespace tables
