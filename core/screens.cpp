#include "core/screens.h"

#include "core/dealing.h"
#include "core/tracking.h"

namespace core {

void register_screens() {
    register_tracking_globals();
    register_dealing_globals();
}

}  // namespace core
