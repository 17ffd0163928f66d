#include "tables/visit_ledger.h"

#include "shell/globals.h"

namespace tables {

core::table_ledger& ledger() {
    static core::table_ledger l;
    return l;
}

void begin_table_visit() { core::ledger_begin_visit(ledger()); }

void mirror_wallet() { g::balance = ledger().wallet; }

void ledger_lose_spot(int spot) {
    if (spot >= 0 && spot < 4) core::ledger_lose(ledger(), static_cast<core::bet_spot>(spot));
}

}  // namespace tables
