#include "eights/screens.h"

namespace eights {

void register_screens() {}

}  // namespace eights
