#include "core/tracking.h"

namespace core {

void register_tracking_globals() {}

void script_initializer() {}

}  // namespace core
