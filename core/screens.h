// The screens of this subsystem: their instances and set-up steps, and its globals.
#pragma once

namespace core {

// Registers this subsystem's globals and fills its screens (registered in order by the app).
void register_screens();

// What every dealing screen makes after its app bar: the shoe preparation, the dealing sequencer
// and the closer of the natural side bets, all outside the region the preparation clears when it
// ends.
void place_dealing();
// A dealing screen's set-up step: the banner, and the scoreboard panel where none stands yet.
void setup_dealing();

}  // namespace core
