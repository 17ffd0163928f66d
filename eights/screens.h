// The screens of this subsystem: their instances and set-up steps, and its globals.
#pragma once

namespace eights {

// Registers this subsystem's globals and fills its screens (registered in order by the app).
void register_screens();

}  // namespace eights
