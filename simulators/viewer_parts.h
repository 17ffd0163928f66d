// What the runs list's and the run page's files share: the backdrop, the view they fill, and
// whether a dialog or a finger is over them. Callers use simulators/viewer.h.
#pragma once
#include <cstdint>

#include "platform/engine/engine.h"
#include "platform/engine/gfx.h"
#include "shell/dialogs.h"

namespace simulators::viewer_parts {

using plat::Face;
using plat::HAlign;
using plat::VAlign;

inline plat::Gfx& gx() { return plat::gfx(); }

inline constexpr uint32_t kBackdrop = 0x171717;  // (23, 23, 23)

inline const plat::View& view() { return plat::engine().views[0]; }

inline bool dialog_open() { return plat::instance_exists<shell::ob_modal>(); }

// A finger held on the instance.
inline bool held_over(const plat::Instance& i) {
    const plat::Engine& e = plat::engine();
    return e.touch_held() && i.contains_point(e.mouse_x(), e.mouse_y());
}

}  // namespace simulators::viewer_parts
