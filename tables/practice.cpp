#include "tables/practice.h"

namespace tables {

void register_practice() {}

}  // namespace tables
