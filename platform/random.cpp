#include "platform/random.h"

namespace plat {

Rng& rng() {
    static Rng r;
    return r;
}

}  // namespace plat
