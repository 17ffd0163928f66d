#include "eights/screens.h"

#include "core/card_objects.h"
#include "core/scoreboard_panel.h"
#include "core/sequencer.h"
#include "core/shoe_prep.h"
#include "eights/eights.h"
#include "eights/eights_globals.h"
#include "platform/engine/engine.h"
#include "shell/app_bar.h"
#include "shell/globals.h"
#include "shell/options.h"
#include "tables/chips.h"
#include "tables/leave_table.h"
#include "tables/table_places.h"
#include "tables/visit_ledger.h"
#include "shell/screens.h"

namespace eights {

void script_process_naturals_L();
void script_process_other_bets_L();
void register_eights_sounds();
void register_eights_laid_pictures();
void register_marker_kinds();

eights_hooks& hooks() {
    static eights_hooks h;
    return h;
}

namespace {

bool at_eights_table() { return g::mode == "Tambel"; }

// The tables' shared outcome markers, started at the blink clock's frame so all blink in phase.
plat::Instance* own_badge(core::spot_outcome outcome, double x, double y) {
    plat::Instance* b = nullptr;
    if (outcome == core::spot_outcome::won) b = plat::instance_create<tables::obj_bet_win>(x, y);
    else if (outcome == core::spot_outcome::push) b = plat::instance_create<tables::obj_bet_tie>(x, y);
    else b = plat::instance_create<tables::obj_bet_lose>(x, y);
    b->image_index = tables::synchro_frame();
    return b;
}

void register_kinds() {
    for (const plat::Kind* k :
         {obj_tambel_ctrl::static_kind(), obj_house_comm::static_kind(), obj_mat_L::static_kind(),
          obj_888::static_kind(), obj_8888::static_kind(), obj_88888::static_kind(), obj_888888::static_kind(),
          obj_deal_button_L::static_kind(), obj_clear_button_L::static_kind(), ob_clear_bets_L::static_kind(),
          obj_tambel_prompt::static_kind(), obj_tambel_prompt2::static_kind(), obj_1unit::static_kind(),
          obj_8units::static_kind(), obj_yes::static_kind(), obj_no::static_kind(), ob_color_up::static_kind(),
          ob_up::static_kind(), ob_down::static_kind(), ob_change_now::static_kind(), ob_cancel::static_kind()})
        plat::register_kind(k);
    register_marker_kinds();
}

// What the dealing asks of the eights table. The natural spots' lose badges and the closing of a
// lost natural spot are shared with the other tables, so the eights forms sit in front of theirs.
void set_dealing_services() {
    core::table_services& t = core::tables;
    t.process_naturals_L = script_process_naturals_L;
    t.process_other_bets_L = script_process_other_bets_L;
    t.make_clear_button_L = [] { plat::instance_create<obj_clear_button_L>(310, g::y0 + 425); };
    auto lose_badge = t.make_lose_badge;
    t.make_lose_badge = [lose_badge](double x, double y) -> plat::Instance* {
        if (at_eights_table()) {
            // At the eights table the badge takes the place its spot has free, clear of the markers.
            if (const auto s = core::eights::spot_at(x, y - g::y0)) outcome_badge_point(*s, x, y);
            return hooks().make_badge ? hooks().make_badge(core::spot_outcome::lost, x, y) : nullptr;
        }
        return lose_badge ? lose_badge(x, y) : nullptr;
    };
    auto chips_off = t.send_spot_chips_off;
    t.send_spot_chips_off = [chips_off](int spot) {
        if (at_eights_table()) {
            tables::ledger_lose_spot(spot);
            release_markers(static_cast<bet_spot>(spot), "lose");
        } else if (chips_off) {
            chips_off(spot);
        }
    };
}

// The eights table's own branch of the leave-table settlement, its selector reset, its clear
// button's press and its departure.
void set_leave_table_branch() {
    tables::register_leave_branch("Tambel", "TambelGame",
                                  {leave_table_settlement, reset_selectors_for_leave,
                                   [] {
                                       for (plat::Instance* i : plat::engine().of_kind(obj_clear_button_L::static_kind()))
                                           i->tap_press();
                                   },
                                   leave_table_departure});
}

}  // namespace

void register_eights() {
    register_eights_globals();
    register_kinds();
    register_eights_sounds();
    register_eights_laid_pictures();
    register_eights_art();
    hooks() = eights_hooks{};
    hooks().make_badge = own_badge;
    set_dealing_services();
    set_leave_table_branch();
    shell::options_hooks().plaques_controls = [](shell::ob_draw_options&) { exchange_page_build(); };
    core::register_mode_controller("Tambel", [] { return plat::instance_create<obj_tambel_ctrl>(17, 0); });
}

}  // namespace eights

namespace eights {

void register_screens() {
    register_eights();
    plat::engine().set_screen_content(
        "TambelGame",
        [] {
            // The bar first (its creation clears the per-shoe flags), then the shoe preparation and
            // the sequencer, outside the region the preparation clears when it ends.
            tables::begin_table_visit();
            tables::foresee_laid();
            shell::place_app_bar();
            plat::instance_create<core::obj_cut_lace_burn_ctrl>(0, 0);
            plat::instance_create<core::obj_time_delays>(0, 0);
            plat::instance_create<core::obj_clear_naturals>(0, 0);
        },
        [] {
            shell::show_banner();
            if (!plat::instance_exists<core::ob_scoreboard>()) plat::instance_create<core::ob_scoreboard>(10, g::y0 + 300);
        });
    tables::set_first_pictures("TambelGame");
}

}  // namespace eights
