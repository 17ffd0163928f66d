// The chip markers of the eights spots (one kind per spot and chip kind, all of one base) and the
// win / lose / tie badge of a settled spot.
#include <cmath>

#include "eights/eights.h"
#include "eights/eights_globals.h"
#include "core/rules/settlement.h"
#include "core/sequencer.h"
#include "platform/engine/gfx.h"
#include "platform/engine/sprite.h"
#include "shell/globals.h"
#include "shell/look.h"

namespace eights {

// Generates one marker class per spot and chip kind from a macro, and places, draws, flies and
// removes those markers, along with the badge of a settled spot. Two tables indexed by spot and
// kind turn a pair of values into the matching class. A standing marker is drawn in a row computed
// afresh from the markers on its spot, so its drawn place differs from its own x and y. Releasing
// a marker only tags it; its begin step starts the flight once the matching global flag is 1, and
// removes it at the end.
#define EIGHTS_MARKER(NAME, SPOT, KIND)                                       \
    class NAME : public obj_tambel_chip_parent {                              \
        BACCARAT_KIND(NAME, obj_tambel_chip_parent)                           \
    public:                                                                   \
        bet_spot spot() const override { return bet_spot::SPOT; }             \
        int chip_kind() const override { return KIND; }                       \
    };
// The number passed as KIND is what chip_kind() returns, and it indexes the width, position and
// picture tables, so the suffixes must stay in the order 888 to 888888 as 0 to 3.
#define EIGHTS_MARKERS_OF(PREFIX, SPOT)                                       \
    EIGHTS_MARKER(PREFIX##_888, SPOT, 0) EIGHTS_MARKER(PREFIX##_8888, SPOT, 1) \
    EIGHTS_MARKER(PREFIX##_88888, SPOT, 2) EIGHTS_MARKER(PREFIX##_888888, SPOT, 3)
EIGHTS_MARKERS_OF(obj_bp9, p9)
EIGHTS_MARKERS_OF(obj_bb9, b9)
EIGHTS_MARKERS_OF(obj_bp8, p8)
EIGHTS_MARKERS_OF(obj_bb8, b8)
EIGHTS_MARKERS_OF(obj_bt, tie)
EIGHTS_MARKERS_OF(obj_bp, player)
EIGHTS_MARKERS_OF(obj_bb, banker)
#undef EIGHTS_MARKERS_OF
#undef EIGHTS_MARKER

namespace {

using Maker = obj_tambel_chip_parent* (*)(double, double);
// Gives each marker class a creator of one common function type, so that creators of different
// classes can share a table.
template <class T>
obj_tambel_chip_parent* make(double x, double y) {
    return plat::instance_create<T>(x, y);
}
template <class T>
const plat::Kind* kind_of() {
    return T::static_kind();
}

#define EIGHTS_ROW(PREFIX) {make<PREFIX##_888>, make<PREFIX##_8888>, make<PREFIX##_88888>, make<PREFIX##_888888>}
// Rows follow the order of bet_spot, which is cast straight to the row index; a row out of place
// would put another spot's markers on the mat.
const Maker kMakers[core::kSpotCount][core::eights::kKinds] = {EIGHTS_ROW(obj_bp9), EIGHTS_ROW(obj_bb9),
                                                               EIGHTS_ROW(obj_bp8), EIGHTS_ROW(obj_bb8),
                                                               EIGHTS_ROW(obj_bt),  EIGHTS_ROW(obj_bp),
                                                               EIGHTS_ROW(obj_bb)};
#undef EIGHTS_ROW
#define EIGHTS_ROW(PREFIX) \
    {kind_of<PREFIX##_888>, kind_of<PREFIX##_8888>, kind_of<PREFIX##_88888>, kind_of<PREFIX##_888888>}
using KindFn = const plat::Kind* (*)();
// Holds functions rather than kinds, so static_kind() runs when an entry is called and not while
// the table is initialised. Its order must match kMakers.
const KindFn kKindFns[core::kSpotCount][core::eights::kKinds] = {EIGHTS_ROW(obj_bp9), EIGHTS_ROW(obj_bb9),
                                                                 EIGHTS_ROW(obj_bp8), EIGHTS_ROW(obj_bb8),
                                                                 EIGHTS_ROW(obj_bt),  EIGHTS_ROW(obj_bp),
                                                                 EIGHTS_ROW(obj_bb)};
#undef EIGHTS_ROW

constexpr double kWalletX = 90, kWalletDy = 755;
constexpr double kFlightSpeed = 30;

// Where a marker of the Player 9, Banker 9 or Tie spot stands across (its own creation step).
bool own_x(bet_spot s, int kind, double& x) {
    // Indexed by chip kind. For spots outside these three the function returns false and leaves x
    // untouched, so the marker keeps the position it was created at.
    static constexpr double p9[] = {305, 345, 392, 447}, b9[] = {505, 545, 592, 647}, t[] = {420, 460, 510, 570};
    switch (s) {
        case bet_spot::p9: x = p9[kind]; return true;
        case bet_spot::b9: x = b9[kind]; return true;
        case bet_spot::tie: x = t[kind]; return true;
        default: return false;
    }
}

}  // namespace

// No bounds check is made here or in make_marker: kind must be 0 to 3 and s one of the seven
// spots.
const plat::Kind* marker_kind(bet_spot s, int kind) { return kKindFns[static_cast<size_t>(s)][kind](); }

obj_tambel_chip_parent* make_marker(bet_spot s, int kind, double x, double y) {
    return kMakers[static_cast<size_t>(s)][kind](x, y);
}

// The caller adds g::y0 to y_rel. Only the three long rows heed `answer`, standing 4 higher for a
// prompt answer: 578 against 582 on Tie. The x given for Player 9, Banker 9 and Tie is replaced in
// the marker's create().
void marker_point(bet_spot s, int kind, bool answer, double& x, double& y_rel) {
    static constexpr double xs_left[] = {390, 420, 458, 496}, xs_right[] = {592, 622, 660, 698},
                            xs_p8[] = {390, 420, 468, 496}, xs_tpb[] = {410, 440, 478, 496};
    switch (s) {
        case bet_spot::p9: x = xs_left[kind]; y_rel = 471; break;
        case bet_spot::b9: x = xs_right[kind]; y_rel = 471; break;
        case bet_spot::p8: x = xs_p8[kind]; y_rel = 526; break;
        case bet_spot::b8: x = xs_right[kind]; y_rel = 526; break;
        case bet_spot::tie: x = xs_tpb[kind]; y_rel = answer ? 578 : 582; break;
        case bet_spot::player: x = xs_tpb[kind]; y_rel = answer ? 633 : 637; break;
        case bet_spot::banker: x = xs_tpb[kind]; y_rel = answer ? 688 : 692; break;
    }
}

// Only tags the markers. The text must be exactly "win" or "lose" for begin_step to fly them, and
// until the matching flag is 1 they stay in the row, though without their count of eight.
void release_markers(bet_spot s, const char* move) {
    for (int k = 0; k < core::eights::kKinds; ++k)
        for (plat::Instance* i : plat::engine().of_kind(marker_kind(s, k)))
            static_cast<obj_tambel_chip_parent*>(i)->move = move;
}

void destroy_markers() {
    for (plat::Instance* i : plat::engine().of_kind(obj_tambel_chip_parent::static_kind())) plat::instance_destroy(i);
}

void obj_tambel_chip_parent::create() {
    move = "none";
    depth = -1;
    static const char* names[core::eights::kKinds] = {"spr_eights_marker_888", "spr_eights_marker_8888",
                                                      "spr_eights_marker_88888", "spr_eights_marker_888888"};
    sprite = plat::sprite_get(names[chip_kind()]);
    image_speed = 0;
    image_index = 0;
    double own = 0;
    // Player 9 with kind 0, made at (390, 471) relative to y0, ends at (305, 478).
    if (own_x(spot(), chip_kind(), own)) {
        x = own;
        y += 7;
    }
}

void obj_tambel_chip_parent::begin_step() {
    const double wy = g::y0 + kWalletDy;
    // The aim is renewed on each step while the flag is 1. The speed it gives also takes the
    // marker out of its spot's row.
    if (g::clear_natural_wins == 1 && move == "win") move_towards_point(kWalletX, wy, kFlightSpeed);
    if (g::clear_natural_loses == 1 && move == "lose") move_towards_point(360, g::y0 - 50, kFlightSpeed);
    // Steps of 30 straight at the wallet cannot jump a circle of radius 25, since some step lands
    // within 15 of its centre. The test uses x and y, not the drawn place.
    if (std::hypot(x - kWalletX, y - wy) < 25) plat::instance_destroy(this);
    else if (y < g::y0 - 50) plat::instance_destroy(this);
}

namespace {

// The row of a spot's standing markers (those not yet flying), kinds left to right from 888 up, along the spot's bottom
// edge: on the side-bet spots from their left end, leaving room at the right for the outcome badge;
// on the long rows from past the stake. A row too long for its room closes up, each marker over the one before.
void row_place(const obj_tambel_chip_parent& m, double& fx, double& fy) {
    const bet_spot s = m.spot();
    const spot_zone& z = zone_of(s);
    const bool narrow = core::is_natural_spot(s);
    const double left = narrow ? z.l + 5 : z.l + 92, right = narrow ? z.r - 94 : z.r - 120;
    bool present[core::eights::kKinds] = {};
    // Every marker standing on the spot, asleep or not (a walk list: nothing allocated a frame).
    std::vector<plat::Instance*> walk = plat::engine().walk_list();
    plat::engine().of_kind_into(obj_tambel_chip_parent::static_kind(), walk);
    for (plat::Instance* i : walk) {
        const auto* o = static_cast<const obj_tambel_chip_parent*>(i);
        // Flying markers are left out, so the rest of the row closes up behind them. Several
        // markers of one kind on a spot share a single place.
        if (o->spot() == s && o->speed == 0) present[o->chip_kind()] = true;
    }
    plat::engine().walk_done(std::move(walk));
    present[m.chip_kind()] = true;
    double total = 0;
    int n = 0;
    for (int k = 0; k < core::eights::kKinds; ++k)
        if (present[k]) total += marker_width(k) + 2, ++n;
    // The last marker needs no gap after it, hence the 2 taken off. With kinds 1 and 2 on Player 9
    // the room is 387 - 282 = 105 and the need 66 + 80 - 2 = 144, so the second moves 39 left,
    // starting at 309 instead of 348. The n > 1 test also prevents a division by zero.
    const double squeeze = n > 1 && total - 2 > right - left ? (total - 2 - (right - left)) / (n - 1) : 0;
    double x = left;
    for (int k = 0; k < m.chip_kind(); ++k)
        if (present[k]) x += marker_width(k) + 2 - squeeze;
    // Turns the left edge into the marker's middle: in that example 309 + 1 + 39 = 349.
    fx = x + 1 + marker_width(m.chip_kind()) / 2;
    fy = g::y0 + z.b - 2 - shell::kSlantBelowFace;
}

}  // namespace

void obj_tambel_chip_parent::draw() {
    // The place is set only while standing; in flight the last one is kept, so the marker leaves
    // from where it was drawn instead of jumping to its own x and y.
    if (speed == 0) {
        double fx = 0, fy = 0;
        row_place(*this, fx, fy);
        place.set(*this, fx, fy);
    }
    place.draw(*this);
    // A stake of eight chips shows its count on the marker.
    if (move != "none" || counter(spot(), chip_kind()) != 8) return;
    plat::Gfx& gx = plat::gfx();
    const double cx = x + place.dx + marker_width(chip_kind()) / 2 - 6, cy = y + place.dy - 10;
    gx.circle(cx, cy, 9, look::navy_deep);
    gx.circle(cx, cy, 9, look::gold, 1, 1.5);
    gx.text(cx, cy, "8", look::text(plat::Face::SansBold, 10, 0xFFFFFF));
}

bool obj_tambel_chip_parent::drawn_bounds(double& l, double& t, double& r, double& b) const {
    if (!bounds(l, t, r, b)) return false;
    double dx = place.dx, dy = place.dy;
    // Works the row out again instead of relying on the last draw, so the box is right even if the
    // row has changed since or the marker has not been drawn yet.
    if (speed == 0) {
        double fx = 0, fy = 0;
        row_place(*this, fx, fy);
        dx = fx - x, dy = fy - y;
    }
    l += dx, r += dx, t += dy, b += dy;
    return true;
}

// ---------------- badges ----------------

void obj_eights_badge::create() {
    depth = -1;
    sprite = plat::sprite_get("spr_eights_badge");
    // The frame stands for the outcome and is chosen in draw(), so it must not advance by itself.
    image_speed = 0;
}

void obj_eights_badge::draw() {
    // Frames: 0 win, 1 lose, 2 tie; every badge blinks in phase with the frame counter.
    image_index = outcome == core::spot_outcome::won ? 0 : outcome == core::spot_outcome::push ? 2 : 1;
    // Ten frames at full strength, then ten at 0.75: frames 0 to 9 are full, 10 to 19 dimmed.
    image_alpha = (plat::engine().frame() / 10) % 2 == 0 ? 1.0 : 0.75;
    draw_self();
}

void register_marker_kinds() {
    // Goes through the same table as marker_kind(), so a class added to kKindFns is registered
    // without a separate list.
    for (int s = 0; s < core::kSpotCount; ++s)
        for (int k = 0; k < core::eights::kKinds; ++k) plat::register_kind(marker_kind(static_cast<bet_spot>(s), k));
    plat::register_kind(obj_eights_badge::static_kind());
}

}  // namespace eights
