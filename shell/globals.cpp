/*
 * Passes each listed global's name and address to the variable registry.
 */
#include "shell/globals.h"

#include "platform/vars.h"

namespace shell {

// `g::chip_stacks` is in no list, so it is not registered.
void register_globals() {
    auto& v = plat::vars();
#define BACCARAT_REG(n) v.add(#n, &g::n);
    SHELL_NUMBERS(BACCARAT_REG)
    EIGHTS_STAKES(BACCARAT_REG)
    SHELL_STRINGS(BACCARAT_REG)
#undef BACCARAT_REG
}

}  // namespace shell
