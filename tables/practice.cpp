/*
 * Plays baccarat against a wallet of 1,000,000 that can be refilled at the table.
 * register_practice paints the pictures and fills the hooks that the dealing calls; after that the
 * controller's create resets the shared g:: state and a short alarm chain builds the table. From
 * then on begin_step watches that state: too little money leads to the out-of-funds dialog, and
 * the last-round flag leads once to the end-of-shoe advice. The dialog freezes the table and then
 * refills in place, leaves for the start menu or restarts the screen, passing the new wallet to
 * the next create through g:: fields. Wallet changes go to the ledger first and are followed by
 * mirror_money.
 */
#include "tables/practice.h"

#include <algorithm>
#include <memory>

#include "core/card_objects.h"
#include "core/core_globals.h"
#include "core/info_board.h"
#include "core/method_markers.h"
#include "core/new_shoe_button.h"
#include "core/scoreboard_panel.h"
#include "core/tracker.h"
#include "core/tracking.h"
#include "platform/engine/gfx.h"
#include "platform/engine/sprite.h"
#include "shell/app_bar.h"
#include "shell/globals.h"
#include "shell/look.h"
#include "shell/routines.h"
#include "shell/sounds.h"
#include "shell/start_menu.h"
#include "tables/chips.h"
#include "tables/leave_table.h"
#include "tables/mats.h"
#include "tables/settlement.h"
#include "tables/table_buttons.h"
#include "tables/table_places.h"
#include "tables/tables_globals.h"
#include "tables/visit_ledger.h"

