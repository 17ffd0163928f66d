#include "core/tracking.h"

namespace core {

void script_initializer() {}

}  // namespace core
