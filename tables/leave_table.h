// The settlement that runs whenever a screen ends and when the app ends: open stakes go back to the
// wallet, a settled but unpaid hand is banked, and the wallet of the table left is stored (casino:
// Bug.ini keys; junket: its two balance files; eights: its holdings). On the practice table and
// every other screen it only resets the chip selectors and presses a clear button still shown.
#pragma once
#include <functional>

#include "platform/engine/engine.h"

namespace tables {

void script_game_end();
// The same, from the app-end event: every frozen instance is woken first.
void script_game_end_at_app_end();

// What the eights and junket tables give this settlement; each is set by its own subsystem and an
// unset one does nothing.
struct leave_table_services {
    // Eights selectors: `selected` 0 and `selectable` 1 on each present.
    std::function<void()> reset_eights_selectors;
    // Performs the press of a junket or eights clear button (obj_clear_button_J, obj_clear_button_L).
    std::function<void(plat::Instance& button)> press_clear_button;
};
inline leave_table_services leave_table_hooks;

}  // namespace tables
