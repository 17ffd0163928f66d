#include "core/sequencer.h"

#include "core/card_objects.h"
#include "core/dealing.h"
#include "core/rules/baccarat.h"
#include "core/tracking.h"
#include "platform/vars.h"
#include "shell/globals.h"
#include "shell/routines.h"

namespace core {
namespace {

int total(double v) { return static_cast<int>(v); }

// Turns a third card: the card the counter took last becomes its face.
std::string turn_last_taken(plat::Instance* card) {
    const std::string code = card_at(g::curr_card_num - 1);
    if (auto* c = dynamic_cast<card_object*>(card)) c->spr = code;
    return code;
}

void both_stand() {
    script_process_scoreboard();
    complete_hand(hand_end::both_stood);
}

void arm_sequencer(int n) { arm_timer("obj_time_delays", n, g::time_delay); }

// Closes natural spot 0..3 (Player 9, Banker 9, Player 8, Banker 8): its lose badge goes, and the
// table on screen takes the stake off the spot through its own hook (its ledger and its chips).
void close_spot(int spot) {
    const double* stakes[] = {&g::bet_player9, &g::bet_banker9, &g::bet_player8, &g::bet_banker8};
    plat::Handle<>* badges[] = {&g::p9_outcome, &g::b9_outcome, &g::p8_outcome, &g::b8_outcome};
    if (*stakes[spot] != 0)
        if (plat::Instance* b = badges[spot]->get_any()) plat::instance_destroy(b);
    if (tables.send_spot_chips_off) tables.send_spot_chips_off(spot);
}

}  // namespace

void script_after_1st_4_cards() {
    if (player_draws(total(g::P_total))) arm_sequencer(0);
    else if (banker_draws_against_standing_player(total(g::B_total))) arm_sequencer(7);
    else both_stand();
}

// The eights table completes its hands through complete_hand's "Tambel" row (its other bets, the
// naturals flag and its clear button), so its form takes the same steps.
void script_NEW_after_1st_4_cards() { script_after_1st_4_cards(); }

void obj_time_delays::alarm(int n) {
    const double row = g::y0 + kCardRowY;
    switch (n) {
        case 0:
            plat::instance_create<obj_P3>(kCardEntryX, row);
            card_sound();
            alarm_set(1, static_cast<int>(g::time_delay));
            break;
        case 1: {
            const std::string code = turn_last_taken(plat::instance_first<obj_P3>());
            g::P3_val = card_value(code);
            g::P_total = add_to_total(total(g::P_total), total(g::P3_val));
            if (banker_draws(total(g::B_total), total(g::P3_val))) {
                alarm_set(7, static_cast<int>(g::time_delay));
            } else {
                script_process_scoreboard();
                complete_hand(hand_end::third_card);
            }
            break;
        }
        case 7:
            plat::instance_create<obj_B3>(kCardEntryX, row);
            card_sound();
            alarm_set(8, static_cast<int>(g::time_delay));
            break;
        case 8: {
            const std::string code = turn_last_taken(plat::instance_first<obj_B3>());
            g::B3_val = card_value(code);
            g::B_total = add_to_total(total(g::B_total), total(g::B3_val));
            script_process_scoreboard();
            complete_hand(hand_end::third_card);
            break;
        }
        case 9:
            shell::instance_destroy_object<card_object>();
            shell::activate_objects();
            plat::with_all<obj_scores>([](obj_scores& s) { s.visible = false; });
            alarm_set(10, static_cast<int>(g::time_delay));
            break;
        case 10:
            plat::instance_create<obj_P1>(kCardEntryX, 48);
            card_sound();
            break;
        default: break;
    }
}

void obj_clear_naturals::alarm(int n) {
    if (n == 6) {
        if (g::mode == "Tambel") script_NEW_after_1st_4_cards();
        else script_after_1st_4_cards();
        return;
    }
    if (n < 0 || n > 3) return;
    close_spot(n);
    if (n < 3) alarm_set(n + 1, 5);
}

void register_sequencer_globals() { plat::vars().add("clear_natural_loses", &g::clear_natural_loses); }

}  // namespace core
