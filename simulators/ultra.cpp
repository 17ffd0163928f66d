#include "simulators/ultra.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/card_objects.h"
#include "core/info_board.h"
#include "core/method_markers.h"
#include "core/shoe_prep.h"
#include "core/tracker.h"
#include "core/tracking.h"
#include "platform/datetime.h"
#include "platform/engine/gfx.h"
#include "platform/engine/sprite.h"
#include "platform/storage.h"
#include "platform/vars.h"
#include "shell/geometry.h"
#include "shell/globals.h"
#include "shell/look.h"
#include "shell/routines.h"
#include "shell/sounds.h"
#include "shell/start_menu.h"
#include "simulators/record.h"
#include "simulators/screens.h"
#include "simulators/shoe_sim.h"

namespace simulators {
namespace {

using plat::Face;
using plat::HAlign;
using plat::VAlign;

plat::Gfx& gx() { return plat::gfx(); }

constexpr double kStripW = 640, kStripH = 96;
constexpr double kHistoryW = 300, kHistoryH = 62;
constexpr double kSoundW = 64, kSoundH = 44;
// The notice's card spans 10 to 710; its lines keep 24 units inside the card's gold frame.
constexpr double kMsgW = 652, kMsgCardW = 700;

// The strip of eight shoe counts: gold-rimmed navy with felt cells; frame 1 + zone shows that zone
// lit (frames 1 to 8), frame 0 none.
void paint_strip(int frame) {
    plat::Gfx& g = gx();
    g.round_rect(3, 5, kStripW, kStripH, 18, 0x000000, 0.35);
    g.round_rect(0, 0, kStripW - 3, kStripH - 5, 18, look::navy);
    g.gradient_rect(4, 4, kStripW - 7, kStripH - 9, 0x1C2F5C, look::navy_deep);
    g.round_rect(0, 0, kStripW - 3, kStripH - 5, 18, look::gold_mid, 1, true, 3);
    for (int i = 0; i < 8; ++i) {
        const double l = 1 + i * kPickerZone + 5, r = l + kPickerZone - 10;
        const bool lit = frame == i + 1;
        g.round_rect(l, 12, r, kStripH - 17, 12, lit ? look::gold_mid : look::felt);
        g.round_rect(l, 12, r, kStripH - 17, 12, lit ? look::gold_light : look::gold_deep, 1, true, 1.5);
        plat::TextStyle t = look::text(Face::SansBold, 22, lit ? look::navy : look::ivory);
        g.text((l + r) / 2, 38, std::to_string(kPickerCounts[i]), t);
        plat::TextStyle s = look::text(Face::Sans, 10.5, lit ? look::navy : look::gold);
        g.text((l + r) / 2, 64, kPickerCounts[i] == 1 ? "SHOE" : "SHOES", s);
    }
}

void paint_history(int frame) {
    plat::Gfx& g = gx();
    const double off = frame == 1 ? 2 : 0;
    g.round_rect(3, 5, kHistoryW, kHistoryH, kHistoryH / 2, 0x000000, 0.35);
    g.round_rect(off, off, kHistoryW - 3 + off, kHistoryH - 5 + off, (kHistoryH - 5) / 2, look::gold_mid);
    g.gradient_rect(4 + off, 4 + off, kHistoryW - 7 + off, kHistoryH - 9 + off, frame == 1 ? 0x0A1328 : 0x2B4A9A,
                    frame == 1 ? 0x2B4A9A : 0x13204A);
    // A small ledger icon left of the label.
    const double ix = 42 + off, iy = kHistoryH / 2 - 2 + off;
    g.round_rect(ix - 14, iy - 15, ix + 14, iy + 15, 3, look::ivory);
    for (int k = 0; k < 4; ++k) g.rect(ix - 9, iy - 9 + k * 6, ix + 9, iy - 7 + k * 6, look::navy);
    g.text(kHistoryW / 2 + 24 + off, kHistoryH / 2 - 2 + off, "SIMULATION HISTORY",
           look::text(Face::SansBold, 13, 0xFFFFFF));
}

void paint_sound(int) {
    plat::Gfx& g = gx();
    g.round_rect(2, 3, kSoundW, kSoundH, 12, 0x000000, 0.3);
    g.round_rect(0, 0, kSoundW - 2, kSoundH - 3, 12, look::navy);
    g.round_rect(0, 0, kSoundW - 2, kSoundH - 3, 12, look::gold_mid, 1, true, 2);
    const double cy = (kSoundH - 3) / 2;
    g.rect(16, cy - 6, 24, cy + 6, look::ivory);
    g.triangle(24, cy - 6, 34, cy - 13, 34, cy + 13, look::ivory);
    g.triangle(24, cy - 6, 34, cy + 13, 24, cy + 6, look::ivory);
    g.circle(36, cy, 10, look::gold, 1, 2);
    g.circle(36, cy, 16, look::gold, 0.7, 2);
    g.rect(30, cy - 18, 36, cy + 18, look::navy);
}

bool held_over(const plat::Instance& i) {
    const plat::Engine& e = plat::engine();
    return e.touch_held() && i.contains_point(e.mouse_x(), e.mouse_y());
}

}  // namespace

int picker_count_at(double x) {
    if (!(kPickerLeft < x && x < kPickerRight)) return 0;
    const int zone = static_cast<int>(std::floor((x - kPickerLeft) / kPickerZone));
    return kPickerCounts[std::clamp(zone, 0, 7)];
}

// ---------------- run loop ----------------

void obj_cycles_ctrl::screen_start() {
    const double y0 = g::y0;
    if (g::cycles_selected == 0) {
        plat::instance_create<obj_simulation_cycles>(360, y0 + 100);
        plat::instance_create<obj_sim_msg>(360, y0 + 415);
        plat::instance_create<obj_sound_button>(360, y0 + 170);
        g::cycles_selected = 1;
        // The history button stands above the ad banner, also on short views.
        const double banner_top = shell::view_height() - plat::gfx().banner_h() / plat::gfx().raster_scale();
        plat::instance_create<ob_viewer_ob>(360, std::min(y0 + 825, banner_top - 8 - kHistoryH / 2));
    } else if (g::cycles_done < g::sim_cycles) {
        foresee_ultra_shoe();
        plat::instance_create<core::obj_cut_lace_burn_ctrl>(0, 0);
    } else {
        g::cycles_done = 0;
        plat::engine().goto_screen("ViewerMenu");
    }
}

// ---------------- picker ----------------

void obj_simulation_cycles::create() {
    depth = -5;
    plat::instance_create<obj_select_cycle>(x, y);
}

namespace {
constexpr const char* kHeading = "SELECT THE NUMBER OF SHOES";
constexpr const char* kHint = "tap a count to start the run";
plat::TextStyle heading_style() { return look::text(Face::SerifBold, 19, look::gold); }
plat::TextStyle hint_style() { return look::text(Face::Sans, 11, look::ivory); }
}  // namespace

void obj_simulation_cycles::draw() {
    gx().text(360, y - 86, kHeading, heading_style());
    gx().text(360, y - 62, kHint, hint_style());
}

void obj_select_cycle::create() {
    sprite = plat::sprite_get("spr_ultra_picker");
    image_speed = 0;
    depth = -6;
    chosen = 0;
    g::SRA_counted = 0;
    foresee_ultra_preparation();
}

void obj_select_cycle::step() {
    hover = -1;
    if (held_over(*this)) {
        const double mx = plat::engine().mouse_x();
        if (kPickerLeft < mx && mx < kPickerRight)
            hover = std::clamp(static_cast<int>(std::floor((mx - kPickerLeft) / kPickerZone)), 0, 7);
    }
}

void obj_select_cycle::tap_release() {
    const int count = picker_count_at(plat::engine().mouse_x());
    if (count == 0) return;
    chosen = count;
    shell::play_sound(shell::snd::click);
    shell::fade_in(this, 0);
}

void obj_select_cycle::draw() {
    int lit = hover + 1;
    for (int i = 0; i < 8; ++i)
        if (chosen == kPickerCounts[i]) lit = i + 1;
    if (sprite) gx().sprite(*sprite, lit, x, y);
}

void obj_select_cycle::alarm(int n) {
    if (n != 0 || chosen == 0) return;
    shell::instance_destroy_object<obj_sim_msg>();
    shell::instance_destroy_object<obj_sound_button>();
    g::sim_cycles = chosen;
    // Above Number and above every run with files in the folder: a new run never takes a stored
    // run's number.
    g::four_digits = next_run_number(g::viewernumber);
    g::EOS_reached_count = 0;
    // The record is shared with the other tracked modes; a run starts from a clean one.
    core::script_initializer();
    foresee_ultra_shoe();
    plat::instance_create<core::obj_cut_lace_burn_ctrl>(0, 0);
    plat::instance_create<shell::ob_fadeout>(0, 0);
    shell::instance_destroy_object<ob_viewer_ob>();
    g::firstfile = 0;
    shell::instance_destroy_object<obj_simulation_cycles>();
    plat::instance_destroy(this);
    // The run never shows the picker: its frames go now, not with the screen.
    if (sprite) sprite->drop_textures();
}

void obj_sim_msg::create() { depth = -4; }

namespace {
const char* const kMsgFirst =
    "You have chosen to run the Velto Rask's Ultra High Speed Simulator. The objective of high speed "
    "simulation is to capture data on the simulated cycles for analysis.";
const char* const kMsgSecond =
    "Applications cannot run in the background on smartphones, so the simulator must be left running "
    "without being closed";
const char* const kMsgLast = "in order to complete the simulations.";

// The notice card's face and frame, 700 units wide and `h` high (the height its lines take).
const plat::Sprite& notice_card(double h) {
    const plat::Sprite* card = plat::sprite_find("spr_ultra_notice");
    if (!card || card->height != h)
        card = plat::sprite_paint("spr_ultra_notice", kMsgCardW, h, 1, 0, 0, [h](int) {
            gx().round_rect(0, 0, kMsgCardW, h, 18, look::ivory);
            gx().round_rect(0, 0, kMsgCardW, h, 18, look::gold_mid, 1, true, 2);
        });
    return *card;
}

plat::TextStyle notice_style() { return look::text(Face::Sans, 15, 0x000000, HAlign::Center, VAlign::Top); }
std::string notice_text() { return std::string(kMsgFirst) + "\n\n" + kMsgSecond + "\n" + kMsgLast; }
// The height the notice's lines take.
double notice_height() { return 27.0 * static_cast<double>(gx().wrap(notice_text(), kMsgW, notice_style()).size()); }
}  // namespace

void obj_sim_msg::foresee() {
    notice_card(notice_height() + 38);
    plat::gfx().foresee_picture("spr_ultra_notice", 0);
    // The notice's lines and the picker's heading, which the first frame draws with the card.
    for (const std::string& line : gx().wrap(notice_text(), kMsgW, notice_style()))
        plat::gfx().foresee_text(line, notice_style());
    plat::gfx().foresee_text(kHeading, heading_style());
    plat::gfx().foresee_text(kHint, hint_style());
}

void obj_sim_msg::draw() {
    const plat::TextStyle t = notice_style();
    const std::string text = notice_text();
    const double h = notice_height();
    const double top = g::y0 + 420;
    // An ivory card behind the black print, so it reads on the felt. Its shadow is translucent and
    // stays a shape; its face and frame are opaque, so one picture painted with both shows the same
    // pixels, and it is a picture the screen is known to draw (made ahead when the screen comes again).
    gx().round_rect(14, top - 22, 714, top + h + 18, 18, 0x000000, 0.3);
    gx().sprite(notice_card(h + 38), 0, 10, top - 26);
    gx().text_ext(360, top, text, 27, kMsgW, t);
}

void obj_sim_msg::destroy() {
    // The run that follows on this screen never shows the card: its picture goes now, not with the
    // screen.
    if (const plat::Sprite* card = plat::sprite_find("spr_ultra_notice")) card->drop_textures();
}

void obj_sound_button::create() {
    sprite = plat::sprite_get("spr_ultra_sound");
    image_speed = 0;
}

void ob_viewer_ob::create() {
    sprite = plat::sprite_get("spr_ultra_history");
    image_speed = 0;
}

void ob_viewer_ob::step() { image_index = held_over(*this) ? 1 : 0; }

void ob_viewer_ob::tap_release() {
    shell::play_sound(shell::snd::click);
    shell::fade_in(this, 0);
    plat::engine().foresee_screen("ViewerMenu");
}

void ob_viewer_ob::alarm(int n) {
    if (n == 0) plat::engine().goto_screen("ViewerMenu");
}

// ---------------- per-shoe controller ----------------

void obj_bvuhss_ctrl::create() {
    visible = true;
    depth = -30;
    core::reset_dealt_shoe(true);  // board, counts, bonfires (EOS_reached "No"), advice ("none")
    g::fires.game_over = 0;
    g::last_round_alert = 0;
    g::last_round = 0;
    g::display_end_shoe_msg = 0;
    g::eos.EOS_processed = 0;
    g::fires.EOS_reached = "No";
    g::eos.EOS_solutions = 0;
    g::eos.EOS1 = g::eos.EOS2 = g::eos.EOS3 = "none";
    g::orvik_opp = 0;
    g::eos_tie_msg = 0;
    g::card_speed = 800;
    g::time_delay = 1;
    recorded = false;
    alarm_set(0, 5);
}

void obj_bvuhss_ctrl::alarm(int n) {
    using plat::instance_create;
    const double y0 = g::y0;
    switch (n) {
        case 0:
            instance_create<core::obj_shoe_dispenser>(700, y0 + 100);
            instance_create<core::obj_dispenser_overlay>(700, y0 + 100);
            instance_create<core::obj_info_board>(578, y0 + 517);
            instance_create<core::obj_scores>(17, 0);
            instance_create<core::obj_pella_ruon>(446, y0 + 400);
            core::place_bonfire_row(y0);
            instance_create<obj_pause_button>(442, y0 + 540);  // below the method badge's foot
            if (g::cycles_done <= g::sim_cycles) {
                g::stt = plat::date_now();
                instance_create<core::obj_P1>(core::kCardEntryX, 48);
            }
            break;
        case 11:
            // A shoe is recorded once, whichever of its deciding steps armed this timer last.
            if (recorded) break;
            recorded = true;
            script_record_shoe();
            // The picture shows the scoreboard without the rejection message, and without the top of
            // the pause button, which reaches into the picture's rectangle: hidden until it is taken.
            shell::instance_destroy_object<core::obj_SRA25>();
            plat::with_all<obj_pause_button>([](obj_pause_button& b) { b.visible = false; });
            alarm_set(3, 5);
            break;
        case 3: {
            const plat::View& v = plat::engine().views[0];
            // The pixels are read in this frame; the storage's writer encodes them and stores the
            // strip with the shoe's other files as one unit.
            store_recorded_shoe(plat::gfx().screen_copy_png_later(v.x, y0 + 300, v.w, 210));
            plat::with_all<obj_pause_button>([](obj_pause_button& b) { b.visible = true; });
            alarm_set(4, 15);
            break;
        }
        case 4: plat::engine().restart_screen(); break;
        default: break;
    }
}

void obj_bvuhss_ctrl::draw() {
    const double y0 = g::y0;
    if (g::fires.game_over == 1) {
        gx().text(317, y0 + 680, "seconds lapsed :",
                  look::text(Face::SansBold, 14, look::banker_red, HAlign::Right, VAlign::Middle));
        gx().text(322, y0 + 680, plat::vars().text("sec_lapsed"),
                  look::text(Face::SansBold, 14, look::banker_red, HAlign::Left, VAlign::Middle));
    }
    plat::TextStyle opp = look::text(Face::SansBold, 14, 0x000000, HAlign::Right, VAlign::Middle);
    opp.scale = 0.8;
    gx().text(708, y0 + 360, "Opp: " + std::to_string(whole_number(g::orvik_opp)), opp);
}

void obj_bvuhss_ctrl::key_press(const plat::KeyEvent& k) {
    if (k.key != plat::Key::Char) return;
    if (k.ch == 'Z') {
        g::card_speed = 50;
        g::time_delay = 40;
    } else if (k.ch == 'S') {
        g::card_speed = 80;
        g::time_delay = 15;
    } else if (k.ch == 'L') {
        g::curr_card_num = 401;
    }
}

// ---------------- registration ----------------

void register_ultra() {
    register_record_globals();
    for (const plat::Kind* k :
         {obj_cycles_ctrl::static_kind(), obj_simulation_cycles::static_kind(), obj_select_cycle::static_kind(),
          obj_sim_msg::static_kind(), obj_sound_button::static_kind(), ob_viewer_ob::static_kind(),
          obj_bvuhss_ctrl::static_kind()})
        plat::register_kind(k);
    core::register_mode_controller("Brixel", [] { return plat::instance_create<obj_bvuhss_ctrl>(17, 0); });
    plat::sprite_paint("spr_ultra_picker", kStripW, kStripH, 9, kStripW / 2, kStripH / 2, paint_strip);
    plat::sprite_paint("spr_ultra_history", kHistoryW, kHistoryH, 2, kHistoryW / 2, kHistoryH / 2, paint_history);
    plat::sprite_paint("spr_ultra_sound", kSoundW, kSoundH, 1, kSoundW / 2, kSoundH / 2, paint_sound);
}

}  // namespace simulators
