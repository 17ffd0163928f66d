#include "tables/screens.h"

namespace tables {

void register_screens() {}

}  // namespace tables
