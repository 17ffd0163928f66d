// The shell's screens (start-up and start menu): their instances and set-up steps, and its globals.
#pragma once

namespace shell {

// Registers the shell's globals and sounds and fills its screens (registered in order by the app).
void register_screens();

// Shows the advertising banner (kept from then on).
void show_banner();

}  // namespace shell
