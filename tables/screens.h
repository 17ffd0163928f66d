// The screens of this subsystem: their instances and set-up steps, and its globals.
#pragma once

namespace tables {

// Registers this subsystem's globals and fills its screens (registered in order by the app).
void register_screens();

// A dealt table's instances: the bar first (its creation clears the per-shoe flags), then the shoe
// preparation and the dealing sequencer.
void place_dealt_table();

}  // namespace tables
