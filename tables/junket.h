// The junket table.
#pragma once

namespace tables {

// Registers this table's globals and fills its screen.
void register_junket();

}  // namespace tables
