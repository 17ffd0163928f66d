// Kinds that several subsystems name (the always-alive and always-kept objects), declared once here
// so the shell's routines can reach them. Their behaviour lives with their own subsystem; the app bar
// has a header of its own, shell/app_bar.h.
#pragma once
#include "platform/engine/engine.h"

namespace shell {

// The advertising banner's object.
class ob_ads : public plat::Instance {
    BACCARAT_KIND(ob_ads, plat::Instance)
};

}  // namespace shell
