// The method's engine-side scripts: they apply the pure rules of core/rules to the shared globals.
#pragma once

namespace core {

// Registers the tracking globals (scoreboard, bonfires, end-of-shoe advice, record) by name.
void register_tracking_globals();

// Resets the per-shoe tracking record.
void script_initializer();

}  // namespace core
