#include "core/scoreboard_panel.h"

#include <string>

#include "core/method_markers.h"
#include "platform/engine/gfx.h"
#include "platform/engine/sprite.h"

namespace core {
namespace {

constexpr double kCell = 14;
constexpr int kColumns = 50;
constexpr int kRows = 6;     // rows 1 to 6; row 0 is the strip above them
constexpr double kMargin = 8;

plat::Gfx& gx() { return plat::gfx(); }

void paint_panel() {
    const double grid_w = kCell * kColumns;
    const double grid_h = kCell * (kRows + 1);  // row 0 included
    const double w = grid_w + 2 * kMargin;
    const double h = grid_h + 2 * kMargin;
    // Origin: the top-left corner of cell (1, 1), one row below the top strip.
    plat::sprite_paint("spr_board_panel", w, h, 1, kMargin, kMargin + kCell, [=](int) {
        // Navy frame with a gold rim around an ivory road.
        gx().round_rect(0, 0, w, h, 7, 0x0A1328);
        gx().round_rect(1.5, 1.5, w - 1.5, h - 1.5, 6, 0xE8C15A, 1, true, 1.6);
        const double gx0 = kMargin, gy0 = kMargin;
        gx().rect(gx0, gy0, gx0 + grid_w, gy0 + grid_h, 0xFBF8EF);
        // Row 0 only takes the odd tail of a crowded board: a softer strip.
        gx().rect(gx0, gy0, gx0 + grid_w, gy0 + kCell, 0xEFEADB);
        for (int c = 0; c <= kColumns; ++c) {
            const double x = gx0 + kCell * c;
            const bool major = c % 6 == 0;
            gx().line(x, gy0, x, gy0 + grid_h, major ? 0.9 : 0.6, major ? 0xB9B09A : 0xD6CFBC);
        }
        for (int r = 0; r <= kRows + 1; ++r) {
            const double y = gy0 + kCell * r;
            gx().line(gx0, y, gx0 + grid_w, y, r == 1 ? 0.9 : 0.6, r == 1 ? 0xB9B09A : 0xD6CFBC);
        }
        gx().rect(gx0, gy0, gx0 + grid_w, gy0 + grid_h, 0x8C7A4E, 1, true, 0.8);
    });
}

void show(plat::Instance& i, const char* sprite_name, double depth) {
    i.sprite = plat::sprite_get(sprite_name);
    i.image_index = 0;
    i.image_speed = 0;
    i.depth = depth;
}

}  // namespace

void register_board_art() {
    // The rings and the tie slash are SVG pictures (assets/sprites/spr_board_*), drawn smooth at
    // any display size.
    paint_panel();
}

void ob_scoreboard::create() { show(*this, "spr_board_panel", kDepthPanel); }
void obj_player_icon::create() { show(*this, "spr_board_player", kDepthIcon); }
void obj_banker_icon::create() { show(*this, "spr_board_banker", kDepthIcon); }
void obj_tie_icon::create() { show(*this, "spr_board_tie", kDepthTieIcon); }

void obj_tie_icon::draw() {
    draw_self();
    const int frame = static_cast<int>(image_index);
    if (frame <= 0) return;
    // Two to six ties in a row: the count written in the cell, over the slash and inside the ring,
    // in type that reads on the smallest window, with a pale rim to stand off the slash.
    plat::TextStyle st;
    st.face = plat::Face::SansBold;
    st.size = 10.2;
    st.halign = plat::HAlign::Center;
    st.valign = plat::VAlign::Middle;
    const std::string n = std::to_string(frame + 1);
    const double cx = x, cy = y;  // the slash is centred on the cell's middle
    st.color = 0xFBF7EC;
    for (const double d : {-0.7, 0.7}) {
        gx().text(cx + d, cy, n, st);
        gx().text(cx, cy + d, n, st);
    }
    st.color = 0x0E5A2C;
    gx().text(cx, cy, n, st);
}

}  // namespace core
