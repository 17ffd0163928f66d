#include "tables/casino.h"

namespace tables {

void register_casino() {}

}  // namespace tables
