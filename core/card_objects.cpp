/*
 * Carries one hand of cards from the first slide to its settlement. obj_P1 starts it, each card's
 * arrival creates the next, and the alarm of obj_B2 runs the script that reads the four codes back
 * from the laced shoe through g::curr_card_num. A natural goes straight to the scoreboard and on
 * to settlement, while another hand goes on through timers or, in Brixel mode, a direct call.
 * Cards, scripts and tables share their state through the globals in g, and g::mode picks the
 * branch at each step. The counter must hold exactly this hand's four cards when they are read.
 */
#include "core/card_objects.h"

#include <cmath>
#include <map>

#include "core/rules/bonfires.h"
#include "core/sequencer.h"
#include "core/tracking.h"
#include "platform/engine/gfx.h"
#include "platform/engine/sound.h"
#include "platform/engine/sprite.h"
#include "shell/app_bar.h"
#include "shell/globals.h"
#include "shell/routines.h"
#include "shell/sounds.h"

namespace core {
namespace {

// Built on first use, so a mode can register during static initialisation whatever the order of
// the source files.
std::map<std::string, std::function<plat::Instance*()>>& controllers() {
    static std::map<std::string, std::function<plat::Instance*()>> m;
    return m;
}

// The card counter before the hand in play's first card.
int hand_first_card = 0;

bool is_mode(const char* m) { return g::mode == m; }

int val(const std::string& code) { return card_value(code); }

// Changes the code alone; the picture follows when show_spr next runs. A null card or an instance
// of another kind is passed over.
void turn(plat::Instance* card, const std::string& code) {
    if (auto* c = dynamic_cast<card_object*>(card)) c->spr = code;
}

// Empty for a missing card and for one still on its back, which is how report_hand tells that no
// third card was drawn.
std::string shown(plat::Instance* card) {
    auto* c = dynamic_cast<card_object*>(card);
    return c && c->spr != kCardBack ? c->spr : std::string();
}

// Both sides count on their own: a 9 to 9 tie raises P9_count and B9_count together.
void count_naturals() {
    if (g::P_total == 9) g::P9_count += 1;
    if (g::B_total == 9) g::B9_count += 1;
    if (g::P_total == 8) g::P8_count += 1;
    if (g::B_total == 8) g::B8_count += 1;
}

// Tells a listener what the objects dealt: the codes the cards show and the totals reached.
void report_hand() {
    if (!on_hand_dealt) return;
    Hand h;
    h.p1 = shown(plat::instance_first<obj_P1>());
    h.b1 = shown(plat::instance_first<obj_B1>());
    h.p2 = shown(plat::instance_first<obj_P2>());
    h.b2 = shown(plat::instance_first<obj_B2>());
    h.p3 = shown(plat::instance_first<obj_P3>());
    h.b3 = shown(plat::instance_first<obj_B3>());
    h.p1_val = static_cast<int>(g::P1_val);
    h.b1_val = static_cast<int>(g::B1_val);
    h.p2_val = static_cast<int>(g::P2_val);
    h.b2_val = static_cast<int>(g::B2_val);
    // Told by the card shown, not by its value: P3_val is 0 before a draw, and a drawn ten is
    // worth 0 in baccarat too.
    h.player_drew = !h.p3.empty();
    h.banker_drew = !h.b3.empty();
    h.p3_val = h.player_drew ? static_cast<int>(g::P3_val) : 0;
    h.b3_val = h.banker_drew ? static_cast<int>(g::B3_val) : 0;
    h.p_total = static_cast<int>(g::P_total);
    h.b_total = static_cast<int>(g::B_total);
    // Two-card totals only: an 8 or 9 reached with a third card is no natural.
    h.natural = !h.player_drew && !h.banker_drew && (is_natural(h.p_total) || is_natural(h.b_total));
    h.decision = decision_of(h.p_total, h.b_total);
    h.cards_used = 4 + (h.player_drew ? 1 : 0) + (h.banker_drew ? 1 : 0);
    on_hand_dealt(h, hand_first_card);
}

// The lose badges of the staked natural spots, at their four places.
void badge_staked_naturals() {
    // Holds pointers to the globals, so the stakes are read at the time of the call and the new
    // badge lands in the spot's own handle.
    struct Spot {
        double* stake;
        plat::Handle<>* outcome;
        double x, y;
    };
    // In each spot's lower left, under its stake text (where the settlement's markers stand).
    const Spot spots[] = {{&g::bet_player9, &g::p9_outcome, 278, 482},
                          {&g::bet_banker9, &g::b9_outcome, 483, 482},
                          {&g::bet_player8, &g::p8_outcome, 278, 537},
                          {&g::bet_banker8, &g::b8_outcome, 483, 537}};
    // A spot without a stake gets no badge, and its outcome handle keeps what it held.
    for (const Spot& s : spots)
        if (*s.stake != 0 && tables.make_lose_badge) *s.outcome = tables.make_lose_badge(s.x, g::y0 + s.y);
}

bool natural_staked() { return g::bet_player9 != 0 || g::bet_banker9 != 0 || g::bet_player8 != 0 || g::bet_banker8 != 0; }

// Calling an empty std::function throws, so a service that no table has set is skipped here.
void call(const std::function<void()>& f) {
    if (f) f();
}

// ---- art ----

constexpr double kCardW = 76, kCardH = 106;

void paint_cut_card(int frame) {
    plat::Gfx& g = plat::gfx();
    g.round_rect(2, 3, kCardW, kCardH + 1, 6, 0x000000, 0.3);
    g.round_rect(0, 0, kCardW - 2, kCardH - 2, 6, 0x111318);
    g.gradient_rect(6, 6, kCardW - 8, kCardH - 8, 0x2A2E38, 0x08090C);
    g.round_rect(3, 3, kCardW - 5, kCardH - 5, 5, 0xD4AF37, 1, true, 2);
    // A gleam that runs down the card.
    const double gy = 10 + frame * 22.0;
    // Frames 0 to 4 put the top of the band at 10, 32, 54, 76 and 98; the last ends at 104, level
    // with the card's lower edge.
    g.rect(8, gy, kCardW - 10, gy + 6, 0xFFFFFF, 0.12);
    plat::TextStyle t{plat::Face::SansBold, 10, 0xD4AF37, 1, plat::HAlign::Center, plat::VAlign::Middle};
    g.text((kCardW - 2) / 2, kCardH / 2 - 8, "CUT", t);
    g.text((kCardW - 2) / 2, kCardH / 2 + 8, "CARD", t);
}

}  // namespace

// A second registration for the same mode replaces the first.
void register_mode_controller(const std::string& mode, std::function<plat::Instance*()> make) {
    controllers()[mode] = std::move(make);
}

// Null for an unknown mode or an empty maker, so the result needs a test before use.
plat::Instance* create_mode_controller(const std::string& mode) {
    auto it = controllers().find(mode);
    return it != controllers().end() && it->second ? it->second() : nullptr;
}

// Finds the timer's owner by name and does nothing when the kind or an instance is missing. Delays
// such as 4 * g::time_delay are doubles, so they are rounded to whole frames: 7.5 becomes 8.
void arm_timer(const char* kind, int n, double frames) {
    const plat::Kind* k = plat::engine().kind_by_name(kind);
    if (!k) return;
    if (plat::Instance* i = plat::engine().first_of(k)) i->alarm_set(n, static_cast<int>(std::lround(frames)));
}

void card_sound() {
    if (g::sound_on == 1) shell::play_sound(shell::snd::card);
}

// ---------------- card objects ----------------

void card_object::create() {
    place_as_back();
    take_card(false);
}

// Sets y but leaves x where the card was created, which is where its slide begins. Clearing
// move_done lets arrive() run once for this card.
void card_object::place_as_back() {
    y = g::y0 + kCardRowY;
    spr = std::string(kCardBack);
    map_sprites(*this, spr);
    image_speed = 0;
    move_done = 0;
}

void card_object::take_card(bool first_of_hand) {
    // Raised before anything else, so after the call the counter stands one past this card's
    // position in the shoe.
    g::curr_card_num += 1;
    if (first_of_hand) {
        // An alert left over from a finished last round is dropped; a pending one makes this the last.
        if (g::last_round == 1) g::last_round_alert = 0;
        // Runs on the first hand after the alert and sets last_round. Were yet another hand to
        // start, the line above would then find last_round at 1 and clear the alert.
        if (g::last_round_alert == 1) g::last_round = 1;
    }
    // Tested after the last-round flags: the hand taking card 402 is not the last, the next one is.
    if (g::curr_card_num == kCutCardNumber) {
        // The test is for equality, so as the count rises by one a card, the alert and the cut
        // card come out once and not again for card 403.
        g::last_round_alert = 1;
        plat::instance_create<obj_black_card>(300, g::y0 + 96);
    }
}

void card_object::show_spr() {
    // A code without a picture leaves shown_ null, so it is looked up again at each call until one
    // is found.
    if (!shown_ || spr != shown_spr_) {
        shown_ = card_sprite(spr);
        shown_spr_ = spr;
    }
    // Without a picture the card keeps the sprite it had.
    if (shown_) sprite = shown_;
}

void card_object::begin_step() { show_spr(); }

// A card turned during this frame's events shows its face in the same frame.
void card_object::draw() {
    show_spr();
    draw_self();
}

void card_object::step() {
    // step_towards stands first in the condition, so it runs every frame, even after arrival.
    // Testing move_done first would stop those calls.
    if (step_towards(target_x(), g::y0 + kCardRowY, g::card_speed) && move_done == 0) {
        // Set before arrive(), so the card's arrival is already on record while the next card is
        // being created.
        move_done = 1;
        arrive();
    }
}

void obj_P1::create() {
    // A hand never starts without the cards it may need: near the shoe's end no hand is dealt and
    // no card is counted.
    if (!can_deal_hand(g::laced_shoe, static_cast<int>(g::curr_card_num))) {
        plat::engine().debug("No hand: the shoe is dealt out");
        plat::instance_destroy(this);
        return;
    }
    // Counted only once the shoe is known to hold enough cards, so a refused hand does not raise
    // the number of games.
    if (is_mode("Simulator") || plat::engine().screen_name() == "BrixelUltraSIM") g::current_game += 1;
    // While the method has won the shoe the first card still counts, then removes itself.
    const bool doomed = g::success == 1;
    // Must be read before take_card raises the counter. With 6 cards dealt it keeps 6, the
    // position of this hand's first card.
    hand_first_card = static_cast<int>(g::curr_card_num);
    place_as_back();
    take_card(true);
    // Removed before it lands, the card never creates obj_B1, so the hand ends here with one card
    // counted.
    if (doomed) plat::instance_destroy(this);
}

void obj_P1::arrive() {
    // Each card is counted as it is created, so creating them one by one keeps the counter in the
    // dealing order that read_first_four relies on.
    plat::instance_create<obj_B1>(kCardEntryX, g::y0 + kCardRowY);
    card_sound();
}

void obj_B1::arrive() {
    plat::instance_create<obj_P2>(kCardEntryX, g::y0 + kCardRowY);
    card_sound();
}

void obj_P2::arrive() {
    plat::instance_create<obj_B2>(kCardEntryX, g::y0 + kCardRowY);
    card_sound();
}

// By now all four cards are created and counted, as the first-four-cards scripts require.
void obj_B2::alarm(int n) {
    if (n != 0) return;
    if (is_mode("Tambel")) script_NEW_process_1st_4_cards();
    else script_process_1st_4_cards();
}

// ---------------- totals and cut card ----------------

void obj_scores::create() {
    g::P_total = 0;
    g::B_total = 0;
    visible = false;
    depth = -5;
}

void obj_scores::draw() {
    plat::Gfx& gx = plat::gfx();
    // Level with the middle of the cards, whose top edge is the row's y.
    const double cy = g::y0 + kCardRowY + kCardH / 2;
    // The Banker's badge fits the gap between the Banker's box (its right edge at 607) and the shoe's
    // mouth (from 640), which would cover the rim of a larger one.
    constexpr double r = 17;
    // Three circles in painting order: a shadow 2 lower, the fill, then the gold rim. The total is
    // a double and is cast to int, or to_string would print "7.000000".
    auto badge = [&](double cx, double total, uint32_t fill) {
        gx.circle(cx, cy + 2, r, 0x000000, 0.35);
        gx.circle(cx, cy, r, fill);
        gx.circle(cx, cy, r, 0xD4AF37, 1, 2);
        plat::TextStyle t{plat::Face::SansBold, 17, 0xFFFFFF, 1, plat::HAlign::Center, plat::VAlign::Middle};
        gx.text(cx, cy, std::to_string(static_cast<int>(total)), t);
    };
    badge(30, g::P_total, 0x2E6FD8);
    badge(623, g::B_total, 0xC0392B);
}

void obj_black_card::create() {
    x = 300;
    y = g::y0 + 96;
    // Looked up by name only, so register_card_art must have painted it before the first cut card.
    sprite = plat::sprite_get("spr_black_card");
    image_speed = 0.1;
    depth = -2;
    alarm_set(0, 10);
    alarm_set(1, 120);
}

void obj_black_card::alarm(int n) {
    if (n == 0) shell::play_sound("cutcard");
    if (n == 1) plat::instance_destroy(this);
}

// ---------------- the hand's scripts ----------------

void script_process_scoreboard() {
    // The listener hears of the hand before the scoreboard scripts run and before the win counts
    // rise. A tie raises neither count.
    report_hand();
    if (g::P_total > g::B_total) {
        script_player_clicked();
        g::P_wins_count += 1;
    } else if (g::P_total < g::B_total) {
        script_banker_clicked();
        g::B_wins_count += 1;
    } else {
        script_tie_clicked();
    }
}

// Reads and turns the first four cards and totals them (steps 1 to 3 of both forms).
static void read_first_four() {
    // The counter stands one past Banker 2: at 10, the hand is at positions 6, 7, 8 and 9, dealt
    // Player, Banker, Player, Banker. Run after a third card was counted, this would read every
    // code one place too late.
    const double n = g::curr_card_num;
    const std::string p1 = card_at(n - 4), b1 = card_at(n - 3), p2 = card_at(n - 2), b2 = card_at(n - 1);
    turn(plat::instance_first<obj_P1>(), p1);
    turn(plat::instance_first<obj_B1>(), b1);
    turn(plat::instance_first<obj_P2>(), p2);
    turn(plat::instance_first<obj_B2>(), b2);
    g::P1_val = val(p1);
    g::B1_val = val(b1);
    g::P2_val = val(p2);
    g::B2_val = val(b2);
    // Clears the third-card values of the hand before, which this hand may never set again.
    g::P3_val = 0;
    g::B3_val = 0;
    g::P_total = add_to_total(static_cast<int>(g::P1_val), static_cast<int>(g::P2_val));
    g::B_total = add_to_total(static_cast<int>(g::B1_val), static_cast<int>(g::B2_val));
    // Shown only now that both totals are set, so the badges do not appear with the zeros of their
    // creation.
    plat::with_all<obj_scores>([](obj_scores& sc) { sc.visible = true; });
}

void script_process_1st_4_cards() {
    read_first_four();
    if (is_natural(static_cast<int>(g::P_total)) || is_natural(static_cast<int>(g::B_total))) {
        // The decision is entered first, because complete_hand runs the bonfires script and
        // settles the bets on top of it.
        script_process_scoreboard();
        complete_hand(hand_end::natural);
        return;
    }
    if (is_mode("Brixel")) {
        script_after_1st_4_cards();
        return;
    }
    // Only these modes look at the natural stakes. With one staked, the badges show at once, timer
    // 0 follows at 30 frames and timer 6 at 50, whatever g::time_delay is; without one, only timer
    // 6 is armed, after g::time_delay.
    const bool table = is_mode("Advisory_Play") || is_mode("Normal_Play") || is_mode("Junket");
    if (table && natural_staked()) {
        g::clear_natural_bets = 1;
        badge_staked_naturals();
        arm_timer("obj_clear_naturals", 0, 30);
        arm_timer("obj_clear_naturals", 6, 50);
    } else {
        arm_timer("obj_clear_naturals", 6, g::time_delay);
    }
}

// The eights table settles a natural here through its own services and does not call
// complete_hand. The naturals flag is set before those services run.
void script_NEW_process_1st_4_cards() {
    read_first_four();
    if (is_natural(static_cast<int>(g::P_total)) || is_natural(static_cast<int>(g::B_total))) {
        g::naturals = 1;
        script_process_scoreboard();
        call(tables.process_naturals_L);
        call(tables.process_other_bets_L);
        call(tables.make_clear_button_L);
        return;
    }
    g::naturals = 0;
    if (natural_staked()) {
        badge_staked_naturals();
        arm_timer("obj_clear_naturals", 0, 35);
        g::clear_natural_loses = 1;
    }
    // Armed with stakes or without, so whether it fires before timer 0 at 35 frames depends on
    // g::time_delay.
    arm_timer("obj_clear_naturals", 6, g::time_delay);
}

void advice_check() {
    if (g::last_round_alert == 1 && g::eos.EOS_processed == 0) {
        // Marked before script_EOS runs. The alert is still 1 in the last hand, and this mark
        // keeps that hand from computing the advice again.
        g::eos.EOS_processed = 1;
        script_EOS();
        if (is_mode("Simulator")) arm_timer("obj_sim_ctrl_new", 2, 30);
    }
}

void complete_hand(hand_end how) {
    const bool natural = how == hand_end::natural;
    // Read before the scripts below run, so one value decides the whole completion. A mode not
    // named below completes nothing.
    const bool last = g::last_round == 1;
    if (is_mode("Advisory_Play")) {
        script_bonfires_light();
        if (natural) call(tables.process_naturals);
        call(tables.process_other_bets);
        call(tables.make_clear_button);
    } else if (is_mode("Normal_Play")) {
        if (natural) call(tables.process_naturals);
        call(tables.process_other_bets);
        call(tables.make_clear_button);
    } else if (is_mode("Junket")) {
        if (natural) call(tables.process_naturals);
        call(tables.process_other_bets);
        call(tables.make_clear_button_J);
    } else if (is_mode("Tambel")) {
        call(tables.process_other_bets_L);
        g::naturals = 1;
        call(tables.make_clear_button_L);
    } else if (is_mode("Simulator")) {
        if (!last) {
            if (natural) count_naturals();
            script_bonfires_light();
            // game_over is read after the bonfires script, so a game that script ends arms no
            // further timer. Swapping the two would test the state of the hand before.
            if (g::fires.game_over == 0) arm_timer("obj_time_delays", 9, 4 * g::time_delay);
        } else {
            script_bonfires_light();
            g::display_end_shoe_msg = 1;
            arm_timer("obj_sim_ctrl_new", 11, how == hand_end::third_card ? 100 : 120);
        }
        advice_check();
    } else if (is_mode("Brixel")) {
        // Here the advice comes before the bonfires script; in the simulator it comes after.
        advice_check();
        if (last) {
            script_bonfires_light();
            g::display_end_shoe_msg = 1;
            arm_timer("obj_bvuhss_ctrl", 11, 3);
        } else {
            if (natural) count_naturals();
            script_bonfires_light();
            if (g::fires.game_over == 0) arm_timer("obj_time_delays", 9, g::time_delay);
        }
    }
}

void register_card_art() {
    plat::sprite_paint("spr_black_card", kCardW, kCardH, 5, 0, 0, paint_cut_card);
    plat::sound_define("cutcard", plat::synth({{880, 660, 0.12, 0.35, 0.002, 0.08, 0, 0.3},
                                               {660, 440, 0.18, 0.35, 0.002, 0.12, 0, 0.3, 0.12}}));
}

}  // namespace core
