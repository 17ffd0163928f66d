// The casino table.
#pragma once

namespace tables {

// Registers this table's globals and fills its screen.
void register_casino();

}  // namespace tables
