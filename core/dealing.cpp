#include "core/dealing.h"

namespace core {

void register_dealing_globals() {}

}  // namespace core
