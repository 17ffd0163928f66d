// The ledger of the table visit on screen (core/rules/table_ledger.h): one for whichever money table
// is shown, emptied when a table screen starts. The wallet, fund, stake, return, holdings, chip
// counter and tally globals are its copies for the screen, the scripts and the dump: mirror_money
// makes them after each ledger command, and nothing else writes them while the table is shown.
#pragma once
#include <functional>
#include <string>

#include "core/rules/table_ledger.h"

namespace tables {

core::table_ledger& ledger();
// A table screen starts: nothing loaded, nothing staked; the screen shown is the visit's.
void begin_table_visit();
// Copies the ledger into the money globals of its table (nothing before the table's money is read
// or shown).
void mirror_money();
// True while the table whose money the ledger holds is on screen, its money read.
bool ledger_on_screen();
// A natural side bet closed as lost by the dealing (spot 0..3).
void ledger_lose_spot(int spot);

// The money read at start-up and at the start menu goes to the ledger (its copy writes the globals).
void register_money_reads();

// In a test's write log (plat::write_log_note): the ledger's money that a store just asked for, as
// "ledger TABLE WALLET FUND C888 C8888 C88888 C888888" (TABLE casino, junket or eights), so that a
// kill test can hold the folder to the states the ledger went through.
void note_stored_money(const char* table, const core::stored_money& s);

// The first money global that differs from the ledger, as "name: global X, ledger Y" ("" when all
// agree, or when no loaded table is on screen).
std::string money_mismatch();
// With a reporter set, the engine's end of every frame compares the money globals with the ledger
// and reports the first frame where they differ (once per visit); an empty reporter turns it off.
void set_money_check(std::function<void(const std::string&)> report);
// The check on, reporting to stderr and aborting, when BACCARAT_MONEY_CHECK is set to 1 (the monkey
// and the kill tests run the real binary with it).
void money_check_from_environment();

}  // namespace tables
