#include "simulators/screens.h"

namespace simulators {

void register_screens() {}

}  // namespace simulators
