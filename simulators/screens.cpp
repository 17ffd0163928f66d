#include "simulators/screens.h"

#include <string>

#include "core/card_objects.h"
#include "core/dealing.h"
#include "core/info_board.h"
#include "core/screens.h"
#include "core/sequencer.h"
#include "core/tracker.h"
#include "platform/engine/engine.h"
#include "platform/engine/gfx.h"
#include "shell/app_bar.h"
#include "shell/globals.h"
#include "simulators/shoe_sim.h"
#include "tables/table_places.h"
#include "simulators/ultra.h"
#include "simulators/viewer.h"

namespace simulators {
namespace {

using tables::drawn;

// What the shoe's preparation shows after its first frames in both simulators: the cut, the lace,
// the small shoe that burns and the burn card.
constexpr drawn kPreparation[] = {
    {"spr_cut_marker", 2}, {"spr_cut_card"},     {"spr_lace_card", 0}, {"spr_lace_card", 1},
    {"spr_shoe_small", 0}, {"spr_shoe_small", 1}, {"spr_shoe_small", 2}, {"spr_shoe_small", 3},
    {"spr_shoe_small", 4}, {"spr_shoe_small", 5}, {"spr_shoe_small", 6},
};
// What both simulators' controllers lay once the shoe is prepared: the shoe and its cover, the
// bonfires (and their lit frames, which the first hands show), the method's badge, the pause
// button, the scoreboard's marks, and the bonfires' calls with their prompt.
constexpr drawn kSimTable[] = {
    {"spr_shoe_dispenser"},   {"spr_shoe_overlay"},      {"spr_fire_cauldron"},    {"spr_tracker_badge", 1},
    {"spr_fire_ox", 0},       {"spr_fire_ox", 1},        {"spr_fire_ox", 2},       {"spr_fire_ox", 3},
    {"spr_fire_sheep", 0},    {"spr_fire_sheep", 1},     {"spr_fire_sheep", 2},    {"spr_fire_sheep", 3},
    {"spr_fire_goat", 0},     {"spr_fire_goat", 1},      {"spr_fire_goat", 2},     {"spr_fire_goat", 3},
    {"spr_fire_bird", 0},     {"spr_fire_bird", 1},      {"spr_fire_bird", 2},     {"spr_fire_bird", 3},
    {"spr_sim_pause"},        {"spr_board_player"},      {"spr_board_banker"},     {"spr_board_tie"},
    {"spr_marker_call_ox"},   {"spr_marker_call_sheep"}, {"spr_marker_call_goat"}, {"spr_marker_call_bird"},
    {"spr_marker_prompt"},
};
// The shoe simulator's own: its start button (and pressed), BACK and the speed selector's frames.
constexpr drawn kShoeSimOwn[] = {
    {"spr_sim_start", 0},    {"spr_sim_start", 1},    {"spr_button_back"},     {"spr_speed_button", 0},
    {"spr_speed_button", 1}, {"spr_speed_button", 2}, {"spr_speed_button", 3},
};
// The ultra run's preparation begins with the shoe turning.
constexpr drawn kUltraTurning[] = {
    {"spr_shoe_rotate", 0}, {"spr_shoe_rotate", 1}, {"spr_shoe_rotate", 2}, {"spr_shoe_rotate", 3},
    {"spr_shoe_rotate", 4}, {"spr_shoe_rotate", 5}, {"spr_shoe_rotate", 6},
};
// The ultra run's own: the mascot under the run (at 0.8) and its board.
constexpr drawn kUltraOwn[] = {
    {"spr_tracker_mascot", 0, 0.8}, {"spr_old_info_board"}, {"sprBoxIn"}, {"sprPlayer"}, {"sprBanker"},
};

// Every card's face and its back, which the dealing shows within a few hands (each picture is
// made on first asking for it).
void foresee_cards() {
    plat::Gfx& gx = plat::gfx();
    const auto name = [&gx](const std::string& code) {
        if (const plat::Sprite* s = core::card_sprite(code)) gx.foresee_picture(s->name, 0);
    };
    name(std::string(core::kCardBack));
    for (const char suit : std::string_view("shdc"))
        for (const char rank : std::string_view("123456789tjqk")) name(std::string{suit, rank});
}

}  // namespace

void foresee_shoe_sim() {
    tables::foresee(kPreparation);
    tables::foresee(kShoeSimOwn);
    tables::foresee(kSimTable);
    core::foresee_info_board();
    foresee_cards();
}

void foresee_ultra_preparation() {
    tables::foresee(kUltraTurning);
    tables::foresee(kPreparation);
}

void foresee_ultra_shoe() {
    foresee_ultra_preparation();
    tables::foresee(kUltraOwn);
    tables::foresee(kSimTable);
    foresee_cards();
}

void register_screens() {
    register_shoe_sim();
    register_ultra();
    register_viewer();
    plat::engine().set_screen_content(
        "Simulator_new",
        [] {
            // The bar first (its creation clears the per-shoe flags), then the shoe preparation and
            // the sequencer.
            shell::place_app_bar();
            core::place_dealing();
            // What the shoe's preparation and the table after it show, made in the frames of the
            // preparation (the user's cut gives them seconds).
            foresee_shoe_sim();
        },
        core::setup_dealing);
    // Its first frame on a first visit: the shoe turning on its board.
    plat::engine().set_screen_first_pictures("Simulator_new", [] {
        for (const char* name : {"spr_board_panel", "spr_shoe_rotate"}) plat::gfx().foresee_picture(name, 0);
        for (int f = 1; f <= 6; ++f) plat::gfx().foresee_picture("spr_shoe_rotate", f);
        shell::foresee_bar();
    });
    plat::engine().set_screen_content(
        "BrixelUltraSIM",
        [] {
            // The bar first (its creation clears the per-shoe flags every shoe relies on), then the
            // sequencer that deals the hands and the run loop, which prepares each shoe.
            shell::place_app_bar();
            ob_viewer::drop_first_page_ahead();
            plat::instance_create<core::obj_time_delays>(0, 0);
            plat::instance_create<obj_cycles_ctrl>(0, 0);
        },
        [] {
            core::setup_dealing();
            plat::instance_create<core::objMorvaneGraphic>(0, 0);
        });
    // Its first frame on a first visit: the shoe picker, the history and sound buttons, the board.
    plat::engine().set_screen_first_pictures("BrixelUltraSIM", [] {
        for (const char* name : {"spr_ultra_picker", "spr_ultra_history", "spr_ultra_sound", "spr_board_panel"})
            plat::gfx().foresee_picture(name, 0);
        obj_sim_msg::foresee();
        shell::foresee_bar();
    });
    plat::engine().set_screen_content("ViewerMenu", [] {
        shell::place_app_bar();
        ob_viewer::drop_first_page_ahead();
        plat::instance_create<ob_viewer_menu>(0, 0);
    });
    plat::engine().set_screen_content("BrixelViewer", [] {
        shell::place_app_bar();
        plat::instance_create<ob_viewer>(0, 0);
    });
}

}  // namespace simulators
