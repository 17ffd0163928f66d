#include "tables/junket.h"

namespace tables {

void register_junket() {}

}  // namespace tables
