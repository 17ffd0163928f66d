/*
 * Shares one generator and its flag as function-local statics.
 */
#include "platform/random.h"

namespace plat {

Rng& rng() {
    // Runs on the constructor's fixed seed until seed_with().
    static Rng r;
    return r;
}

bool& rng_seed_fixed() {
    static bool fixed = false;
    return fixed;
}

}  // namespace plat
