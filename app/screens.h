// The app's screens in their order, and the start-up of the whole game.
#pragma once

namespace app {

// Registers the globals, sounds and screens; the host then starts "FirstScreen".
void game_init();

}  // namespace app
