#include "core/screens.h"

#include "core/core_globals.h"
#include "core/dealing.h"
#include "core/tracking.h"

namespace core {

void register_screens() {
    register_core_globals();
    register_tracking_globals();
    register_dealing_globals();
}

}  // namespace core
