// The pictures of the simulation runs' list and pages, painted in code: the list's row, the trash
// buttons, NEW SIMULATION, the page arrows and BACK.
#include "simulators/viewer_art.h"

#include <algorithm>

#include "platform/engine/gfx.h"
#include "platform/engine/sprite.h"
#include "shell/look.h"
#include "simulators/viewer.h"

namespace simulators {
namespace {

using plat::Face;

// Each size is used both to paint a picture and to register it with its origin in
// paint_viewer_pictures, so a change here moves the two together.
constexpr double kCloseW = 300, kCloseH = 62;
constexpr double kTrashW = 46, kTrashH = 46;
constexpr double kArrowW = 96, kArrowH = 96;
constexpr double kPageTrashH = 56;
constexpr double kPageBackW = 140, kPageBackH = 56;

void paint_row(int frame) {
    plat::Gfx& g = plat::gfx();
    const bool down = frame == 1;
    g.gradient_rect(0, 0, 720, kRowH, down ? 0x2B3F6E : 0x1B2A4D, down ? 0x17254A : look::navy_deep);
    g.rect(0, 0, 720, 1.5, 0xFFFFFF, 0.08);
    // The gold line fills the row's last 2 units (94 to 96), so the tab, from 10 to 84, keeps 10
    // units clear both above it and down to this line.
    g.rect(0, kRowH - 2, 720, kRowH, look::gold_deep, 0.8);
    // A gold tab at the left edge, as on a ledger.
    g.rect(0, 10, 6, kRowH - 12, down ? look::gold_light : look::gold_mid);
}

// One painter serves both trash sizes; `body` is the unpressed colour, and frame 1 replaces it
// with a fixed darker red.
void paint_trash(double w, double h, int frame, uint32_t body) {
    plat::Gfx& g = plat::gfx();
    const double cx = w / 2, cy = h / 2;
    const double r = std::min(w, h) / 2 - 1;
    g.circle(cx + 1, cy + 2, r, 0x000000, 0.35);
    g.circle(cx, cy, r, frame == 1 ? 0x8E2318 : body);
    g.circle(cx, cy, r, look::gold_mid, 1, 1.6);
    // The can was measured for a disc of radius 22: the 46-unit button gives s = 1, the 56-unit
    // one has radius 27 and s of about 1.23.
    const double s = r / 22;
    g.rect(cx - 10 * s, cy - 11 * s, cx + 10 * s, cy - 8 * s, 0xFFFFFF);
    g.rect(cx - 4 * s, cy - 14 * s, cx + 4 * s, cy - 11 * s, 0xFFFFFF);
    g.round_rect(cx - 8 * s, cy - 7 * s, cx + 8 * s, cy + 13 * s, 2 * s, 0xFFFFFF);
    // The three slots are painted over the white can in the disc's own colour, so they must follow
    // the same pressed choice as the disc. Their spacing scales with s, but their width stays 2
    // units.
    for (int k = -1; k <= 1; ++k)
        g.rect(cx + k * 4.5 * s - 1, cy - 4 * s, cx + k * 4.5 * s + 1, cy + 10 * s, frame == 1 ? 0x8E2318 : body);
}

// A pill button's shadow, gold rim and gradient face; pressed (frame 1) the face moves 2 units down
// and right in its pressed colours. Returns that shift.
double paint_pill(double w, double h, int frame, double shadow, uint32_t top, uint32_t bottom, uint32_t pressed_top,
                  uint32_t pressed_bottom) {
    plat::Gfx& g = plat::gfx();
    const bool down = frame == 1;
    const double off = down ? 2 : 0;
    // The shadow ignores `off`, so a pressed face sinks towards it. For a height of 62 the rim
    // spans 0 to 57 at rest and 2 to 59 pressed, still inside the picture.
    g.round_rect(3, 5, w, h, h / 2, 0x000000, shadow);
    g.round_rect(off, off, w - 3 + off, h - 5 + off, (h - 5) / 2, look::gold_mid);
    g.gradient_rect(4 + off, 4 + off, w - 7 + off, h - 9 + off, down ? pressed_top : top, down ? pressed_bottom : bottom);
    return off;
}

void paint_close(int frame) {
    // The pressed colours are the resting ones swapped, which turns the gradient upside down.
    const double off = paint_pill(kCloseW, kCloseH, frame, 0.4, 0xD8483A, 0x8E2318, 0x8E2318, 0xD8483A);
    // The label adds the returned shift, or it would stand still while the face moves.
    plat::gfx().text(kCloseW / 2 + off, kCloseH / 2 - 2 + off, "NEW SIMULATION",
                     look::text(Face::SansBold, 15, 0xFFFFFF));
}

// Frame 2 is the greyed look that viewer_button::step picks at the first or last page; it
// overrides every colour but the shadow's.
void paint_arrow(int frame, bool right) {
    plat::Gfx& g = plat::gfx();
    // A radius of 45 leaves room for the shadow, which is 3 units lower and ends exactly at 96.
    const double cx = kArrowW / 2, cy = kArrowH / 2, r = kArrowW / 2 - 3;
    const bool grey = frame == 2;
    g.circle(cx + 2, cy + 3, r, 0x000000, 0.35);
    g.circle(cx, cy, r, grey ? 0x4A4F5C : (frame == 1 ? look::gold_light : look::gold_mid));
    g.circle(cx, cy, r - 6, grey ? 0x3A3F4A : look::navy);
    const uint32_t c = grey ? 0x7A7F8A : look::ivory;
    // The sign mirrors the triangle about the centre: its tip is at x = 66 for right and 30 for
    // left.
    const double d = right ? 1 : -1;
    g.triangle(cx + d * 18, cy, cx - d * 12, cy - 22, cx - d * 12, cy + 22, c);
}

void paint_page_back(int frame) {
    plat::Gfx& g = plat::gfx();
    const double off = paint_pill(kPageBackW, kPageBackH, frame, 0.35, 0x2B4A9A, 0x13204A, 0x0A1328, 0x2B4A9A);
    // This is the middle of the pill's rim, not of the picture: 25.5 of 56 at rest, as the lowest
    // 5 units are left to the shadow.
    const double cy = (kPageBackH - 5) / 2 + off;
    g.triangle(24 + off, cy, 38 + off, cy - 11, 38 + off, cy + 11, look::gold_light);
    g.text(kPageBackW / 2 + 12 + off, cy, "BACK", look::text(Face::SansBold, 15, 0xFFFFFF));
}

}  // namespace

// The names must match those the buttons look up in create(). Only the arrows have a third frame,
// since the other page buttons keep the base should_grey() and are never greyed.
void paint_viewer_pictures() {
    plat::sprite_paint("spr_viewer_row", 720, kRowH, 2, 0, 0, paint_row);
    plat::sprite_paint("spr_viewer_trash", kTrashW, kTrashH, 2, kTrashW / 2, kTrashH / 2,
                       [](int f) { paint_trash(kTrashW, kTrashH, f, 0x5A1A14); });
    // The origin is the middle of the top edge, so the button hangs down from its position.
    plat::sprite_paint("spr_viewer_close", kCloseW, kCloseH, 2, kCloseW / 2, 0, paint_close);
    plat::sprite_paint("spr_viewer_prev", kArrowW, kArrowH, 3, kArrowW / 2, kArrowH / 2,
                       [](int f) { paint_arrow(f, false); });
    plat::sprite_paint("spr_viewer_next", kArrowW, kArrowH, 3, kArrowW / 2, kArrowH / 2,
                       [](int f) { paint_arrow(f, true); });
    plat::sprite_paint("spr_viewer_page_trash", kPageTrashH, kPageTrashH, 2, kPageTrashH / 2, kPageTrashH / 2,
                       [](int f) { paint_trash(kPageTrashH, kPageTrashH, f, look::banker_red); });
    plat::sprite_paint("spr_viewer_back", kPageBackW, kPageBackH, 2, kPageBackW / 2, kPageBackH / 2, paint_page_back);
}

}  // namespace simulators
