// Kinds that several subsystems name (the always-alive and always-kept objects), declared once here
// so the shell's routines can reach them. Their behaviour lives with their own subsystem.
#pragma once
#include "platform/engine/engine.h"

namespace shell {

// The app bar: on every screen after the logo.
class ob_bar : public plat::Instance {
    BACCARAT_KIND(ob_bar, plat::Instance)
};
// The advertising banner's object.
class ob_ads : public plat::Instance {
    BACCARAT_KIND(ob_ads, plat::Instance)
};

}  // namespace shell
