// The ledger of the table visit on screen (core/rules/table_ledger.h): one for whichever money table
// is shown, emptied when a table screen starts. The wallet, fund and stake globals are its mirrors
// for the screen and the dump.
#pragma once
#include "core/rules/table_ledger.h"

namespace tables {

core::table_ledger& ledger();
// A table screen starts: nothing loaded, nothing staked.
void begin_table_visit();
// g::balance from the ledger's wallet.
void mirror_wallet();
// A natural side bet closed as lost by the dealing (spot 0..3).
void ledger_lose_spot(int spot);

}  // namespace tables
