// The eights table's pictures, painted in code: the mat with its seven spots, the chips of the four
// kinds (selectors and spot markers), the buttons, the prompts, the badges and the commission board.
#include <cmath>
#include <string>

#include "eights/eights.h"
#include "platform/engine/gfx.h"
#include "platform/engine/sprite.h"
#include "shell/chip_art.h"
#include "shell/look.h"

namespace eights {
namespace {

plat::Gfx& gx() { return plat::gfx(); }

plat::TextStyle st(plat::Face f, double size, uint32_t color, plat::HAlign h = plat::HAlign::Center) {
    return look::text(f, size, color, h);
}

// Chip colours by kind: 888 ivory-red, 8,888 blue, 88,888 green, 888,888 black-gold.
struct ChipLook {
    uint32_t body, edge, inlay;
    const char* label;
};
constexpr ChipLook kChip[core::eights::kKinds] = {{0xB8342A, 0xF6EFD9, 0xF6EFD9, "888"},
                                                  {0x2E6FD8, 0xF6EFD9, 0xDCE8FA, "8,888"},
                                                  {0x1E8A52, 0xF5D77A, 0xE6F4EA, "88,888"},
                                                  {0x15151A, 0xE8C15A, 0xE8C15A, "888,888"}};

void paint_chip(double cx, double cy, double r, int kind, bool dim) {
    const ChipLook& c = kChip[kind];
    gx().circle(cx + 1, cy + 2, r, 0x000000, 0.4);
    gx().circle(cx, cy, r, dim ? 0x4A4F58 : c.body);
    // Edge spots around the rim, kept to its outer eighth so the inner face is as wide as it can be:
    // the values keep a margin inside it at the legible minimum.
    for (int i = 0; i < 8; ++i) {
        const double a = i * 3.14159265 / 4;
        gx().circle(cx + std::cos(a) * r * 0.935, cy + std::sin(a) * r * 0.935, r * 0.055, dim ? 0x8A8F98 : c.edge);
    }
    gx().circle(cx, cy, r * 0.87, dim ? 0x5A5F68 : c.body);
    gx().circle(cx, cy, r * 0.87, dim ? 0x8A8F98 : c.inlay, 1, 1.4);
    gx().circle(cx, cy, r, look::gold_mid, dim ? 0.4 : 0.9, 1.2);
    const double size = kind == 3 ? r * 0.36 : kind == 2 ? r * 0.39 : r * 0.45;
    // Fitted to the inner face's width at the letters' top and bottom, with room to spare inside its
    // rim: "8,888" reaching the rim's spots reads as another number.
    gx().text(cx, cy, c.label, look::fitted(c.label, st(plat::Face::SansBold, size, dim ? 0xB0B4BC : 0xFFFFFF), r * 1.6));
}

void paint_button(double w, double h, const char* label, uint32_t top, uint32_t bottom, bool pressed, bool dim,
                  double font = 17) {
    const double off = pressed ? 2 : 0;
    gx().round_rect(2, 4, w, h, h / 2, 0x000000, 0.35);
    gx().round_rect(off, off, w - 2 + off, h - 4 + off, (h - 4) / 2, dim ? 0x5A5F68 : look::gold_mid);
    gx().gradient_rect(3 + off, 3 + off, w - 5 + off, h - 7 + off, dim ? 0x3A4452 : top, dim ? 0x262C36 : bottom, 1,
                       (h - 10) / 2);
    gx().round_rect(3 + off, 3 + off, w - 5 + off, h - 7 + off, (h - 10) / 2, look::gold_mid, dim ? 0.3 : 0.6, true, 1);
    // The label is fitted inside the plate's rim.
    gx().text(w / 2 - 1 + off, h / 2 - 2 + off, label,
              look::fitted(label, st(plat::Face::SansBold, font, dim ? 0xA0A8B8 : 0xFFFFFF), w - 18));
}

}  // namespace

const spot_zone& zone_of(bet_spot s) {
    static constexpr spot_zone kZones[core::kSpotCount] = {
        {277, 440, 481, 497, "PLAYER 9", "pays 7 to 1"}, {482, 440, 679, 497, "BANKER 9", "pays 7 to 1"},
        {277, 498, 481, 552, "PLAYER 8", "pays 7 to 1"}, {482, 498, 679, 552, "BANKER 8", "pays 7 to 1"},
        {277, 553, 679, 609, "TIE", "pays 8 to 1"},      {277, 610, 679, 664, "PLAYER", "pays 1 to 1"},
        {277, 665, 679, 715, "BANKER", "pays 1 to 1, 5% to the house tally"}};
    return kZones[static_cast<size_t>(s)];
}
double marker_width(int kind) {
    // The value in the chip's type fits its inner face (about 0.72 of the width).
    static constexpr double kW[core::eights::kKinds] = {shell::kSlantW, 64, 78, 91};
    return kW[kind];
}

plat::TextStyle zone_label_style(uint32_t color, bool narrow) {
    return st(plat::Face::SansBold, narrow ? 11 : 13, color, plat::HAlign::Right);
}
bool zone_is_narrow(const spot_zone& z) { return z.r - z.l < 300; }
// On a side-bet spot the odds end above the outcome badge's place at the right of the lower row.
double zone_label_y(const spot_zone& z) { return zone_is_narrow(z) ? z.t + 12 : z.t + 16; }
double zone_pays_y(const spot_zone& z) { return zone_is_narrow(z) ? z.t + 23 : z.b - 12; }
plat::TextStyle zone_pays_style() { return st(plat::Face::Sans, 10, 0xE6DDBF, plat::HAlign::Right); }

namespace {

// The mat picture stands at (20, y0 + 408); the spots' zones are given in room units.
constexpr double kMatX = 20, kMatY = 408, kMatW = 680, kMatH = 316;

void zone(double l, double t, double r, double b, uint32_t fill, uint32_t rim, const char* label, const char* pays,
          uint32_t label_color) {
    const double x1 = l - kMatX, y1 = t - kMatY, x2 = r - kMatX, y2 = b - kMatY;
    gx().round_rect(x1 + 2, y1 + 2, x2 - 2, y2 - 2, 8, fill);
    gx().round_rect(x1 + 2, y1 + 2, x2 - 2, y2 - 2, 8, rim, 0.9, true, 1.5);
    const spot_zone z{l, t, r, b, label, pays};
    gx().text(x2 - 12, zone_label_y(z) - kMatY, label, zone_label_style(label_color, zone_is_narrow(z)));
    gx().text(x2 - 12, zone_pays_y(z) - kMatY, pays, zone_pays_style());
}

void paint_mat(int) {
    // The felt panel behind the spots.
    gx().round_rect(250 - kMatX, 2, kMatW, kMatH, 16, 0x000000, 0.35);
    gx().round_rect(248 - kMatX, 0, kMatW - 2, kMatH - 4, 16, look::felt);
    gx().gradient_rect(256 - kMatX, 8, kMatW - 10, kMatH - 12, 0x13714A, 0x0B4A30);
    gx().round_rect(248 - kMatX, 0, kMatW - 2, kMatH - 4, 16, look::gold_mid, 1, true, 2.5);
    const uint32_t fills[core::kSpotCount] = {0x173E8A, 0x8A231A, 0x173E8A, 0x8A231A, 0x0F5E3C, 0x1C4FA8, 0xA02C20};
    const uint32_t rims[core::kSpotCount] = {0x7FA8F0, 0xF0A090, 0x7FA8F0, 0xF0A090, look::gold_light, 0x9CC0FF, 0xFFB0A0};
    for (int s = 0; s < core::kSpotCount; ++s) {
        const spot_zone& z = zone_of(static_cast<bet_spot>(s));
        zone(z.l, z.t, z.r, z.b, fills[s], rims[s], z.label, z.pays, s == 4 ? look::gold_light : 0xFFFFFF);
    }
    // The eights emblem on the left of the felt, under the clear-bets button.
    const double ex = 135 - kMatX, ey = 600 - kMatY;
    gx().circle(ex, ey, 58, look::navy_deep);
    gx().circle(ex, ey, 58, look::gold_mid, 1, 3);
    gx().circle(ex, ey, 50, look::gold_deep, 0.8, 1);
    gx().text(ex, ey - 6, "8", st(plat::Face::SerifBold, 62, look::gold_light));
    gx().text(ex, ey + 36, "EIGHTS", st(plat::Face::SansBold, 11, look::gold_light));
}

void paint_place_bets(int) {
    gx().round_rect(2, 3, 250, 40, 18, 0x000000, 0.35);
    gx().round_rect(0, 0, 248, 38, 18, look::navy);
    gx().round_rect(0, 0, 248, 38, 18, look::gold_mid, 1, true, 2);
    gx().text(124, 19, "PLACE YOUR BETS", st(plat::Face::SansBold, 17, look::gold_light));
}

void paint_comm(int) {
    const double w = kCommW - 4, h = kCommH - 4;
    gx().round_rect(2, 4, w + 2, h + 2, 10, 0x000000, 0.35);
    gx().round_rect(0, 0, w, h, 10, look::navy);
    gx().round_rect(0, 0, w, h, 10, look::gold_mid, 1, true, 2);
    // The title is fitted inside the rim.
    gx().text(w / 2, 15, "HOUSE TALLY", look::fitted("HOUSE TALLY", st(plat::Face::SansBold, 10.5, look::gold_light), w - 14));
    gx().line(12, 26, w - 12, 26, 1, look::gold_deep);
}

void paint_badge(int f) {
    const uint32_t fill = f == 0 ? look::tie_green : f == 1 ? 0x7A1F16 : 0xB07A12;
    const char* label = f == 0 ? "WIN" : f == 1 ? "LOSE" : "PUSH";
    gx().round_rect(1, 2, 62, 24, 11, 0x000000, 0.4);
    gx().round_rect(0, 0, 60, 22, 11, fill);
    gx().round_rect(0, 0, 60, 22, 11, look::gold_light, 1, true, 1.5);
    gx().text(30, 11, label, st(plat::Face::SansBold, 11, 0xFFFFFF));
}

void paint_prompt(double w, double h, const char* title) {
    gx().round_rect(3, 5, w, h, 14, 0x000000, 0.45);
    gx().round_rect(0, 0, w - 3, h - 5, 14, look::navy_deep);
    gx().round_rect(0, 0, w - 3, h - 5, 14, look::gold_mid, 1, true, 2);
    gx().text((w - 3) / 2, 14, title, st(plat::Face::SansBold, 12, look::gold_light));
}

void paint_arrow(bool up, int f) {
    const bool dim = f == 2, pressed = f == 1;
    const double off = pressed ? 2 : 0;
    gx().circle(36, 38, 32, 0x000000, 0.45);
    gx().circle(34 + off, 34 + off, 32, dim ? 0x30343C : look::navy);
    gx().circle(34 + off, 34 + off, 32, dim ? 0x5A5F68 : look::gold_mid, 1, 2.5);
    const uint32_t c = dim ? 0x5A5F68 : pressed ? look::gold_light : look::gold;
    if (up) gx().triangle(34 + off, 14 + off, 14 + off, 46 + off, 54 + off, 46 + off, c);
    else gx().triangle(34 + off, 54 + off, 14 + off, 22 + off, 54 + off, 22 + off, c);
}

}  // namespace

void register_eights_art() {
    using plat::sprite_paint;
    sprite_paint("spr_eights_mat", kMatW, kMatH, 1, 0, 0, paint_mat);
    sprite_paint("spr_eights_place_bets", 252, 42, 1, 0, 0, paint_place_bets);
    sprite_paint("spr_eights_comm", kCommW, kCommH, 1, 0, 0, paint_comm);
    sprite_paint("spr_eights_badge", 64, 26, 3, 30, 11, paint_badge);
    static const char* sel[core::eights::kKinds] = {"spr_eights_sel_888", "spr_eights_sel_8888", "spr_eights_sel_88888",
                                                    "spr_eights_sel_888888"};
    static const char* mark[core::eights::kKinds] = {"spr_eights_marker_888", "spr_eights_marker_8888",
                                                     "spr_eights_marker_88888", "spr_eights_marker_888888"};
    for (int k = 0; k < core::eights::kKinds; ++k) {
        // Selector frames: 0 available, 1 none held, 2 selected (a gold halo). The chip is wide
        // enough for "888,888" at the legible minimum inside its inner face.
        constexpr double o = kSelectorR + 3, size = 2 * o + 2;
        sprite_paint(sel[k], size, size, 3, o, o, [k](int f) {
            if (f == 2) {
                gx().circle(o, o, kSelectorR + 3, look::gold_light, 0.55);
                gx().circle(o, o, kSelectorR + 3, 0xFFFFFF, 1, 1.5);
            }
            paint_chip(o, o, f == 2 ? kSelectorR + 1 : kSelectorR, k, f == 1);
        });
        // The marker on a spot: the chip lying on the felt, as wide as its value needs.
        const ChipLook& c = kChip[k];
        shell::paint_slanted_chip_picture(mark[k], {c.body, c.edge, 0xFFFFFF}, c.label, marker_width(k));
    }
    sprite_paint("spr_eights_deal", 140, 62, 4, 0, 0, [](int f) {
        paint_button(140, 62, "DEAL", 0x2FA35F, 0x0F4A29, f == 1 || f == 2, false, 20);
    });
    sprite_paint("spr_eights_clear", 140, 62, 4, 0, 0, [](int f) {
        if (f == 3) gx().round_rect(-2, -2, 142, 62, 30, look::gold_light, 0.55);
        paint_button(140, 62, "CLEAR", f == 3 ? 0xE05A48 : 0xC0392B, 0x6E1A12, f == 1, f == 2, 20);
    });
    sprite_paint("spr_eights_clear_bets", 118, 40, 3, 59, 20, [](int f) {
        paint_button(118, 40, "CLEAR BETS", 0x2B4A9A, 0x13204A, f == 1, f == 2, 11);
    });
    sprite_paint("spr_eights_exchange", 104, 46, 2, 52, 23, [](int f) {
        paint_button(104, 46, "EXCHANGE", 0xB08A2E, 0x6A4E12, f == 1, false, 13);
    });
    sprite_paint("spr_eights_prompt_units", 206, 84, 1, 103, 70, [](int) { paint_prompt(206, 84, "HOW MANY CHIPS?"); });
    sprite_paint("spr_eights_prompt_switch", 236, 84, 2, 40, 70, [](int f) {
        paint_prompt(236, 84, f == 0 ? "RAISE TO 8 CHIPS?" : "LOWER TO 1 CHIP?");
    });
    sprite_paint("spr_eights_1unit", 82, 34, 1, 41, 17, [](int) {
        paint_button(82, 34, "1 UNIT", 0x2B4A9A, 0x13204A, false, false, 13);
    });
    sprite_paint("spr_eights_8units", 82, 34, 1, 41, 17, [](int) {
        paint_button(82, 34, "8 UNITS", 0xB08A2E, 0x6A4E12, false, false, 13);
    });
    sprite_paint("spr_eights_yes", 72, 32, 1, 36, 16, [](int) {
        paint_button(72, 32, "YES", 0x2FA35F, 0x0F4A29, false, false, 13);
    });
    sprite_paint("spr_eights_no", 72, 32, 1, 36, 16, [](int) {
        paint_button(72, 32, "NO", 0xC0392B, 0x6E1A12, false, false, 13);
    });
    sprite_paint("spr_eights_arrow_up", 72, 72, 3, 36, 36, [](int f) { paint_arrow(true, f); });
    sprite_paint("spr_eights_arrow_down", 72, 72, 3, 36, 36, [](int f) { paint_arrow(false, f); });
    sprite_paint("spr_eights_change_now", 150, 54, 2, 130, 27, [](int f) {
        paint_button(150, 54, "CHANGE NOW", 0x2FA35F, 0x0F4A29, f == 1, false, 12.5);
    });
    sprite_paint("spr_eights_cancel", 150, 54, 2, 20, 27, [](int f) {
        paint_button(150, 54, "CANCEL", 0xC0392B, 0x6E1A12, f == 1, false, 15);
    });
}

}  // namespace eights
