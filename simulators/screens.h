// The screens of this subsystem: their instances and set-up steps, and its globals.
#pragma once

namespace simulators {

// Registers this subsystem's globals and fills its screens (registered in order by the app).
void register_screens();

// Name ahead what a shoe shows from its preparation on (Gfx::foresee_picture), so that it is made in
// the frames before it is first drawn: the shoe simulator's at its screen's set-up, the ultra run's
// at each shoe's start. The ultra run's preparation alone is named while its picker stands (a pick
// leaves the first shoe five frames of a fade; its table and cards then have the preparation's).
void foresee_shoe_sim();
void foresee_ultra_preparation();
void foresee_ultra_shoe();

}  // namespace simulators