namespace tables {
namespace {

// The world region that view 2 shows over the table: the advice panel right of the 720-unit table.
constexpr double kPanelX = 780, kPanelY = 250, kPanelW = 666, kPanelH = 393;
// What stands in the panel, kept inside its rim: the method badge and the end-of-shoe message.
constexpr double kBadgeScale = 0.75;
// Leaves 12 units free on both sides of the panel: the span is 792 to 1434, and a message 678 wide
// is scaled by 642 / 678, about 0.947.
constexpr double kMessageX = kPanelX + 12, kMessageScale = (kPanelW - 24) / 678.0;

// Sizes in a layout 720 units wide. The pictures are painted at these sizes, and the dialog
// multiplies them by the GUI width over 720 when it places and draws them.
constexpr double kBoxW = 600, kBoxH = 340, kButtonW = 160, kButtonH = 64;

// What the practice table lays after the felt: the advice panel's button and the statistics, then
// in the panel (room coordinates right of the table) the cauldrons, the bonfire animals and the
// method badge, drawn smaller (236 wide) so that it ends inside the panel, right of the bird.
constexpr place kPracticePlaces[] = {
    {make<obj_show_advisory>, 550, 343},
    {make<shell::obj_show_stats>, 622, 15},
    {make<core::obj_cauldron>, 862, 356, from::top},
    {make<core::obj_cauldron>, 958, 356, from::top},
    {make<core::obj_cauldron>, 1054, 356, from::top},
    {make<core::obj_cauldron>, 1150, 356, from::top},
    {make<core::obj_ox>, 880, 312, from::top},
    {make<core::obj_sheep>, 976, 312, from::top},
    {make<core::obj_goat>, 1072, 312, from::top},
    {make<core::obj_bird>, 1168, 312, from::top},
    {make<core::obj_pella_ruon>, 1256, 312, from::top, kBadgeScale},
};

// Owns the picture that the open dialog shows, while ob_dialog::snapshot only borrows it. There is
// one slot, so there may be one dialog at a time: a second create would free the picture the first
// still points to. open_out_of_funds_dialog keeps to this by checking for an existing dialog.
std::unique_ptr<plat::Sprite> g_snapshot;

void destroy_cards() {
    for (const plat::Kind* k : {core::obj_P1::static_kind(), core::obj_P2::static_kind(), core::obj_P3::static_kind(),
                                core::obj_B1::static_kind(), core::obj_B2::static_kind(), core::obj_B3::static_kind()})
        shell::instance_destroy_object(k);
}

// Frame 1 is the touched look: the caller's gradient gives way to gold and the lettering turns
// dark to stay readable on it. The rim is drawn after the gradient so that it covers the
// gradient's square edges.
void paint_dialog_button(int frame, const char* l1, const char* l2, uint32_t top, uint32_t bottom) {
    plat::Gfx& gx = plat::gfx();
    const bool hover = frame == 1;
    gx.round_rect(2, 4, kButtonW - 1, kButtonH - 1, 16, 0x000000, 0.35);
    gx.round_rect(1, 1, kButtonW - 3, kButtonH - 4, 15, bottom);
    gx.gradient_rect(8, 3, kButtonW - 10, kButtonH - 8, hover ? 0xF5D77A : top, hover ? 0xD4AF37 : bottom);
    gx.round_rect(1, 1, kButtonW - 3, kButtonH - 4, 15, look::gold_mid, 1, true, 2.5);
    const uint32_t ink = hover ? look::navy_deep : look::gold_light;
    gx.text((kButtonW - 2) / 2, 20, l1, look::text(plat::Face::SansBold, 11, ink));
    gx.text((kButtonW - 2) / 2, 38, l2, look::text(plat::Face::SansBold, 11, ink));
}

// Has to run before the pictures are looked up by name, as obj_show_advisory::create keeps the
// result of a single lookup. The box and the dialog buttons have their origin in the middle, so
// draw_gui places them by their centres; the show-advice button has its origin at the top left.
void paint_art() {
    plat::sprite_paint("spr_table_dialog_box", kBoxW, kBoxH, 1, kBoxW / 2, kBoxH / 2, [](int) {
        plat::Gfx& gx = plat::gfx();
        gx.round_rect(4, 8, kBoxW, kBoxH, 26, 0x000000, 0.4);
        gx.round_rect(0, 0, kBoxW - 4, kBoxH - 6, 24, look::navy_deep);
        gx.gradient_rect(10, 10, kBoxW - 14, kBoxH - 16, 0x1B2C55, look::navy_deep);
        gx.round_rect(0, 0, kBoxW - 4, kBoxH - 6, 24, look::gold_mid, 1, true, 3);
        gx.round_rect(8, 8, kBoxW - 12, kBoxH - 14, 18, look::gold_light, 0.4, true, 1);
        gx.text((kBoxW - 4) / 2, 40, "OUT OF CHIPS", look::text(plat::Face::SerifBold, 20, look::gold));
    });
    plat::sprite_paint("spr_table_btn_refill", kButtonW, kButtonH, 2, kButtonW / 2, kButtonH / 2,
                       [](int f) { paint_dialog_button(f, "REFILL", "& CONTINUE", 0x1E8449, 0x0B4A2A); });
    plat::sprite_paint("spr_table_btn_menu", kButtonW, kButtonH, 2, kButtonW / 2, kButtonH / 2,
                       [](int f) { paint_dialog_button(f, "MAIN", "SCREEN", 0x1B3F7A, 0x0C2148); });
    plat::sprite_paint("spr_table_btn_newshoe", kButtonW, kButtonH, 2, kButtonW / 2, kButtonH / 2,
                       [](int f) { paint_dialog_button(f, "REFILL &", "NEW SHOE", 0x7B241C, 0x4A120D); });
    // The four frames make the fire pulse: the outer glow's opacity climbs through 0.6, 0.7, 0.8
    // and 0.9 while the rim alternates between two golds.
    plat::sprite_paint("spr_table_show_advice", 150, 56, 4, 0, 0, [](int f) {
        plat::Gfx& gx = plat::gfx();
        gx.round_rect(2, 4, 149, 55, 16, 0x000000, 0.35);
        gx.round_rect(1, 1, 147, 52, 15, look::navy);
        gx.round_rect(1, 1, 147, 52, 15, f % 2 ? look::gold_light : look::gold_mid, 1, true, 2.5);
        gx.circle(26, 27, 9, 0xE67E22, 0.6 + 0.1 * f);
        gx.circle(26, 29, 5, 0xF5D77A);
        gx.text(88, 18.5, "HOLD FOR", look::text(plat::Face::SansBold, 10.5, look::gold_light));
        gx.text(88, 36, "BONFIRES", look::text(plat::Face::SansBold, 11.5, look::gold_light));
    });
}

// The lose badge that the dealing puts on a staked natural spot of a hand without a natural.
plat::Instance* make_lose_badge(double x, double y) {
    plat::Instance* b = plat::instance_create<obj_bet_lose>(x, y);
    b->image_index = 0;
    return b;
}

// The chips of a natural spot closed by the dealing leave the table.
void send_spot_chips_off(int spot) {
    // The ledger writes the stake off at once; the chips are only flagged to move and are not
    // destroyed here. The spot number is cast unchecked, so the caller must pass a valid
    // core::bet_spot value.
    ledger_lose_spot(spot);
    for (plat::Instance* c : plat::engine().of_kind(spot_chip_kind(static_cast<core::bet_spot>(spot))))
        static_cast<spot_chip*>(c)->move_lose = 1;
}

}  // namespace

// ---------------- controller ----------------

void obj_advisory_ctrl::create() {
    advisory_initial_msg = 1;
    g::min_bet = 1000;
    g::max_bet = 1000000000;
    // The practice wallet is the table's money for this visit (never stored).
    core::ledger_load(ledger(), g::balance_continue == 1 ? g::balance_carried_fwd : kPracticeWallet);
    mirror_money();
    g::chip_selected_status = 0;
    // Holds back the funds test in begin_step until build_table sets this to 1, so that the dialog
    // cannot open over a table that is not yet laid.
    g::chips_created = 0;
    g::show_place_bet_msg = 1;
    core::reset_dealt_shoe(true);
    g::card_speed = 75;
    g::naturals_disable = 0;
    g::fires.game_over = 0;
    g::time_delay = 3;
    g::P9_count = g::P8_count = g::B9_count = g::B8_count = g::P_wins_count = g::B_wins_count = 0;
    g::clear_lose_bets = g::clear_win_bets = g::clear_tie_bets = 0;
    g::last_round_alert = g::last_round = g::display_end_shoe_msg = 0;
    g::clear_natural_bets = 0;
    g::eos.EOS1 = g::eos.EOS2 = g::eos.EOS3 = "N";
    g::eos.EOS_solutions = 0;
    // Latch for the end-of-shoe advice: at 0 a last-round alert may show it, and
    // show_end_of_shoe_advice sets it to 1 so that it appears once per shoe.
    g::eos.EOS_processed = 0;
    draw_last = 0;
    depth = 90;
    // Alarm 3 fires after five steps and sets alarm 0 for one step later, which calls build_table.
    alarm_set(3, 5);
}

void obj_advisory_ctrl::build_table() {
    // CLEAR BETS is made first at this table.
    plat::instance_create<ob_clear_bets>(120, g::y0 + 756);
    // A relative shift, so build_table must run once per screen: a second run would leave the
    // scoreboards 140 units higher instead of 70.
    plat::with_all<core::ob_scoreboard>([](core::ob_scoreboard& b) { b.y -= 70; });
    lay_felt({.mat = make<obj_mat>, .deal = make<obj_deal_button>});
    lay(kPracticePlaces);
    if (g::balance > 0) shell::play_sound(kPlaceBetsSound);
    g::chips_created = 1;
    create_chip_rack({0, 623, 189, 232, 298, 365, 444, 533});
}

void obj_advisory_ctrl::begin_step() {
    // A player with 900 left and a minimum bet of 1000 is out of funds only when nothing is
    // staked, since a standing bet may still win. The idle test lets the 30-step countdown run
    // out; without it every step would start it again.
    if (g::chips_created == 1 && g::balance < g::min_bet && g::bet_total == 0 && alarm_idle(9)) alarm_set(9, 30);
    // From card number 358 on the natural bets are off, and they stay off until create clears the
    // flag for the next shoe.
    if (g::curr_card_num > 357) g::naturals_disable = 1;
    if (g::last_round_alert == 1 && g::eos.EOS_processed == 0) show_end_of_shoe_advice();
}

// Clears the current prompts, then lays the message and its bet markers from left to right in the
// panel. EOS_solutions picks the layout and EOS1 picks the side that comes first. With three
// solutions and EOS1 "Red", banker stands at 853, player at 969 and tie at 1186.
void obj_advisory_ctrl::show_end_of_shoe_advice() {
    using plat::instance_create;
    g::eos.EOS_processed = 1;
    // Must come before EOS_solutions and EOS1 are read below, which create left at 0 and "N".
    core::script_EOS();
    shell::instance_destroy_object<core::obj_prompt>();
    // The old markers go before the new ones are made, because both are of the same kinds and a
    // later removal by kind would take the new ones too.
    shell::instance_destroy_object<core::obj_bet_player>();
    shell::instance_destroy_object<core::obj_bet_banker>();
    shell::instance_destroy_object<core::obj_bet_tie1>();
    shell::instance_destroy_object<core::obj_msg_nextbet>();
    shell::activate_objects();
    shell::play_sound(core::sound_name(core::method_sound::advice));
    const int n = g::eos.EOS_solutions;
    // With two or three solutions the first one is taken as either player or banker, so anything
    // other than "Blue" counts as banker. Only the single-solution case also tests for "Red" and
    // "Tie".
    const bool blue = g::eos.EOS1 == "Blue";
    std::vector<plat::Instance*> made;
    auto player = [&](double x) { made.push_back(instance_create<core::obj_bet_player>(x, 516)); };
    auto banker = [&](double x) { made.push_back(instance_create<core::obj_bet_banker>(x, 516)); };
    auto tie = [&](double x) { made.push_back(instance_create<core::obj_bet_tie1>(x, 516)); };
    if (n == 0) {
        instance_create<core::obj_EOS_0_msg>(kMessageX, 418);
    } else if (n == 1) {
        instance_create<core::obj_EOS_1_msg>(kMessageX, 418);
        if (g::eos.EOS1 == "Blue") player(853);
        else if (g::eos.EOS1 == "Red") banker(853);
        else if (g::eos.EOS1 == "Tie") tie(853);
    } else if (n == 2) {
        draw_last = 1;
        instance_create<core::obj_EOS_2_msg>(kMessageX, 418);
        blue ? player(853) : banker(853);
        tie(1068);
    } else {
        draw_last = 1;
        instance_create<core::obj_EOS_3_msg>(kMessageX, 418);
        if (blue) {
            player(853);
            banker(969);
        } else {
            banker(853);
            player(969);
        }
        tie(1186);
    }
    // The new markers take over the current frame of an animal already on the table, so that they
    // start in step with it: the ox when it is lit, otherwise the sheep. If that animal does not
    // exist, they keep their own frame.
    const plat::Instance* pulse = g::fires.ox_lit == 1 ? static_cast<plat::Instance*>(plat::instance_first<core::obj_ox>())
                                                       : plat::instance_first<core::obj_sheep>();
    for (plat::Instance* m : made)
        if (pulse) m->image_index = pulse->image_index;
    // The message (678 wide) is drawn to the panel's inner width.
    plat::with_all<core::eos_message>([](core::eos_message& m) { m.image_xscale = m.image_yscale = kMessageScale; });
}

void obj_advisory_ctrl::alarm(int n) {
    switch (n) {
        case 3:
            // Makes the build a one-time event: a later alarm 3 finds the flag at 0 and does not
            // lay the table again.
            if (advisory_initial_msg == 1) {
                advisory_initial_msg = 0;
                alarm_set(0, 1);
            }
            break;
        case 0: build_table(); break;
        case 9:
            if (g::refilled == 0 && !plat::instance_exists<ob_dialog>()) open_out_of_funds_dialog();
            break;
        case 4: {
            plat::engine().views[2].visible = false;
            // All three clear flags are up before the payout object's alarm, set below for the
            // next step, can act on them. The advice panel is hidden first so that it does not
            // cover the table meanwhile.
            g::clear_lose_bets = g::clear_win_bets = g::clear_tie_bets = 1;
            // The first hand of a shoe has no payout object left from an earlier Clear: make one.
            obj_payout* p = plat::instance_first<obj_payout>();
            if (!p) p = plat::instance_create<obj_payout>(20, 610);
            p->alarm_set(0, 1);
            break;
        }
        case 6:
            shell::instance_destroy_object<core::obj_SRA25>();
            shell::activate_objects();
            // The button goes before the 45-step wait for alarm 7, so it cannot be pressed during
            // that time.
            shell::instance_destroy_object<obj_clear_button>();
            alarm_set(7, 45);
            break;
        case 7:
            plat::with_all<core::obj_new_shoe_button>(
                [](core::obj_new_shoe_button& b) { b.image_index = core::obj_new_shoe_button::kReady; });
            // Without this permission only the new-shoe button changes to ready. With it, the
            // CLEAR BETS button gets its alarm 11 and the hand flags drop, so that no hand counts
            // as running or finished.
            if (g::can_restart_advisory == 1) {
                if (ob_clear_bets* c = plat::instance_first<ob_clear_bets>()) c->alarm_set(11, 1);
                g::playing_hand = 0;
                g::hand_finished = 0;
            }
            break;
        default: break;
    }
}

void obj_advisory_ctrl::draw() {
    plat::Gfx& gx = plat::gfx();
    // The advice panel's cloth, seen only through view 2.
    gx.round_rect(kPanelX, kPanelY, kPanelX + kPanelW, kPanelY + kPanelH, 20, look::navy_deep);
    gx.gradient_rect(kPanelX + 8, kPanelY + 8, kPanelX + kPanelW - 8, kPanelY + kPanelH - 8, 0x17305E, look::navy_deep);
    gx.round_rect(kPanelX + 2, kPanelY + 2, kPanelX + kPanelW - 2, kPanelY + kPanelH - 2, 18, look::gold_mid, 1, true,
                  3);
    gx.text(kPanelX + kPanelW / 2, kPanelY + 26, "THE METHOD", look::text(plat::Face::SerifBold, 14, look::gold));
    // The linking words belong to the layouts with two or three solutions, the ones for which
    // show_end_of_shoe_advice sets draw_last.
    if (draw_last != 1) return;
    const plat::TextStyle t = look::text(plat::Face::SansBold, 10, look::player_blue);
    // These positions fall between the markers: "OR" at 950 between 853 and 969, "Also consider"
    // at 1117 before the tie at 1186. Moving a marker in show_end_of_shoe_advice means moving the
    // words here.
    if (g::eos.EOS_solutions == 3) {
        gx.text(950, 539, "OR", t);
        gx.text(1117, 529, "Also consider", t);
        gx.text(1117, 549, "Additional Bet on", t);
    } else if (g::eos.EOS_solutions == 2) {
        gx.text(1001, 529, "Also consider", t);
        gx.text(1001, 549, "Additional Bet on", t);
    }
}

void obj_advisory_ctrl::key_press(const plat::KeyEvent& k) {
    // The L key calls the last round by hand, from column 4 of the board on. It only raises the
    // flag; begin_step shows the advice, and pressing again changes nothing once that has been
    // done.
    if (k.key == plat::Key::Char && (k.ch == 'L' || k.ch == 'l') && g::board.curr_col > 3) g::last_round_alert = 1;
}

// ---------------- out-of-funds dialog ----------------

void open_out_of_funds_dialog() {
    if (!plat::instance_exists<ob_dialog>()) plat::instance_create<ob_dialog>(0, 0);
}

void ob_dialog::create() {
    depth = -9000;
    // Taken before the cards and the deal button are destroyed, so that the picture behind the
    // dialog still shows them.
    g_snapshot = plat::gfx().screen_copy_picture();
    snapshot = g_snapshot.get();
    destroy_cards();
    shell::instance_destroy_object<obj_deal_button>();
    g::refilled = 0;
}

void ob_dialog::destroy() {
    g_snapshot.reset();
    snapshot = nullptr;
}

// Both step and draw_gui use this rectangle, so the touch area matches the drawn button. At a GUI
// width of 720 the scale is 1 and the centres are 190, 360 and 530, which gives spans of 110 to
// 270, 280 to 440 and 450 to 610, with gaps of 10.
void ob_dialog::button_rect(int which, double& x, double& y, double& w, double& h) const {
    const plat::Engine& e = plat::engine();
    const double gw = e.gui_w(), gh = e.gui_h(), s = gw / 720;
    const double xx1 = gw / 2 - kBoxW * s / 2 + kButtonW * s / 2 + 50 * s;
    const double xx2 = gw / 2 + kBoxW * s / 2 - kButtonW * s / 2 - 50 * s;
    const double cx = which == 0 ? gw / 2 : which == 1 ? xx1 : xx2;
    w = kButtonW * s;
    h = kButtonH * s;
    x = cx - w / 2;
    y = gh / 2 + 50 - h / 2;
}

void ob_dialog::step() {
    plat::Engine& e = plat::engine();
    // Repeated each step, so that anything woken in the meantime is frozen again, except while the
    // options are open. The fade is spared because two of the three choices run through it.
    if (keep_frozen && !shell::options_open()) {
        e.deactivate_all({shell::ob_fadein::static_kind()}, this);
        shell::activate_objects();
    }
    // Touches are ignored while one of these alarms is counting, so a second tap cannot add
    // another choice to the first.
    if (!alarm_idle(0) || !alarm_idle(1) || !alarm_idle(3) || !alarm_idle(4)) return;  // a choice is under way
    for (int b = 0; b < 3; ++b) {
        double bx, by, bw, bh;
        button_rect(b, bx, by, bw, bh);
        const double tx = e.touch_gui_x(), ty = e.touch_gui_y();
        // The choice falls where the finger is lifted: sliding off a button before release cancels
        // it, and a touch exactly on the edge does not count.
        const bool over = (e.touch_held() || e.touch_released()) && tx > bx && tx < bx + bw && ty > by && ty < by + bh;
        button_frame[static_cast<size_t>(b)] = over && e.touch_held() ? 1 : 0;
        if (over && e.touch_released()) {
            if (b == 0) {
                e.debug("Option: Refill Continue");
                alarm_set(0, 1);
            } else if (b == 1) {
                e.debug("Option: Main Screen");
                // The number handed to the fade is the case of alarm() that carries out the
                // choice: 3 leaves the table, 4 restarts it.
                shell::fade_in(this, 3);
                e.foresee_screen("StartMenu");
            } else {
                e.debug("Option: Refill, New Shoe");
                shell::fade_in(this, 4);
            }
            return;
        }
    }
}

void ob_dialog::alarm(int n) {
    plat::Engine& e = plat::engine();
    switch (n) {
        case 0:
            // The wallet is set, not added to: 900 left becomes 1,000,000, not 1,000,900.
            core::ledger_set_wallet(ledger(), kPracticeWallet);
            mirror_money();
            // Cleared before everything is woken; otherwise the next step of this dialog would
            // freeze the table again.
            keep_frozen = false;
            e.activate_all();
            alarm_set(1, 1);
            break;
        case 1:
            g::P_total = 0;
            g::B_total = 0;
            g::refilled = 1;
            // Puts back the deal button that create removed, at the place where the CLEAR button
            // also appears during a hand. The check avoids a second one.
            if (!plat::instance_exists<obj_deal_button>()) plat::instance_create<obj_deal_button>(310, g::y0 + 425);
            e.debug("Deal Button Created");
            plat::instance_destroy(this);
            break;
        case 3: e.goto_screen("StartMenu"); break;
        case 4:
            core::ledger_set_wallet(ledger(), kPracticeWallet);
            mirror_money();
            // The restarted table's create loads its wallet from this pair, so both must be set
            // before restart_screen. With only the flag set, an older carried amount would come
            // back in place of the refill.
            g::balance_continue = 1;
            g::balance_carried_fwd = kPracticeWallet;
            e.restart_screen();
            break;
        default: break;
    }
}

void ob_dialog::draw_gui() {
    plat::Gfx& gx = plat::gfx();
    const plat::Engine& e = plat::engine();
    const double gw = e.gui_w(), gh = e.gui_h(), s = gw / 720;
    // Starting from -0.5 delays the fade: the box stays invisible for six draws, shows from the
    // seventh, and the message follows at the eighteenth, when the value reaches 0.94.
    opacity = std::min(1.0, opacity + 0.08);
    // Each draw covers a fifth of the remaining distance, so at scale 1 the box grows through 0.2,
    // 0.36 and 0.488 and nears full size without overshooting.
    zoom += (s - zoom) / 5;
    const double a = std::max(0.0, opacity);
    // The picture is drawn at full strength from the first draw and stands in for the frozen
    // table; only the dark layer over it fades in, up to half opacity.
    if (snapshot) gx.sprite_stretched(*snapshot, 0, 0, 0, gw, gh);
    gx.rect(0, 0, gw, gh, 0x000000, a * 0.5);
    if (const plat::Sprite* box = plat::sprite_get("spr_table_dialog_box"))
        gx.sprite(*box, 0, gw / 2, gh / 2, zoom, zoom, 0, 0xFFFFFF, a);
    if (opacity >= 0.9) {
        plat::TextStyle t = look::text(plat::Face::SansBold, 20, 0xFFE14D, plat::HAlign::Center, plat::VAlign::Top);
        t.scale = s;
        gx.text_ext(gw / 2, gh / 2 - 70 * s, "You do not have enough funds to continue", -1, (kBoxW - 80) * s, t);
    }
    // In the order of button_rect and button_frame: centre, left, right. A change of order here
    // must be made in step as well, where the index decides what happens.
    const char* names[] = {"spr_table_btn_refill", "spr_table_btn_menu", "spr_table_btn_newshoe"};
    for (int b = 0; b < 3; ++b) {
        double bx, by, bw, bh;
        button_rect(b, bx, by, bw, bh);
        if (const plat::Sprite* sp = plat::sprite_get(names[b]))
            gx.sprite(*sp, button_frame[static_cast<size_t>(b)], bx + bw / 2, by + bh / 2, s, s, 0, 0xFFFFFF, a);
    }
}

// ---------------- show-advice button ----------------

void obj_show_advisory::create() {
    sprite = plat::sprite_get("spr_table_show_advice");
    image_speed = 0.1;
    image_alpha = 0;
    depth = -20;
    // A view of its own: another table's panel may have left its choices in this one.
    plat::View& v = plat::engine().views[2];
    v = plat::View{};
    // The view's window is exactly the panel that the controller draws beside the table, and the
    // port has the same size, so it appears unscaled. It covers 21 to 687 of the table's 720
    // units.
    v.x = kPanelX;
    v.y = kPanelY;
    v.w = kPanelW;
    v.h = kPanelH;
    v.port_x = 21;
    v.port_y = g::y0 + 409;
    v.port_w = kPanelW;
    v.port_h = kPanelH;
}

// Fades the button in over 25 steps.
void obj_show_advisory::step() { image_alpha = std::min(1.0, image_alpha + 0.04); }

void obj_show_advisory::tap_hold() { plat::engine().views[2].visible = true; }

void obj_show_advisory::global_release() { plat::engine().views[2].visible = false; }

// ---------------- registration ----------------

void register_practice() {
    // What build_table lays, made in the frames of the shoe's preparation.
    set_laid_pictures("AdvisoryPlay", [] {
        // Kept by hand alongside kPracticePlaces: the button's four frames, the fire pictures and
        // the badge at the same kBadgeScale. A change to what is laid there needs a matching
        // change here.
        static constexpr drawn kOwn[] = {
            {"spr_table_show_advice", 0}, {"spr_table_show_advice", 1}, {"spr_table_show_advice", 2},
            {"spr_table_show_advice", 3}, {"spr_fire_cauldron"},        {"spr_fire_ox"},
            {"spr_fire_sheep"},           {"spr_fire_goat"},            {"spr_fire_bird"},
            {"spr_tracker_badge", 1, kBadgeScale},
        };
        foresee_money_table(kOwn);
    });
    register_tables_globals();
    register_chips();
    register_mats();
    register_table_buttons();
    paint_art();
    for (const plat::Kind* k : {obj_advisory_ctrl::static_kind(), ob_dialog::static_kind(),
                                obj_show_advisory::static_kind()})
        plat::register_kind(k);
    // Each of these slots holds one function, so a later assignment to the same slot replaces the
    // practice table's version. The functions assigned here capture nothing and find their objects
    // when they are called.
    core::tables.process_naturals = script_process_naturals;
    core::tables.process_other_bets = script_process_other_bets;
    core::tables.make_clear_button = [] { plat::instance_create<obj_clear_button>(310, g::y0 + 425); };
    core::tables.make_lose_badge = make_lose_badge;
    core::tables.send_spot_chips_off = send_spot_chips_off;
    shell::bar_hook_set().script_game_end = script_game_end;
    register_table_leave_branches();
    // The mode name has an underscore while the key of the picture list above has none; they are
    // separate strings and cannot be swapped.
    core::register_mode_controller("Advisory_Play", [] { return plat::instance_create<obj_advisory_ctrl>(17, 0); });
}

}  // namespace tables
