/*
 * Prepares a new shoe, from building it to handing over to the mode's controller, as a chain of
 * timers passed between instances. The controller builds the shoe and its timer 0 makes the cut
 * card, which cuts at random or waits for a finger and then arms the controller's timer 10. The
 * lacing follows, then the small shoe, which makes the burn card once it stands in its place. That
 * card's value sets how many cards are burned, and its timer 2 ends the preparation. With
 * g::can_shuffle other than 1 the chain still runs, but hidden and with short waits.
 */
#include "core/shoe_prep.h"

#include <algorithm>
#include <cmath>

#include "core/card_objects.h"
#include "core/dealing.h"
#include "core/rules/cards.h"
#include "platform/engine/gfx.h"
#include "platform/engine/sound.h"
#include "platform/engine/sprite.h"
#include "platform/random.h"
#include "shell/globals.h"
#include "shell/routines.h"
#include "shell/sounds.h"
#include "shell/start_menu.h"
#include "shell/look.h"

namespace core {
namespace {

namespace psnd {
constexpr const char* cut = "shoe_cut";          // the user's cut
constexpr const char* lace = "shoe_lace";        // the chunk laced in
constexpr const char* burn = "shoe_burn";        // the small shoe moves up (hidden form)
constexpr const char* burn_fast = "shoe_burn_fast";
}  // namespace psnd

bool brixel() { return g::mode == "Brixel"; }
bool shuffle_shown() { return g::can_shuffle == 1; }
// The manual cut: never in the ultra-high-speed simulator.
bool cut_by_hand() { return g::can_cutcards == 1 && !brixel(); }

void gated(const char* sound) {
    if (g::sound_on == 1) shell::play_sound(sound);
}

obj_cut_lace_burn_ctrl* ctrl() { return plat::instance_first<obj_cut_lace_burn_ctrl>(); }

// With no controller standing nothing is armed and the chain stops there.
void arm_ctrl(int n, int frames) {
    if (auto* c = ctrl()) c->alarm_set(n, frames);
}

// The shoe and everything that moves into it or out of it stand this far below where they stood
// when the title began at the shoe's top: the shoe's border no longer strikes the title through.
constexpr double kShoeDrop = 20;
// Shoe zone of the manual cut, strict bounds.
constexpr double kShoeLeft = 232, kShoeRight = 484, kShoeTop = 25 + kShoeDrop, kShoeBottom = 205 + kShoeDrop;

// The edges do not count as the shoe: in whole units a finger cuts from x 233 to 483 and from 46
// to 224 below y0.
bool finger_in_shoe(double x, double y) {
    return kShoeLeft < x && x < kShoeRight && g::y0 + kShoeTop < y && y < g::y0 + kShoeBottom;
}

// ---- art ----

constexpr double kShoeW = 252, kShoeH = 180, kSmallW = 140, kSmallH = 104;
// The shoe's top: below the title's letters (a 20-point line from y0 + 10).
constexpr double kShoeTopRel = kShoeTop;

// The dealing shoe seen from the side: a navy box with gold trim around a stack of card edges. The
// first six frames riffle two halves together; frame 6 is the squared shoe ready to be cut.
void paint_shoe(double w, double h, int frame) {
    plat::Gfx& g = plat::gfx();
    g.round_rect(4, 8, w, h, 16, 0x000000, 0.35);
    g.round_rect(0, 0, w - 4, h - 6, 16, look::navy);
    g.gradient_rect(8, 8, w - 12, h - 14, 0x22386E, 0x0C1634);
    g.round_rect(0, 0, w - 4, h - 6, 16, look::gold_mid, 1, true, 3);
    const double inner_l = 18, inner_r = w - 22, top = h * 0.22, bottom = h - 22;
    g.rect(inner_l, top, inner_r, bottom, look::felt);
    const int lines = 26;
    const double step = (bottom - top) / lines;
    // Riffling: the two halves stand apart and close in, their edges interleaving; squared on frame 6.
    const double apart = frame < 6 ? (6 - frame) / 6.0 : 0;
    const double half_w = (inner_r - inner_l) / 2;
    for (int i = 0; i < lines; ++i) {
        const double yy = top + i * step;
        const bool left_half = i % 2 == 0;
        const double shift = (left_half ? -1 : 1) * apart * half_w * 0.45;
        // Even lines belong to the left half and odd ones to the right. On frame 0 of the 252-wide
        // shoe the left lines end near x 121 and the right ones start near 127; on frame 6 apart
        // is 0 and both run from 22 to 226.
        const double l = inner_l + 4 + (left_half ? 0 : apart * half_w * 0.9) + shift * 0.2;
        const double r = inner_r - 4 - (left_half ? apart * half_w * 0.9 : 0) + shift * 0.2;
        // Each edge fills less than its step, so a strip of felt stays between neighbours and the
        // lines read as separate cards.
        g.rect(l, yy + 1, r, yy + step * 0.7, left_half ? 0xF4EEDC : 0xDCE4F4);
    }
    if (frame < 6) {
        // The gleam of the cards falling together.
        const double gx = inner_l + half_w;
        // The gleam grows as the halves close, from 0.35 on frame 0 to 0.85 on frame 5, and is
        // gone on the squared shoe.
        g.rect(gx - 2, top, gx + 2, bottom, look::gold_mid, 0.35 + 0.1 * frame);
    }
    g.rect(inner_l, top, inner_r, top + 3, look::gold_mid, 0.8);
    // The type follows the shoe's width but stops at 8: the large shoe gets about 11.5, while the
    // small one would get 6.4 and is held at 8.
    plat::TextStyle t{plat::Face::SerifBold, std::max(8.0, w / 22), look::gold_mid, 1, plat::HAlign::Center, plat::VAlign::Middle};
    g.text((w - 4) / 2, h * 0.11, "8 DECK SHOE", t);
}

// The frame indexes four tints, so it must stay within 0 to 3. The moving marker uses 0 to 2 and
// the placed cut card passes 3.
void paint_cut_marker(int frame) {
    plat::Gfx& g = plat::gfx();
    const uint32_t tint[] = {0xF4D03F, 0xF5B041, 0xEB984E, 0xF7DC6F};
    g.rect(2, 2, 18, 130, 0x000000, 0.3);
    g.rect(0, 0, 16, 128, tint[frame], 0.92);
    g.rect(0, 0, 16, 128, 0x7D6608, 1, true, 1.5);
    g.triangle(8, -14, 18, 0, -2, 0, tint[frame]);
}

// Frame 0 is the whole card on its way to the shoe; the other frame is its 4-unit edge, shown once
// it has landed.
void paint_lace_card(int frame) {
    plat::Gfx& g = plat::gfx();
    if (frame == 0) {
        g.round_rect(0, 0, 30, 42, 3, 0xF4EEDC);
        g.round_rect(2, 2, 28, 40, 2, look::navy);
        g.round_rect(4, 4, 26, 38, 2, look::gold_mid, 1, true, 1);
    } else {
        g.rect(0, 0, 30, 4, 0xF4EEDC);
        g.rect(0, 0, 30, 4, look::gold_mid, 1, true, 0.8);
    }
}

}  // namespace

// ---------------- controller ----------------

void obj_cut_lace_burn_ctrl::create() {
    visible = true;
    depth = -20;
    if (brixel()) {
        // The cycle is counted when its preparation starts, not when its hands are over.
        g::cycles_done += 1;
        g::seq_num = std::to_string(static_cast<long long>(g::cycles_done));
    }
    g::cut_done = 0;
    g::curr_card_num = 0;
    // script_burn_cards counts up from here to burn_val and places the cards by this number, so a
    // value left from the last shoe would end the burn early and shift its rows.
    g::burn_count = 0;
    // The number of the lace card to send next, counted down from 52 by timer 2.
    count = 52;
    lace_card_created = 0;
    room_info = 1;
    script_generate_deck();
    script_generate_shoe_list();
    script_save_shoe_to_file();
    // On this branch neither the shoe nor timer 0 is started here, so the chain does not go on by
    // itself while the selection stands.
    if (g::mode == "Normal_Play" && make_min_bet_selection) {
        make_min_bet_selection(360, g::y0 + 25);
    } else {
        plat::instance_create<obj_shoe_rotate>(360, g::y0 + kShoeTopRel);
        alarm_set(0, (brixel() || !shuffle_shown()) ? 1 : 40);
    }
    reseed_shoe_rng();
}

void obj_cut_lace_burn_ctrl::destroy() { release_shoe_build(); }

// With the shuffle shown the timers run 0, 10, 8 (52 times), 11, 2 (52 times) and 3; hidden, they
// run 0, 10, 11, 2 and 3. Between 0 and 10 the cut card is in charge and arms 10 itself.
void obj_cut_lace_burn_ctrl::alarm(int n) {
    switch (n) {
        case 0: {
            const plat::Engine& e = plat::engine();
            // The position given here does not last: the cut card's create replaces it with the
            // random cut's place or with the finger's x on a fixed height.
            plat::instance_create<obj_cut_card>(e.mouse_x(), e.mouse_y() - 10);
            break;
        }
        case 10:
            if (shuffle_shown()) alarm_set(8, 1);
            else alarm_set(11, 1);
            break;
        case 8: {
            lace_card_created += 1;
            const int k = static_cast<int>(lace_card_created);
            // Card k lies 8 units right of the one before, so the row runs from x 155 for card 1
            // to 563 for card 52.
            auto* card = plat::instance_create<obj_lace_card>(147 + 8 * k, g::y0 + 185 + kShoeDrop);
            card->depth = -100 - k;  // each drawn in front of those to its left
            // Where the card will enter the shoe, counted from x 150. Rounding up can still give 0
            // for a draw of exactly 0, and the clamp lifts that to 1.
            card->lace_x = std::clamp(std::ceil(plat::rng().real(415)), 1.0, 415.0);
            if (k >= 1 && k <= 52) lace[static_cast<size_t>(k)] = card;
            if (k >= 52) alarm_set(11, 1);
            else alarm_set(8, 1);
            break;
        }
        case 11:
            alarm_set(2, brixel() ? 3 : (shuffle_shown() ? 15 : 1));
            break;
        case 2:
            if (!shuffle_shown()) {
                alarm_set(3, 1);
                break;
            }
            // Cards leave from the right end of the row, 52 first. The handle is tested because a
            // card may be gone by the time its turn comes.
            if (count >= 1 && count <= 52)
                if (obj_lace_card* c = lace[static_cast<size_t>(count)].get()) c->move_to_shoe = 1;
            gated(shell::snd::card);
            count -= 1;
            // The 35 frames let the last card land before the shoe is replaced. Card 1 has at most
            // 410 units to go across and 150 up, about 437 in all: 22 steps of 20, then 4 frames
            // lying on the shoe.
            if (count <= 0) alarm_set(3, brixel() ? 3 : 35);
            else alarm_set(2, 1);
            break;
        case 3:
            shell::instance_destroy_object<obj_shoe_rotate>();
            plat::instance_create<obj_shoe_rotate_small>(350, g::y0 + kShoeTopRel);
            break;
        default: break;
    }
}

void obj_cut_lace_burn_ctrl::draw() {
    // room_info drops to 0 when the burn card ends the preparation, and the heading goes with it.
    // An empty title, as in training with the shuffle hidden, draws nothing.
    if (room_info != 1) return;
    plat::Gfx& gx = plat::gfx();
    plat::TextStyle t{plat::Face::SerifBold, 20, look::gold_light, 1, plat::HAlign::Center, plat::VAlign::Top};
    const std::string& m = g::mode;
    std::string title;
    if (m == "Simulator") title = "BACCARAT SHOE SIMULATOR";
    else if (m == "Normal_Play") title = "MORVANE CASINO BACCARAT";
    else if (m == "Advisory_Play") title = g::can_shuffle == 1 ? "BACCARAT PLAYER TRAINING" : "";
    else if (m == "Tambel") title = "TAMBEL GAME";
    else if (m == "Junket") title = "MORVANE JUNKET GAME";
    // The title stands under the app bar (which takes the top y0 units), fitted to the width.
    const double top = g::y0 + 10;
    if (m == "Brixel") {
        const std::string name = "Velto Rask Ultra High Speed Simulator";
        // The name is centred on 416, not on the view's middle, so its width is bound by the
        // nearer right edge: 296 units to x 712, doubled to 592.
        gx.text(416, top, name, look::fitted(name, t, 2 * (720 - 416 - 8)));
        plat::TextStyle r{plat::Face::Sans, 14, 0xFFFFFF, 1, plat::HAlign::Right, plat::VAlign::Top};
        plat::TextStyle l = r;
        l.halign = plat::HAlign::Left;
        // The labels start inside the view at full size; the counts follow the longer label.
        const double counts = 8 + std::max(gx.text_width("Cycles selected:", l), gx.text_width("Current Cycle:", l)) + 10;
        gx.text(8, g::y0 + 400, "Cycles selected:", l);
        gx.text(counts, g::y0 + 400, std::to_string(static_cast<long long>(g::sim_cycles)), l);
        gx.text(8, g::y0 + 425, "Current Cycle:", l);
        gx.text(counts, g::y0 + 425, std::to_string(static_cast<long long>(g::cycles_done)), l);
    } else if (!title.empty()) {
        gx.text(360, top, title, look::fitted(title, t, 704));
    }
}

// ---------------- shuffling shoe ----------------

void obj_shoe_rotate::create() {
    sprite = plat::sprite_get("spr_shoe_rotate");
    image_index = 0;
    depth = -10;
    // A hidden shuffle alone does not hide the shoe: with a cut by hand the user still needs to
    // see where to tap.
    const bool hidden_cut = !shuffle_shown() && !cut_by_hand();
    if (hidden_cut) {
        visible = false;
        image_speed = 20;
    } else {
        image_speed = brixel() ? 0.5 : 0.25;
        if (shuffle_shown()) gated(shell::snd::shuffle);
    }
    // Sets the place at once, since the same step pins the shoe there on later frames.
    begin_step();
}

void obj_shoe_rotate::begin_step() {
    x = 360;
    y = g::y0 + kShoeTopRel;
}

void obj_shoe_rotate::animation_end() {
    // The riffle plays once and rests on the squared frame, which the tap prompt waits for. The
    // lacing sound starts here, after the riffle, on the shoe that the cut card marked with
    // lacing.
    image_speed = 0;
    image_index = 6;
    if (lacing == 1) gated(psnd::lace);
}

void obj_shoe_rotate::draw() {
    draw_self();
    plat::Gfx& gx = plat::gfx();
    plat::TextStyle t{plat::Face::SansBold, 15, 0xFFFFFF, 1, plat::HAlign::Center, plat::VAlign::Bottom};
    // The existence test must stay in front of the look at manual, because no cut card stands
    // before timer 0 or after the cut.
    if (image_index >= 6 && lacing == 0 && plat::instance_exists<obj_cut_card>() &&
        plat::instance_first<obj_cut_card>()->manual)
        gx.text(360, g::y0 + 5, "Tap anywhere in the shoe to cut the shoe.", t);
    if (lacing == 1) {
        t.valign = plat::VAlign::Middle;
        t.color = look::gold_mid;
        gx.text(360, g::y0 + 150, "Random lacing of shoe with 1 deck", t);
    }
}

// ---------------- cut card ----------------

void obj_cut_card::create() {
    sum = 0;
    image_freeze = 0;
    image_speed = 0;
    depth = -15;
    sprite = plat::sprite_get("spr_cut_marker");
    const double ax = 289 + static_cast<double>(plat::rng().range(0, 249));
    // The random cut is drawn even when the user will cut; step then replaces the separator from
    // the finger. An ax of 289 gives 83 before the clamp.
    g::separator = clamp_separator(static_cast<int>(ax) - 206);
    if (!cut_by_hand()) {
        // The random cut, at once.
        x = ax;
        y = g::y0 + 88 + kShoeDrop;
        plat::sound_stop_all();
        script_arrange_cut_shoe();
        // The old shoe is replaced rather than reset, so the new one riffles again from frame 0.
        shell::instance_destroy_object<obj_shoe_rotate>();
        shell::activate_objects();
        plat::instance_create<obj_shoe_rotate>(360, g::y0 + kShoeTopRel)->visible = shuffle_shown();
        arm_ctrl(10, 1);
        plat::instance_destroy(this);
        // The card has just destroyed itself, so the set-up of the manual cut below must not run
        // on it.
        return;
    }
    manual = true;
    visible = false;
    // Run at once so that place, tint and separator follow the finger from the start.
    step();
}

void obj_cut_card::step() {
    if (image_freeze == 1) return;
    const plat::Engine& e = plat::engine();
    const double fx = e.mouse_x(), fy = e.mouse_y();
    x = fx;
    y = g::y0 + 88 + kShoeDrop;
    // The release counts too, so the marker does not vanish on the very frame in which the finger
    // lifts to cut.
    visible = (e.touch_held() || e.touch_released()) && finger_in_shoe(fx, fy);
    // The tint tells which part of the shoe the finger is over: x 315 gives frame 0, 316 gives 1
    // and 399 gives 2.
    image_index = fx <= 315 ? 0 : (fx <= 398 ? 1 : 2);
    g::separator = separator_from_finger_x(fx);
}

void obj_cut_card::global_release() {
    // One cut per shoe: a release after it, or outside the shoe, does nothing.
    if (!manual || image_freeze == 1) return;
    const plat::Engine& e = plat::engine();
    if (!finger_in_shoe(e.mouse_x(), e.mouse_y())) return;
    // The cut is taken from the point of release, not from the last step, so a finger that moved
    // in between cuts where it lifted.
    x = e.mouse_x();
    g::separator = separator_from_finger_x(x);
    visible = true;
    sprite = plat::sprite_get("spr_cut_card");
    image_index = 0;
    // From here step leaves the card and the separator alone, and a second release is ignored.
    image_freeze = 1;
    g::cut_done = 1;
    alarm_set(0, shuffle_shown() ? 30 : 1);
}

void obj_cut_card::alarm(int n) {
    if (n != 0) return;
    // Ends the shuffle sound before the cut is heard. Stopping after the gated call would silence
    // the cut as well.
    plat::sound_stop_all();
    if (shuffle_shown()) gated(psnd::cut);
    script_arrange_cut_shoe();
    shell::instance_destroy_object<obj_shoe_rotate>();
    auto* shoe = plat::instance_create<obj_shoe_rotate>(360, g::y0 + kShoeTopRel);
    // Needed for a hand cut with a hidden shuffle: the shoe's create leaves it visible for the
    // tap, and after the cut it has to go.
    shoe->visible = shuffle_shown();
    // Set after create and before the riffle ends, so animation_end finds it and plays the lacing
    // sound.
    shoe->lacing = (g::cut_done == 1 && shuffle_shown()) ? 1 : 0;
    arm_ctrl(10, shuffle_shown() ? 50 : 1);
    plat::instance_destroy(this);
}

// ---------------- lace cards ----------------

void obj_lace_card::create() {
    sprite = plat::sprite_get("spr_lace_card");
    image_speed = 0;
    image_index = 0;
}

void obj_lace_card::step() {
    // Without landed the card would arm timer 0 again on each step after its arrival and put off
    // its own removal.
    if (move_to_shoe != 1 || landed) return;
    if (step_towards(150 + lace_x, g::y0 + 35 + kShoeDrop, brixel() ? 80 : 20)) {
        landed = true;
        image_index = 1;
        alarm_set(0, brixel() ? 1 : 4);
    }
}

void obj_lace_card::alarm(int n) {
    if (n == 0) plat::instance_destroy(this);
}

// ---------------- small shoe and burn ----------------

void obj_shoe_rotate_small::create() {
    sprite = plat::sprite_get("spr_shoe_small");
    depth = -12;
    image_index = 0;
    if (!shuffle_shown()) {
        // Hidden and held in its place; the burn follows at once.
        visible = false;
        image_speed = 0;
        image_index = 6;
        x = 570;
        y = g::y0 + kShoeTopRel;
        gated(brixel() ? psnd::burn_fast : psnd::burn);
        // Makes the burn card within create, as the hidden shoe already stands in its final place.
        step();
        return;
    }
    image_speed = 0.25;
}

void obj_shoe_rotate_small::animation_end() {
    image_speed = 0;
    image_index = 6;
    sliding = true;
}

void obj_shoe_rotate_small::step() {
    if (!shuffle_shown()) {
        x = 570;
        y = g::y0 + kShoeTopRel;
    } else if (sliding) {
        // The slide begins once the riffle is over: 220 units from x 350, which is 22 steps of 10,
        // or 11 steps of 20.
        step_towards(570, g::y0 + kShoeTopRel, brixel() ? 20 : 10);
    }
    // The comparison is exact, so the slide has to end on 570 itself; any other resting place
    // would leave the burn card unmade and the preparation stuck. burn_made keeps later steps from
    // making another.
    if (!burn_made && x == 570 && y == g::y0 + kShoeTopRel) {
        burn_made = true;
        plat::instance_create<obj_burn_card>(565, g::y0 + 28 + kShoeDrop)->stop_x = 470;
    }
}

void obj_shoe_rotate_small::draw() {
    draw_self();
    plat::TextStyle t{plat::Face::SansBold, 16, look::gold_mid, 1, plat::HAlign::Center, plat::VAlign::Middle};
    plat::gfx().text(360, g::y0 + 270, "Mandatory burning of cards at start", t);
}

void obj_burn_card::create() {
    depth = -11;
    spr = std::string(kCardBack);
    if (!shuffle_shown()) {
        visible = false;
        x = stop_x;
        sliding = true;  // it stands on stop_x: turned in its first step
    } else {
        alarm_set(0, brixel() ? 4 : 15);
    }
}

void obj_burn_card::step() {
    if (!sliding || flip_card == 1) return;
    // The small shoe sets stop_x to 470 after making the card, so the x taken in create may be out
    // of date.
    if (!shuffle_shown()) x = stop_x;
    if (step_towards(stop_x, y, 8)) {
        // Latches the turn: later steps return early, and the burn is started from here once.
        flip_card = 1;
        // The turned card is the first of the shoe, index 0, and counts as taken.
        g::curr_card_num = 1;
        spr = card_at(0);
        g::burn_val = burn_value(spr);
        script_burn_cards();
    }
}

void obj_burn_card::alarm(int n) {
    if (n == 0) {
        sliding = true;
    } else if (n == 1) {
        script_burn_cards();
    } else if (n == 2) {
        // End of the preparation: the ceremony's pictures go and the mode's controller takes over.
        shell::instance_destroy_region(0, 17, 831, 606, 0, this);
        shell::activate_objects();
        if (auto* c = ctrl()) c->room_info = 0;
        create_mode_controller(g::mode);
        // The turned card and the burned ones are spent. A burn value of 10 gives 11: indexes 0 to
        // 10 are gone and 11 is the next to deal.
        g::curr_card_num = g::burn_val + 1;
        if (g::mode == "Normal_Play") {
            arm_timer("obj_normal_ctrl", 0, 5);
            arm_timer("obj_normal_ctrl", 8, 6);
        }
    }
}

void obj_burn_card::draw() {
    if (const plat::Sprite* s = card_sprite(spr)) plat::gfx().sprite(*s, 0, x, y, 1, 1, 0, 0xFFFFFF, image_alpha);
}

void script_burn_cards() {
    auto* burn = plat::instance_first<obj_burn_card>();
    auto deal_one = [] {
        g::burn_count += 1;
        const int b = static_cast<int>(g::burn_count);
        auto* c = plat::instance_create<obj_burn_cardX>(573, g::y0 + 38 + kShoeDrop);
        // Two rows of five, 78 units apart: card 1 stops at x 43 and card 5 at 355, both at y0 +
        // 45; card 6 starts the second row at x 43, y0 + 151.
        c->stop_x = b <= 5 ? 78 * b - 35 : 78 * (b - 5) - 35;
        c->stop_y = g::y0 + kShoeDrop + (b <= 5 ? 25 : 131);
        c->depth = -30 - b;  // over the earlier ones
        return c;
    };
    if (!shuffle_shown()) {
        // Hidden, the whole burn is laid in one call with every card already in its place, so one
        // frame is enough before the end step.
        while (g::burn_count < g::burn_val) {
            auto* c = deal_one();
            c->visible = false;
            c->x = c->stop_x;
            c->y = c->stop_y;
        }
        if (burn) burn->alarm_set(2, 1);
        return;
    }
    deal_one();
    if (!burn) return;
    // Shown, each call deals one card and timer 1 calls again until burn_count reaches burn_val.
    // The longer wait before timer 2 leaves the last card time to slide in and be seen.
    if (g::burn_count < g::burn_val) burn->alarm_set(1, brixel() ? 3 : 5);
    else burn->alarm_set(2, brixel() ? 10 : 50);
}

void obj_burn_cardX::create() { sprite = card_sprite(std::string(kCardBack)); }

void obj_burn_cardX::step() { step_towards(stop_x, stop_y, brixel() ? 70 : 20); }

void obj_burn_cardX::draw() {
    if (sprite) plat::gfx().sprite(*sprite, 0, x, y);
}

void register_shoe_prep_art() {
    // The large shoe hangs from its top centre, so x 360 centres it. The small one hangs from its
    // top left corner and at x 570 ends at 710.
    plat::sprite_paint("spr_shoe_rotate", kShoeW, kShoeH, 7, kShoeW / 2, 0,
                       [](int f) { paint_shoe(kShoeW, kShoeH, f); });
    plat::sprite_paint("spr_shoe_small", kSmallW, kSmallH, 7, 0, 0, [](int f) { paint_shoe(kSmallW, kSmallH, f); });
    // With the origin 40 below its top, the marker at y0 + 108 covers y0 + 68 to y0 + 196, inside
    // the shoe's zone. The placed card shares size and origin, so changing the sprite does not
    // make it jump.
    plat::sprite_paint("spr_cut_marker", 16, 128, 3, 8, 40, paint_cut_marker);
    plat::sprite_paint("spr_cut_card", 16, 128, 1, 8, 40, [](int) { paint_cut_marker(3); });
    plat::sprite_paint("spr_lace_card", 30, 42, 2, 15, 0, paint_lace_card);
    plat::sound_define(psnd::cut, plat::synth({{220, 110, 0.09, 0.5, 0.001, 0.04, 0.7}}));
    std::vector<plat::Tone> riffle;
    for (int i = 0; i < 14; ++i) riffle.push_back({1800, 900, 0.025, 0.25, 0.001, 0.012, 0.9, 0, i * 0.035});
    plat::sound_define(psnd::lace, plat::synth(riffle));
    plat::sound_define(psnd::burn, plat::synth({{400, 200, 0.25, 0.3, 0.02, 0.12, 0.85}}));
    plat::sound_define(psnd::burn_fast, plat::synth({{600, 300, 0.12, 0.3, 0.01, 0.06, 0.85}}));
}

}  // namespace core
