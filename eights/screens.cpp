#include "eights/screens.h"

#include "platform/engine/engine.h"
#include "shell/app_bar.h"

namespace eights {

void register_screens() { plat::engine().set_screen_content("TambelGame", shell::place_app_bar); }

}  // namespace eights
