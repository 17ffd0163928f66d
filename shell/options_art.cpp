// The option pages' pictures, painted in code once and kept: the check box, the CLOSE button, the
// legal notice's panels, the about page's title pictures and the exchange page's chips.
#include "shell/options_art.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/gfx.h"
#include "platform/engine/sprite.h"
#include "shell/look.h"

namespace shell {
namespace {

constexpr double kTickSize = 64;
constexpr double kCloseW = 300, kCloseH = 84;
constexpr double kNoticeW = 680;
// The exchange page shows the chips 84 units across (room for "888,888" in legible type on the
// inner face); they are painted at that size.
constexpr double kChipD = 84;

// The legal notice in four panels; each keeps 70 units clear at top and bottom, where the panels
// overlap on the page.
const char* const kNoticeTitles[4] = {"COPYRIGHT", "TRADEMARKS", "PATENTS PENDING", "PLAY MONEY ONLY"};
const char* const kNoticeTexts[4] = {
    "Copyright (c) Morvane Games. All rights reserved.\n\nThis app, its program code, artwork, card "
    "designs, sounds, texts and screen layouts are protected by copyright. No part of it may be copied, "
    "modified, published, translated or distributed, in whole or in part, without the prior written "
    "permission of Morvane Games.",
    "Velto Rask, Morvane Baccarat, Pella Ruon Simulator, the four bonfire emblems and the gold chip "
    "device are trademarks of Morvane Games.\n\nAll other names and marks that may appear in this app "
    "belong to their owners and are used only to describe the game.",
    "The method of reading a baccarat shoe shown in this app, which follows the runs of decisions "
    "through four metasequences and their bonfires, and the way the app tracks, calls and judges them, "
    "are the subject of patent applications pending in several countries.",
    "Every amount in this app is play money. Nothing can be bought, won or paid out, and no result in "
    "the app promises any result at a real table.\n\nThe app is meant for entertainment and for "
    "training in the method only.",
};

// The about page's title pictures are drawn at 1.5 times their size; they are painted at that size
// so that they stay sharp.
constexpr double kArt = 1.5;

void paint_flame(double cx, double cy, double k) {
    plat::Gfx& gx = plat::gfx();
    gx.circle(cx, cy + 8 * k, 14 * k, 0xC0392B);
    gx.triangle(cx - 14 * k, cy + 6 * k, cx + 14 * k, cy + 6 * k, cx, cy - 30 * k, 0xC0392B);
    gx.circle(cx, cy + 10 * k, 10 * k, 0xE67E22);
    gx.triangle(cx - 10 * k, cy + 8 * k, cx + 10 * k, cy + 8 * k, cx + 2 * k, cy - 18 * k, 0xE67E22);
    gx.circle(cx, cy + 13 * k, 5.5 * k, 0xF9D56E);
    gx.rect(cx - 20 * k, cy + 22 * k, cx + 20 * k, cy + 27 * k, 0x6B4A2B);
}

// The four metasequences as bead columns, the runs that make each one bright: Ox, one single run;
// Sheep, single runs in a row; Goat, one long run; Bird, long runs in a row.
void paint_beads(double x, double y, int which, double k) {
    plat::Gfx& gx = plat::gfx();
    const std::vector<int> cols = which == 1 ? std::vector<int>{3, 1, 3}
                                  : which == 2 ? std::vector<int>{3, 1, 1, 1, 3}
                                  : which == 3 ? std::vector<int>{1, 4, 1}
                                               : std::vector<int>{1, 3, 4, 2, 1};
    const double step = 22 * k;
    const double left = x - step * (static_cast<double>(cols.size()) - 1) / 2;
    for (size_t c = 0; c < cols.size(); ++c) {
        const uint32_t col = c % 2 ? look::player_blue : look::banker_red;
        const bool part = which <= 2 ? cols[c] == 1 : (cols[c] > 1 && c > 0 && c + 1 < cols.size());
        for (int r = 0; r < cols[c]; ++r) {
            const double bx = left + static_cast<double>(c) * step, by = y + r * step;
            gx.circle(bx, by, 9 * k, col, part ? 1 : 0.35);
            gx.circle(bx, by, 9 * k, 0xFFFFFF, part ? 0.9 : 0.25, 1.5 * k);
        }
    }
}

}  // namespace

const plat::Sprite* tick_sprite() {
    static const plat::Sprite* s = plat::sprite_paint("spr_option_tick", kTickSize, kTickSize, 2, 0, 0, [](int f) {
        plat::Gfx& gx = plat::gfx();
        const bool on = f == 1;
        gx.round_rect(4, 6, 62, 64, 12, 0x000000, 0.4);
        gx.round_rect(2, 2, 60, 60, 12, on ? 0x145C3A : 0x101A2E);
        gx.round_rect(2, 2, 60, 60, 12, on ? look::gold_light : look::gold_deep, 1, true, 3);
        if (on) {
            gx.line(15, 32, 27, 45, 7, look::gold_light);
            gx.line(26, 45, 48, 17, 7, look::gold_light);
            gx.circle(27, 45, 3.5, look::gold_light);
        }
    });
    return s;
}

const plat::Sprite* close_sprite() {
    static const plat::Sprite* s =
        plat::sprite_paint("spr_options_close", kCloseW, kCloseH, 2, kCloseW / 2, kCloseH / 2, [](int f) {
            plat::Gfx& gx = plat::gfx();
            const bool hover = f == 1;
            gx.round_rect(6, 10, kCloseW - 2, kCloseH - 2, 36, 0x000000, 0.4);
            gx.gradient_rect(4, 4, kCloseW - 4, kCloseH - 6, hover ? 0xF5D77A : 0xE8C15A, hover ? 0xB8932E : 0x9C7A22, 1, 36);
            gx.round_rect(4, 4, kCloseW - 4, kCloseH - 6, 36, hover ? 0xFFF1C2 : look::gold_light, 1, true, 3);
            gx.text(kCloseW / 2, kCloseH / 2 - 1, "CLOSE",
                    look::text(plat::Face::SansBold, 22, look::navy_deep));
        });
    return s;
}

const plat::Sprite* notice_sprite() {
    static const plat::Sprite* s =
        plat::sprite_paint("spr_legal_notice", kNoticeW, kNoticeH, 4, kNoticeW / 2, 0, [](int f) {
            plat::Gfx& gx = plat::gfx();
            const size_t k = static_cast<size_t>(std::clamp(f, 0, 3));
            gx.circle(kNoticeW / 2, 120, 34, look::gold_mid);
            gx.circle(kNoticeW / 2, 120, 29, look::navy_deep);
            gx.text(kNoticeW / 2, 121, std::to_string(k + 1), look::text(plat::Face::SerifBold, 24, look::gold_light));
            gx.text(kNoticeW / 2, 190, kNoticeTitles[k], look::text(plat::Face::SerifBold, 24, look::gold_light));
            gx.line(kNoticeW / 2 - 120, 225, kNoticeW / 2 + 120, 225, 2, look::gold_mid, 0.8);
            gx.text_ext(40, 265, kNoticeTexts[k], 40, kNoticeW - 80,
                        look::text(plat::Face::Serif, 19, look::ivory, plat::HAlign::Left, plat::VAlign::Top));
        });
    return s;
}

// A gold ornament line with a diamond in its middle (the about page's first title picture, painted
// at the 1.5 times its size that the page shows it at).
const plat::Sprite* ornament_sprite() {
    static const plat::Sprite* s = plat::sprite_paint("spr_about_ornament", 600, 24, 1, 300, 0, [](int) {
        plat::Gfx& gx = plat::gfx();
        gx.line(15, 12, 270, 12, 3, look::gold_mid);
        gx.line(330, 12, 585, 12, 3, look::gold_mid);
        gx.triangle(276, 12, 300, 0, 324, 12, look::gold_light);
        gx.triangle(276, 12, 300, 24, 324, 12, look::gold_deep);
        gx.circle(9, 12, 6, look::gold_light);
        gx.circle(591, 12, 6, look::gold_light);
    });
    return s;
}

// The about page's second title picture: the four bonfires with the shape of each metasequence.
const plat::Sprite* about_art_sprite() {
    constexpr double k = kArt, w = 440 * k, h = 760 * k;
    static const plat::Sprite* s = plat::sprite_paint("spr_about_art", w, h, 1, w / 2, 0, [](int) {
        plat::Gfx& gx = plat::gfx();
        gx.round_rect(4 * k, 8 * k, w, h, 26 * k, 0x000000, 0.45);
        gx.round_rect(0, 0, w - 4 * k, h - 8 * k, 26 * k, 0x0E5A3A);
        gx.round_rect(0, 0, w - 4 * k, h - 8 * k, 26 * k, look::gold_mid, 1, true, 4 * k);
        gx.round_rect(10 * k, 10 * k, w - 14 * k, h - 18 * k, 20 * k, look::gold_deep, 0.7, true, 1.5 * k);
        gx.text(218 * k, 52 * k, "THE FOUR BONFIRES", look::text(plat::Face::SerifBold, 20 * k, look::gold_light));
        gx.line(110 * k, 78 * k, 326 * k, 78 * k, 1.5 * k, look::gold_mid, 0.8);
        const char* const names[4] = {"OX", "SHEEP", "GOAT", "BIRD"};
        const char* const shapes[4] = {"one single run", "single runs in a row", "one long run",
                                       "long runs in a row"};
        for (int i = 0; i < 4; ++i) {
            const double cx = (i % 2 ? 326 : 110) * k, top = (i < 2 ? 110 : 420) * k;
            gx.round_rect(cx - 95 * k, top, cx + 95 * k, top + 290 * k, 16 * k, 0x06261A, 0.65);
            gx.round_rect(cx - 95 * k, top, cx + 95 * k, top + 290 * k, 16 * k, look::gold_deep, 0.8, true, 1.5 * k);
            paint_flame(cx, top + 62 * k, 1.3 * k);
            gx.text(cx, top + 128 * k, names[i], look::text(plat::Face::SerifBold, 18 * k, look::gold_light));
            paint_beads(cx, top + 165 * k, i + 1, k);
            gx.text(cx, top + 268 * k, shapes[i], look::text(plat::Face::Sans, 10.5 * k, look::ivory));
        }
        gx.text(218 * k, 728 * k, "OX OR SHEEP  -  GOAT OR BIRD  -  OX OR SHEEP",
                look::text(plat::Face::SansBold, 10.5 * k, look::gold_light));
    });
    return s;
}

// The four chip kinds of the eights table, as the exchange page shows them.
const plat::Sprite* chip_sprite() {
    static const plat::Sprite* s = plat::sprite_paint("spr_plaques_chip", kChipD, kChipD, 4, kChipD / 2, kChipD / 2,
                                                      [](int f) {
        plat::Gfx& gx = plat::gfx();
        const uint32_t body[4] = {0xC0392B, 0x2E6FD8, 0x1E8449, 0x7D3C98};
        const char* const face[4] = {"888", "8,888", "88,888", "888,888"};
        const double c = kChipD / 2;
        const size_t k = static_cast<size_t>(std::clamp(f, 0, 3));
        gx.circle(c, c + 2, c - 1, 0x000000, 0.4);
        gx.circle(c, c, c - 1, body[k]);
        for (int i = 0; i < 8; ++i) {
            const double a = i * 3.14159265358979 / 4;
            gx.circle(c + (c - 5) * std::cos(a), c + (c - 5) * std::sin(a), 3.8, look::ivory);
        }
        gx.circle(c, c, c - 8, look::gold_mid);
        gx.circle(c, c, c - 10, body[k]);
        // Every value in the same legible type, the longest just inside the inner face (the regular
        // face: the bold one would have to shrink below the legible size for "888,888").
        const plat::TextStyle t = look::text(plat::Face::Sans, 10.5, look::ivory);
        gx.text(c, c, face[k], look::fitted(face[k], t, 2 * (c - 11)));
    });
    return s;
}

}  // namespace shell
