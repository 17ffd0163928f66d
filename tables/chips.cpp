/*
 * Paints the betting chips and outcome badges of the tables and runs them as instances. The
 * pictures are painted at registration under names taken from one table of looks, and instances
 * find them by chip value later. A press on a rack selector leaves the chosen amount and a
 * selected flag in the shared globals. Chips on the spots and the badges then watch the clear
 * flags there: chips travel off the felt before they are destroyed, badges vanish at once.
 */
#include "tables/chips.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/engine/gfx.h"
#include "platform/engine/sprite.h"
#include "shell/globals.h"
#include "shell/look.h"
#include "shell/app_bar.h"
#include "shell/routines.h"
#include "shell/sounds.h"
#include "tables/tables_globals.h"

namespace tables {
namespace {

using core::bet_spot;

constexpr double kChipD = 40;      // a chip's picture, in units (selectors draw it at 1.5)
constexpr int kMarkerFrames = 4;  // markers and the clock cycle through as many pictures

// The label does two jobs: it is printed on the chip and it ends the selector sprite's name, so
// two entries must not share one. The name field is the sprite of the chip lying on a spot.
struct chip_look {
    double value;
    const char* name;
    const char* label;
    uint32_t body, edge, text;
};
constexpr chip_look kLooks[] = {
    {1000000, "spr_1H", "1M", 0xD4AF37, 0x7A5A12, 0x2B1D05}, {500, "spr_5H", "500", 0xE77FB0, 0x9C2F63, 0xFFFFFF},
    {1000, "spr_1K", "1K", 0xF3F0E8, 0x2E6FD8, 0x12203F},    {5000, "spr_5K", "5K", 0xC0392B, 0xF6EFD9, 0xFFFFFF},
    {25000, "spr_25K", "25K", 0x1E8449, 0xF6EFD9, 0xFFFFFF}, {100000, "spr_100K", "100K", 0x1B1E26, 0xE8C15A, 0xF5D77A},
    {250000, "spr_250K", "250K", 0x6C3483, 0xF6EFD9, 0xFFFFFF},
};

const chip_look* look_of(double value) {
    for (const chip_look& l : kLooks)
        if (l.value == value) return &l;
    return nullptr;
}

// A selector: a casino chip seen from above, a rim with six edge inserts, a thin ring and its value
// on the inner face. The rack draws it at one and a half times its size, so its value's type is two
// thirds of the room's legible minimum here.
void paint_chip(const chip_look& l, double d, double ox, double oy, bool grey, double alpha) {
    plat::Gfx& gx = plat::gfx();
    const double r = d / 2, cx = ox + r, cy = oy + r;
    const uint32_t body = grey ? 0x5C6168 : l.body, edge = grey ? 0x8A8F96 : l.edge;
    gx.circle(cx + 1, cy + 2, r, 0x000000, 0.35 * alpha);
    gx.circle(cx, cy, r, body, alpha);
    // Six inserts, 60 degrees apart. For d = 40 each is centred 17.2 from the middle with a radius
    // of 2.4, so it ends at 19.6, just inside the rim at 20.
    for (int k = 0; k < 6; ++k) {
        const double a = k * M_PI / 3;
        const double ex = cx + std::cos(a) * (r - d * 0.07), ey = cy + std::sin(a) * (r - d * 0.07);
        gx.circle(ex, ey, d * 0.06, edge, alpha);
    }
    gx.circle(cx, cy, r, 0x000000, 0.35 * alpha, 1);
    gx.circle(cx, cy, r * 0.82, edge, 0.9 * alpha, d * 0.025);
    // Must follow the inserts, as it covers their inner ends: for d = 40 they reach in to 14.8 and
    // this disc goes out to 15.8.
    gx.circle(cx, cy, r * 0.79, body, alpha);
    gx.circle(cx - r * 0.25, cy - r * 0.3, r * 0.25, 0xFFFFFF, 0.12 * alpha);
    // The value keeps inside the inner face (a label reaching the ring reads as another word).
    plat::TextStyle t = look::text(plat::Face::SansBold, 7.3, grey ? 0xC8CCD2 : l.text);
    t.alpha = alpha;
    gx.text(cx, cy + 0.5, l.label, look::fitted(l.label, t, r * 1.36));
}

// Win, lose and push badges: a small round plaque that pulses through its frames.
void paint_marker(int frame, uint32_t fill, uint32_t ring, const char* word) {
    plat::Gfx& gx = plat::gfx();
    // Over frames 0 to 3 the sine gives 0, 1, 0 and -1, so the outer plate's opacity runs 0.6,
    // 0.8, 0.6, 0.4 and the loop closes without a jump.
    const double glow = 0.25 + 0.2 * std::sin(frame * M_PI / 2);
    gx.round_rect(0, 0, 64, 28, 14, fill, 0.35 + glow);
    gx.round_rect(3, 2, 61, 26, 12, fill);
    gx.round_rect(3, 2, 61, 26, 12, ring, 1, true, 2);
    gx.text(32, 14, word, look::text(plat::Face::SansBold, 10.5, 0xFFFFFF));
}

void paint_art() {
    for (const chip_look& l : kLooks) {
        // On a spot: the chip lying on the felt (its value on top of the stack only).
        shell::paint_slanted_chip_picture(l.name, {l.body, l.edge, l.text}, l.label);
        // The selector: ready, greyed, selected (a gold halo).
        const std::string sel = std::string("spr_chip_sel_") + l.label;
        // The canvas is 48 units with its origin at 24, and the chip is drawn from 4, which leaves
        // 4 units all round for the halo. Frames 0, 1 and 2 are the ready, grey and selected
        // states that chip_selector sets as image_index.
        plat::sprite_paint(sel, kChipD + 8, kChipD + 8, 3, (kChipD + 8) / 2, (kChipD + 8) / 2, [&l](int f) {
            if (f == 2) {
                plat::gfx().circle(kChipD / 2 + 4, kChipD / 2 + 4, kChipD / 2 + 4, look::gold_light, 0.9);
                plat::gfx().circle(kChipD / 2 + 4, kChipD / 2 + 4, kChipD / 2 + 2, 0xFFFFFF, 0.8, 1.5);
            }
            paint_chip(l, kChipD, 4, 4, f == 1, f == 1 ? 0.8 : 1);
        });
    }
    plat::sprite_paint("spr_table_win", 64, 28, kMarkerFrames, 0, 14,
                       [](int f) { paint_marker(f, 0x1E8449, look::gold_light, "WIN"); });
    plat::sprite_paint("spr_table_lose", 64, 28, kMarkerFrames, 0, 14,
                       [](int f) { paint_marker(f, 0x7B241C, 0xE6B0AA, "LOSE"); });
    plat::sprite_paint("spr_table_push", 64, 28, kMarkerFrames, 0, 14,
                       [](int f) { paint_marker(f, 0x1B3F7A, 0xAED6F1, "PUSH"); });
    // Nothing is painted: the sprite only gives obj_synchro a frame counter with as many frames as
    // the markers have.
    plat::sprite_paint("spr_table_synchro", 1, 1, kMarkerFrames, 0, 0, [](int) {});
}

std::string selector_sprite(double value) {
    const chip_look* l = look_of(value);
    return l ? std::string("spr_chip_sel_") + l->label : std::string();
}

bool on_table_screen() {
    const std::string& s = plat::engine().screen_name();
    return s == "AdvisoryPlay" || s == "NormalPlay";
}

}  // namespace

// ---------------- chip rack ----------------

void chip_selector::create() {
    sprite = plat::sprite_get(selector_sprite(chip_value()));
    image_speed = 0;
    image_index = 0;
    image_xscale = image_yscale = kRackChipScale;
    selected = 0;
    visible = chip_value() != 500 || g::min_bet != 1000;
}

// The state is worked out anew here, limits first, then the wallet. With limits of 1000 to
// 1000000, nothing staked and a balance of 3000, 1K is ready and 5K grey. A selected chip that the
// wallet no longer covers loses its selection.
void chip_selector::begin_step() {
    const double v = chip_value();
    if (v < g::min_bet || v > g::max_bet || g::bet_total >= g::max_bet) {
        image_index = 1;
        selected = 0;
    } else if (selected == 1) {
        if (g::balance >= v) {
            image_index = 2;
        } else {
            image_index = 1;
            selected = 0;
        }
    } else {
        image_index = g::balance >= v ? 0 : 1;
    }
    if (v == 500) visible = g::min_bet != 1000;
}

void chip_selector::end_step() {
    if (chip_value() == 500) visible = g::min_bet != 1000;
}

// Frame 1 doubles as the refusal flag. begin_step does not add the chip to the stakes, so the sum
// is tested here: with 950000 staked, a limit of 1000000 and enough money, 100K looks ready but is
// refused, as 1050000 is over the limit.
void chip_selector::tap_press() {
    if (enabled != 1 || image_index == 1 || !visible) return;
    if (chip_value() == 500 && plat::engine().screen_name() == "AdvisoryPlay") return;
    const double v = chip_value();
    if (v + g::bet_total <= g::max_bet) {
        plat::with_all<chip_selector>([this](chip_selector& o) {
            if (&o != this) o.selected = 0;
        });
        selected = 1;
        image_index = 2;
        g::current_amt = v;
        g::chip_selected_status = 1;
    } else {
        selected = 0;
        g::chip_selected_status = 0;
        image_index = g::balance >= v ? 0 : 1;
    }
}

void chip_selector::draw() {
    if (!sprite) return;
    draw_self();
}

// Slot numbers match the indexes of g::chip, and slot 0 is not read. The casino table hides the
// 500 chip as g::chip[2], so the order must stay.
void create_chip_rack(const std::array<double, 8>& slot_x) {
    const double y = g::y0 + 758;
    g::chip[1] = plat::instance_create<obj_1H>(slot_x[1], y);
    g::chip[2] = plat::instance_create<obj_5H>(slot_x[2], y);
    g::chip[3] = plat::instance_create<obj_1K>(slot_x[3], y);
    g::chip[4] = plat::instance_create<obj_5K>(slot_x[4], y);
    g::chip[5] = plat::instance_create<obj_25K>(slot_x[5], y);
    g::chip[6] = plat::instance_create<obj_100K>(slot_x[6], y);
    g::chip[7] = plat::instance_create<obj_250K>(slot_x[7], y);
}

// Clears only the selectors' own mark: g::current_amt and g::chip_selected_status keep their
// values, and the pictures change at the next begin_step.
void deselect_rack() {
    plat::with_all<chip_selector>([](chip_selector& c) { c.selected = 0; });
}

// ---------------- spot chips ----------------

const plat::Sprite* chip_picture(double value) {
    const chip_look* l = look_of(value);
    return l ? plat::sprite_get(l->name) : nullptr;
}

void spot_chip::create() {
    image_speed = 0;
    move_win = move_lose = move_to_wallet = 0;
    if (core::is_natural_spot(spot())) x += 15;
}

// Keeps the spots in separate depth bands. The y / 50 added by the callers is 20 at y = 1000, well
// inside the 100 between neighbouring bases, so height on the screen orders chips only within a
// band.
double spot_chip::depth_base() const {
    switch (spot()) {
        case bet_spot::p9:
        case bet_spot::b9: return -1100;
        case bet_spot::p8:
        case bet_spot::b8: return -1200;
        case bet_spot::tie: return -1300;
        case bet_spot::player: return -1400;
        case bet_spot::banker: break;
    }
    return -6500;
}

// A chip stays where it lies until its move mark and the matching clear flag are both set. Lost
// chips head for a point above the screen, won ones for (90, g::y0 + 755). On a natural spot a
// lost chip also leaves on g::clear_natural_bets, so those spots can be cleared before the others.
void spot_chip::begin_step() {
    const bool natural = core::is_natural_spot(spot());
    if (move_lose == 1 && (g::clear_lose_bets == 1 || (natural && g::clear_natural_bets == 1)))
        move_towards_point(360, -40, 35);
    if (move_win == 1 && move_to_wallet == 1 && g::clear_win_bets == 1) step_towards(90, g::y0 + 755, 35);
    if (std::hypot(x - 90, y - (g::y0 + 755)) < 15 || y < g::y0 - 50) plat::instance_destroy(this);
}

void spot_chip::end_step() { depth = depth_base() + y / 50; }

void spot_chip::draw() { place.draw(*this); }

const plat::Kind* spot_chip_kind(bet_spot s) {
    switch (s) {
        case bet_spot::p9: return obj_p9_chip::static_kind();
        case bet_spot::b9: return obj_b9_chip::static_kind();
        case bet_spot::p8: return obj_p8_chip::static_kind();
        case bet_spot::b8: return obj_b8_chip::static_kind();
        case bet_spot::tie: return obj_tie_chip::static_kind();
        case bet_spot::player: return obj_p_chip::static_kind();
        case bet_spot::banker: break;
    }
    return obj_b_chip::static_kind();
}

// The picture depends on the value, which create does not get, so it is set afterwards; the depth
// is set too, to be right before the first end_step. A new bet_spot needs its own case, or c stays
// null.
spot_chip* make_spot_chip(bet_spot s, double value, double x, double y) {
    spot_chip* c = nullptr;
    switch (s) {
        case bet_spot::p9: c = plat::instance_create<obj_p9_chip>(x, y); break;
        case bet_spot::b9: c = plat::instance_create<obj_b9_chip>(x, y); break;
        case bet_spot::p8: c = plat::instance_create<obj_p8_chip>(x, y); break;
        case bet_spot::b8: c = plat::instance_create<obj_b8_chip>(x, y); break;
        case bet_spot::tie: c = plat::instance_create<obj_tie_chip>(x, y); break;
        case bet_spot::player: c = plat::instance_create<obj_p_chip>(x, y); break;
        case bet_spot::banker: c = plat::instance_create<obj_b_chip>(x, y); break;
    }
    c->sprite = chip_picture(value);
    c->depth = c->depth_base() + c->y / 50;
    return c;
}

void destroy_spot_chips() { shell::instance_destroy_object<spot_chip>(); }

// ---------------- outcome markers ----------------

void outcome_marker::create() {
    image_speed = 0.1;
    depth = -7000;
    if (on_table_screen()) x += 15;
}

// Each kind names its flag through clear_flag, so wins, losses and pushes can be cleared at
// different times.
void outcome_marker::begin_step() {
    if (clear_flag() == 1) plat::instance_destroy(this);
}

void obj_bet_win::create() {
    sprite = plat::sprite_get("spr_table_win");
    outcome_marker::create();
}
double obj_bet_win::clear_flag() const { return g::clear_win_bets; }

void obj_bet_lose::create() {
    sprite = plat::sprite_get("spr_table_lose");
    outcome_marker::create();
}
double obj_bet_lose::clear_flag() const { return g::clear_lose_bets; }

void obj_bet_tie::create() {
    sprite = plat::sprite_get("spr_table_push");
    outcome_marker::create();
}
double obj_bet_tie::clear_flag() const { return g::clear_tie_bets; }

void destroy_outcome_markers() { shell::instance_destroy_object<outcome_marker>(); }

void obj_synchro::create() {
    // An unseen clock with the markers' speed and frame count, so that whatever is drawn from
    // synchro_frame can pulse at their pace.
    sprite = plat::sprite_get("spr_table_synchro");
    image_speed = 0.1;
    visible = false;
}

double synchro_frame() {
    const obj_synchro* s = plat::instance_first<obj_synchro>();
    return s ? s->image_index : 0;
}

void register_chips() {
    // The pictures come first, because selectors and markers look their sprites up by name as soon
    // as they are created.
    paint_art();
    for (const plat::Kind* k :
         {chip_selector::static_kind(), obj_1H::static_kind(), obj_5H::static_kind(), obj_1K::static_kind(),
          obj_5K::static_kind(), obj_25K::static_kind(), obj_100K::static_kind(), obj_250K::static_kind(),
          spot_chip::static_kind(), obj_p9_chip::static_kind(), obj_b9_chip::static_kind(),
          obj_p8_chip::static_kind(), obj_b8_chip::static_kind(), obj_tie_chip::static_kind(),
          obj_p_chip::static_kind(), obj_b_chip::static_kind(), outcome_marker::static_kind(),
          obj_bet_win::static_kind(), obj_bet_lose::static_kind(), obj_bet_tie::static_kind(),
          obj_null::static_kind(), obj_synchro::static_kind()})
        plat::register_kind(k);
}

}  // namespace tables
