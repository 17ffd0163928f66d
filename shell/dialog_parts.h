// What the dialogs' files share: their depth, the view and banner they fit to, and the time of a
// frame. Callers use shell/dialogs.h.
#pragma once
#include "platform/engine/engine.h"
#include "platform/engine/gfx.h"

namespace shell::dialog_parts {

inline constexpr double kPi = 3.14159265358979323846;
// Dialogs lie over every page of the room layer; only the fades lie over them.
inline constexpr double kDialogDepth = -500000;

inline const plat::View& view0() { return plat::engine().views[0]; }

// Ticks of 1/60 s of real time in the frame just run.
inline double frame_ticks() { return plat::engine().delta_seconds() * 60.0; }

// The advertising banner's height in GUI pixels (0 while no banner is shown).
inline double banner_gui_h() { return plat::gfx().banner_shown ? plat::gfx().banner_h() : 0; }

// The junket's panel (view 2), hidden while a dialog covers the table.
inline void hide_junket_panel() { plat::engine().views[2].visible = false; }
inline void show_junket_panel() { plat::engine().views[2].visible = true; }

}  // namespace shell::dialog_parts
