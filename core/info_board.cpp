/*
 * Paints the statistics board, its narrow variant, the card boxes, side ribbons and shoe pictures
 * once under fixed names, then draws them with live counts on top. Registration has to come first,
 * because the objects find their pictures by those names in create() and draw(). Labels and empty
 * plates are part of the painted board, while the numbers are read from the globals at every draw,
 * so painted positions and drawn positions must agree. The ribbons are painted blank: the board
 * object draws them and the dispenser object writes the side names over them.
 */
#include "core/info_board.h"

#include <algorithm>
#include <string>

#include "core/tracking.h"
#include "platform/engine/gfx.h"
#include "platform/engine/sprite.h"
#include "platform/vars.h"
#include "shell/geometry.h"
#include "shell/globals.h"
#include "shell/look.h"
#include "shell/number_text.h"

namespace core {
namespace {

using plat::Face;
using plat::HAlign;
using plat::TextStyle;
using plat::VAlign;


plat::Gfx& gx() { return plat::gfx(); }


std::string whole(double v) { return plat::format_number(v); }

// The board's fields, by the room x of their value's centre (the board stands at x 20).
struct Field {
    // A room coordinate, not one inside the picture: painting subtracts kBoardX from it, while
    // drawing the value uses it directly.
    double x;
    const char* label;
    uint32_t tint;
};
// The order must match the top[] array in obj_info_board::draw(), which pairs counts with fields
// by index. The same holds for kBottomRow and bottom[].
constexpr Field kTopRow[] = {{163, "HANDS", look::gold}, {331, "TIES", 0x6FD59A}, {495, "P NAT 9", 0x7FB0F5},
                             {663, "B NAT 9", 0xF08A80}};
constexpr Field kBottomRow[] = {{163, "PLAYER", 0x7FB0F5}, {331, "BANKER", 0xF08A80}, {495, "P NAT 8", 0x7FB0F5},
                                {663, "B NAT 8", 0xF08A80}};
// The wide board's values are drawn at the fields' room x without reading the instance's x, so an
// instance placed elsewhere than x 20 would show its numbers beside their plates.
constexpr double kBoardX = 20, kBoardW = 680, kBoardH = 96;
constexpr double kTopY = 40, kBottomY = 68;  // value centres below the board's top
constexpr double kPlateW = 54;                // a count's plate, centred on its field's x
// The smallest type a text of the board is drawn at, in room points: legible on every phone.
constexpr double kLegible = 10;

// "GAME" between the two card boxes.
TextStyle game_label() { return look::fitted("GAME", look::text(Face::SansBold, kLegible, look::gold_light), 50); }

void paint_board() {
    plat::sprite_paint("spr_info_board", kBoardW, kBoardH, 1, 0, 0, [](int) {
        gx().round_rect(1, 2, kBoardW - 1, kBoardH, 12, 0x000000, 0.35);
        gx().round_rect(0, 0, kBoardW - 2, kBoardH - 2, 12, look::navy_deep);
        gx().gradient_rect(6, 6, kBoardW - 8, 22, 0x2A3F73, look::navy, 0.9);
        gx().text(kBoardW / 2, 14, "SHOE STATISTICS", look::text(Face::SansBold, kLegible, look::gold));
        gx().round_rect(0, 0, kBoardW - 2, kBoardH - 2, 12, look::gold, 1, true, 1.8);
        auto row = [](const Field* fields, double cy) {
            for (int i = 0; i < 4; ++i) {
                // From room x to picture x: TIES at 331 becomes 311, so its plate runs from 284 to
                // 338.
                const double vx = fields[i].x - kBoardX;
                const double half = kPlateW / 2;
                gx().round_rect(vx - half, cy - 11, vx + half, cy + 11, 6, 0x050A16);
                gx().round_rect(vx - half, cy - 11, vx + half, cy + 11, 6, 0x8C7A4E, 1, true, 1);
                // The label fills the room between the plate on its left (or the board's edge) and its own.
                const double left = i == 0 ? 10 : fields[i - 1].x - kBoardX + half + 8;
                // For TIES the label ends at 284 - 6 = 278 and may start at 163 - 20 + 27 + 8 =
                // 178, which leaves 100 points; a longer label is fitted to that width.
                const double right = vx - half - 6;
                const TextStyle st = look::text(Face::SansBold, kLegible, fields[i].tint, HAlign::Right);
                gx().text(right, cy, fields[i].label, look::fitted(fields[i].label, st, right - left));
            }
        };
        row(kTopRow, kTopY);
        row(kBottomRow, kBottomY);
    });
    // The ultra-high-speed simulator's narrow board: one column of counts.
    plat::sprite_paint("spr_old_info_board", 138, 200, 1, 0, 0, [](int) {
        gx().round_rect(0, 0, 138, 198, 10, look::navy_deep);
        gx().round_rect(0, 0, 138, 198, 10, look::gold, 1, true, 1.6);
        // This order and the heights below are repeated by col[] and dy[] in
        // obj_info_board::draw(); a change to one side needs the same change to the other.
        static const char* labels[] = {"HANDS", "P NAT 9", "P NAT 8", "B NAT 9", "B NAT 8", "TIES", "PLAYER", "BANKER"};
        static const double ys[] = {24, 64, 84, 103, 123, 143, 163, 183};
        for (int i = 0; i < 8; ++i) {
            const TextStyle st = look::text(Face::SansBold, kLegible, look::gold, HAlign::Left);
            gx().text(10, ys[i], labels[i], look::fitted(labels[i], st, 70));
            gx().round_rect(84, ys[i] - 8, 128, ys[i] + 8, 4, 0x050A16);
        }
        // Separates the hand count at height 24 from the seven counts that start at 64.
        gx().line(10, 44, 128, 44, 0.8, 0x8C7A4E);
    });
    // The card boxes where each side's three cards land.
    plat::sprite_paint("sprBoxIn", 248, 122, 1, 0, 0, [](int) {
        gx().round_rect(0, 0, 248, 122, 10, 0x000000, 0.22);
        gx().round_rect(0, 0, 248, 122, 10, 0xE8C15A, 0.65, true, 1.6);
        gx().round_rect(5, 5, 243, 117, 7, 0xF6EFD9, 0.18, true, 0.8);
    });
    // The origin (100, 15) is the middle of the 200 x 30 picture, so a ribbon is drawn by its
    // centre. The colours are captured by value, which keeps the painter independent of this
    // call's arguments.
    auto ribbon = [](const char* name, uint32_t body, uint32_t light) {
        plat::sprite_paint(name, 200, 30, 1, 100, 15, [body, light](int) {
            gx().triangle(0, 3, 14, 15, 0, 27, body, 0.8);
            gx().triangle(200, 3, 186, 15, 200, 27, body, 0.8);
            gx().round_rect(10, 1, 190, 29, 8, body);
            gx().round_rect(12, 3, 188, 14, 6, light, 0.45);
            gx().round_rect(10, 1, 190, 29, 8, 0xE8C15A, 1, true, 1.4);
        });
    };
    ribbon("sprPlayer", 0x1F4FA8, 0x6FA3F2);
    ribbon("sprBanker", 0x8E2A20, 0xE57266);
}

void paint_dispenser() {
    // The shoe leans against the table's right edge; the cards leave it from its mouth on the left.
    plat::sprite_paint("spr_shoe_dispenser", 96, 120, 1, 60, 20, [](int) {
        gx().round_rect(4, 8, 94, 116, 10, 0x000000, 0.35);
        gx().round_rect(0, 4, 92, 112, 10, 0x3B2414);
        gx().gradient_rect(6, 10, 86, 60, 0x6B4426, 0x3B2414);
        gx().round_rect(0, 4, 92, 112, 10, 0xE8C15A, 1, true, 1.8);
        // The stack of backs inside.
        for (int i = 0; i < 6; ++i) gx().rect(18 + i * 2, 20 + i, 80, 96 - i, 0x8E2A20 + i * 0x030000, 1);
        gx().rect(18, 20, 80, 96, 0xF6EFD9, 1, true, 0.8);
    });
    // Same size and origin as the dispenser picture, so both line up when their instances stand at
    // the same point.
    plat::sprite_paint("spr_shoe_overlay", 96, 120, 1, 60, 20, [](int) {
        gx().round_rect(0, 70, 34, 112, 8, 0x2A190D);
        gx().round_rect(0, 70, 34, 112, 8, 0xE8C15A, 1, true, 1.4);
        gx().circle(17, 91, 5, 0xE8C15A);
    });
}

}  // namespace

void register_info_art() {
    paint_board();
    paint_dispenser();
}

double info_board_y_above_banner() {
    plat::Gfx& g = gx();
    // The banner height is divided by the raster scale to bring it into the room's units before it
    // is taken from the view height.
    const double banner_top = shell::view_height() - g.banner_h() / g.raster_scale();
    // The smaller y wins. With y0 at 0 and the banner's top at 940, 940 - 8 - 96 = 836 and the
    // board stays at 803; with the top at 840 it moves up to 736, ending 8 points above the
    // banner.
    return std::min(g::y0 + 803, banner_top - 8 - kBoardH);
}

void obj_info_board::create() {
    image_speed = 0;
    depth = 80;
    // A first choice by mode; draw() chooses again by screen name and overwrites it.
    sprite = plat::sprite_get(g::mode == "Brixel" ? "spr_old_info_board" : "spr_info_board");
}

void obj_info_board::draw() {
    const bool ultra = plat::engine().screen_name() == "BrixelUltraSIM";
    // A reference to the member itself, so the lookup below is stored in it and later frames skip
    // the search. A lookup that gives null is tried again at the next draw.
    const plat::Sprite*& board = ultra ? old_board_ : board_;
    if (!board) board = plat::sprite_get(ultra ? "spr_old_info_board" : "spr_info_board");
    sprite = board;
    if (sprite) gx().sprite(*sprite, 0, x, y);
    const double y0 = g::y0;
    const TextStyle value = look::text(Face::SansBold, 11, look::ivory);
    if (!ultra) {
        const double top[] = {static_cast<double>(g::board.seq_count), static_cast<double>(g::board.tie_count),
                              g::P9_count, g::B9_count};
        const double bottom[] = {g::P_wins_count, g::B_wins_count, g::P8_count, g::B8_count};
        // Static, so the formatters last from frame to frame and are shared by all boards; there
        // is one for each field, since each follows its own count.
        static shell::number_text tops[4] = {shell::number_text(whole), shell::number_text(whole),
                                             shell::number_text(whole), shell::number_text(whole)};
        static shell::number_text bottoms[4] = {shell::number_text(whole), shell::number_text(whole),
                                                shell::number_text(whole), shell::number_text(whole)};
        for (int i = 0; i < 4; ++i) {
            // The counts stand in their plates wherever the board is placed.
            const std::string& t = tops[i].of(top[i]);
            const std::string& b = bottoms[i].of(bottom[i]);
            gx().text(kTopRow[i].x, y + kTopY, t, look::fitted(t, value, kPlateW - 6));
            gx().text(kBottomRow[i].x, y + kBottomY, b, look::fitted(b, value, kPlateW - 6));
        }
    } else {
        const double col[] = {static_cast<double>(g::board.seq_count), g::P9_count, g::P8_count, g::B9_count,
                              g::B8_count, static_cast<double>(g::board.tie_count), g::P_wins_count,
                              g::B_wins_count};
        // Offsets from the instance's y. Unlike the wide board, this one also follows the
        // instance's x: 106 is the middle of the plates painted from 84 to 128.
        static const double dy[] = {24, 64, 84, 103, 123, 143, 163, 183};
        for (int i = 0; i < 8; ++i) {
            const std::string n = whole(col[i]);
            gx().text(x + 106, y + dy[i], n, look::fitted(n, look::text(Face::SansBold, kLegible, look::ivory), 40));
        }
    }
    // Looked up by name once the board is made (they are painted before any screen).
    if (!box_) box_ = plat::sprite_get("sprBoxIn");
    if (!player_) player_ = plat::sprite_get("sprPlayer");
    if (!banker_) banker_ = plat::sprite_get("sprBanker");
    if (box_) {
        // The boxes are 248 wide, so they cover x 56 to 304 and 360 to 608. They hang from y0, not
        // from the board's own y, and stay put when the board is moved up for the banner.
        gx().sprite(*box_, 0, 56, y0 + 92);
        gx().sprite(*box_, 0, 360, y0 + 92);
    }
    // Drawn after the boxes and centred at y0 + 68, the ribbon reaches from y0 + 53 to y0 + 83,
    // just above the box top at y0 + 92.
    if (player_) gx().sprite(*player_, 0, 177, y0 + 68);
    if (banker_) gx().sprite(*banker_, 0, 485, y0 + 68);
    if (g::mode == "Brixel") {
        auto& v = plat::vars();
        // Under the app bar, above the hands' labels: on every display the bar ends above y0.
        gx().text(360, y0 + 14, "Scorecard " + v.text("four_digits"), look::text(Face::SerifBold, 14, look::gold));
        gx().text(25, y0 + 250, "Current Cycle: " + v.text("cycles_done"),
                  look::text(Face::SansBold, 10, look::ivory, HAlign::Left));
        gx().text(695, y0 + 250, "Cycles Selected: " + v.text("sim_cycles"),
                  look::text(Face::SansBold, 10, look::ivory, HAlign::Right));
    }
    // Between the two card boxes (304..360).
    gx().text(330, y0 + 112, "GAME", game_label());
    static shell::number_text game(whole);
    gx().text(330, y0 + 150, game.of(g::current_game), look::text(Face::SansBold, 16, look::ivory));
}

void foresee_info_board() {
    plat::Gfx& g = gx();
    for (const char* name : {"spr_info_board", "sprBoxIn", "sprPlayer", "sprBanker"}) g.foresee_picture(name, 0);
    // Uses the same style function as draw(), so the text named ahead matches the text drawn
    // later.
    g.foresee_text("GAME", game_label());
}

void obj_shoe_dispenser::create() {
    sprite = plat::sprite_get("spr_shoe_dispenser");
    image_speed = 0;
    // Lower depths are drawn nearer the front: at 60 the dispenser comes after the board at 80,
    // which puts its side names on top of the ribbons instead of under them.
    depth = 60;
}

void obj_shoe_dispenser::draw() {
    if (sprite) gx().sprite(*sprite, image_index, x, y);
    const double y0 = g::y0;
    // The top-aligned names start at y0 + 60, inside the ribbons. They are drawn even when the
    // dispenser's picture is missing.
    gx().text(179, y0 + 60, "PLAYER", look::text(Face::SansBold, 11, 0xEAF2FF, HAlign::Center, VAlign::Top));
    gx().text(483, y0 + 60, "BANKER", look::text(Face::SansBold, 11, 0xFFEDEA, HAlign::Center, VAlign::Top));
}

void obj_dispenser_overlay::create() {
    sprite = plat::sprite_get("spr_shoe_overlay");
    image_speed = 0;
    // In front of the dispenser at 60, leaving room between the two depths for cards that slide
    // out from behind the lip.
    depth = -20;
}

}  // namespace core
