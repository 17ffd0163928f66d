/*
 * Registers every number in CORE_NUMBERS by address, under its own name.
 */
#include "core/core_globals.h"

#include "platform/vars.h"

namespace core {

void register_core_globals() {
#define BACCARAT_REG(n) plat::vars().add(#n, &g::n);
    CORE_NUMBERS(BACCARAT_REG)
#undef BACCARAT_REG
}

}  // namespace core
