// What the dialogs' files share: their depth, the view and banner they fit to, and the time of a
// frame. Callers use shell/dialogs.h.
#pragma once
#include "platform/engine/engine.h"
#include "platform/engine/gfx.h"
#include "platform/engine/sprite.h"

namespace shell::dialog_parts {

inline constexpr double kPi = 3.14159265358979323846;
// Dialogs lie over every page of the room layer; only the fades lie over them.
inline constexpr double kDialogDepth = -500000;

inline const plat::View& view0() { return plat::engine().views[0]; }

// Ticks of 1/60 s of real time in the frame just run.
inline double frame_ticks() { return plat::engine().delta_seconds() * 60.0; }

// The advertising banner's height in GUI pixels (0 while no banner is shown).
inline double banner_gui_h() { return plat::gfx().banner_shown ? plat::gfx().banner_h() : 0; }

// A plate of w x h units (and `extra` beyond, a shadow's reach) painted once as a picture, again
// only at a new size: a plate that fades is that picture copied with its opacity, not its shapes
// rasterised again at each step of the fade (nor again at full opacity in the frame it comes to rest).
class PlatePicture {
public:
    using Painter = void (*)(double w, double h);
    PlatePicture(const char* name, double extra_w, double extra_h, Painter paint)
        : name_(name), extra_w_(extra_w), extra_h_(extra_h), paint_(paint) {}
    const plat::Sprite& get(double w, double h) {
        const double k = plat::gfx().raster_scale();
        if (!picture_ || w != w_ || h != h_ || k != k_) {
            w_ = w, h_ = h, k_ = k;
            const Painter paint = paint_;
            picture_ = plat::sprite_paint(name_, w + extra_w_, h + extra_h_, 1, 0, 0, [paint, w, h](int) { paint(w, h); });
        }
        return *picture_;
    }

private:
    const char* name_;
    double extra_w_, extra_h_;
    Painter paint_;
    const plat::Sprite* picture_ = nullptr;
    double w_ = 0, h_ = 0, k_ = 0;
};

}  // namespace shell::dialog_parts
