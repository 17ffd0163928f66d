/*
 * Puts the shoe tracker on screen and turns taps on its buttons into entries, advice and the
 * end-of-shoe sequence. Registration paints the button faces and the badge under fixed names, so
 * it has to run before a screen creates the objects that look them up. The controller resets the
 * shoe and builds the controls; after that, buttons and controller talk through the flags in g::.
 * Declaring the last round raises last_round_alert, which the controller answers with messages and
 * markers. The entry that follows raises display_end_shoe_msg and last_round, which lock the
 * buttons and start the wait for the next shoe.
 */
#include "core/tracker.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/method_markers.h"
#include "core/new_shoe_button.h"
#include "core/scoreboard_panel.h"
#include "platform/engine/gfx.h"
#include "platform/engine/sprite.h"
#include "shell/app_bar.h"
#include "shell/app_wide.h"
#include "shell/geometry.h"
#include "shell/globals.h"
#include "shell/kinds.h"
#include "shell/routines.h"
#include "shell/screens.h"
#include "shell/sounds.h"
#include "shell/startup.h"
#include "shell/look.h"

namespace core {
namespace {

using plat::Face;
using plat::HAlign;
using plat::TextStyle;
using plat::VAlign;


// The three entry buttons stand 153 apart (x 25, 178, 331), so a width of 140 leaves a gap of 13
// between them; a wider plate needs new positions in the controller's create().
constexpr double kEntryW = 140, kEntryH = 66;
constexpr double kUndoW = 110, kUndoH = 66;
// Shrinks the 678 wide message to 566: placed at x 21 it ends at 587, which leaves 7 before NEW
// SHOE.
constexpr double kEosMessageScale = 566.0 / 678.0;
// Where the last of two or of three end-of-shoe markers stands: the gap before it holds the two
// hint lines in legible type.
constexpr double kLastOfTwoX = 254, kLastOfThreeX = 372;
// Placed at x 475 this plate ends at 587. It reaches down to y0+510, past the top of NEW SHOE at
// y0+500, so the width is what keeps the two apart.
constexpr double kLastW = 112, kLastH = 60;
constexpr double kBadgeW = 236, kBadgeH = 116;


// Scales the three colour channels separately and drops the fraction: 0xFF at 0.75 is 191.25 and
// becomes 0xBF. Keep k between 0 and 1, since a channel above 0xFF would spill into its neighbour.
uint32_t darker(uint32_t c, double k) {
    auto ch = [&](int shift) { return static_cast<uint32_t>(((c >> shift) & 0xFF) * k) << shift; };
    return ch(16) | ch(8) | ch(0);
}

// A glossy plate with a gold rim: the tracker's buttons. `state` 0 ready, 1 held (pressed in),
// 2 locked (grey).
void paint_plate(double w, double h, uint32_t face, int state) {
    plat::Gfx& gx = plat::gfx();
    // A held plate moves down by 2 while its shadow stays put, which makes it look pushed in.
    const double dy = state == 1 ? 2 : 0;
    const bool off = state == 2;
    // A locked plate ignores the caller's colour, so all locked buttons share the same grey.
    const uint32_t base = off ? 0x4A5058 : state == 1 ? darker(face, 0.75) : face;
    gx.round_rect(2, 5, w - 1, h - 1, 14, 0x000000, 0.4);
    gx.round_rect(1, 1 + dy, w - 3, h - 4 + dy, 14, darker(base, 0.55));
    gx.gradient_rect(4, 4 + dy, w - 6, h - 8 + dy, base, darker(base, 0.6));
    gx.round_rect(8, 5 + dy, w - 10, (h - 4) / 2 + dy, 10, 0xFFFFFF, off ? 0.05 : 0.16);
    gx.round_rect(1, 1 + dy, w - 3, h - 4 + dy, 14, off ? 0x8A8F96 : look::gold_mid, 1, true, 2.5);
    gx.round_rect(5, 5 + dy, w - 7, h - 8 + dy, 10, off ? 0x6B7078 : look::gold_light, 0.5, true, 1);
}

// The three frames are numbered like the states of paint_plate(), so the frame number is passed
// straight through. The label is held as a bare pointer and must outlive the painting; string
// literals do.
void paint_entry(const char* name, const char* label, uint32_t face) {
    plat::sprite_paint(name, kEntryW, kEntryH, 3, 0, 0, [label, face](int f) {
        paint_plate(kEntryW, kEntryH, face, f);
        const double dy = f == 1 ? 2 : 0;
        TextStyle st = look::text(Face::SansBold, 17, f == 2 ? 0xB8BDC4 : 0xFFFFFF);
        // The black copy goes first, 1 to the right and 2 below the label: (71, 33) against (70,
        // 31) on the ready plate.
        plat::gfx().text(kEntryW / 2 + 1, kEntryH / 2 - 1 + dy + 1, label, look::text(Face::SansBold, 17, 0x000000));
        plat::gfx().text(kEntryW / 2, kEntryH / 2 - 2 + dy, label, st);
    });
}

void paint_art() {
    paint_entry("spr_tracker_player", "PLAYER", look::player_blue);
    paint_entry("spr_tracker_banker", "BANKER", look::banker_red);
    paint_entry("spr_tracker_tie", "TIE", look::tie_green);

    // Two frames only, ready and held; this button has no locked picture.
    plat::sprite_paint("spr_tracker_undo", kUndoW, kUndoH, 2, 0, 0, [](int f) {
        paint_plate(kUndoW, kUndoH, 0x1B3F7A, f);
        plat::Gfx& gx = plat::gfx();
        const double dy = f == 1 ? 2 : 0;
        // An arrow pointing back, left of the label.
        gx.triangle(12, 31 + dy, 26, 21 + dy, 26, 41 + dy, look::gold_light);
        gx.round_rect(24, 27 + dy, 40, 35 + dy, 2, look::gold_light);
        // The label keeps between the arrow and the plate's rim.
        gx.text(73, 31 + dy, "UNDO", look::fitted("UNDO", look::text(Face::SansBold, 13, 0xFFFFFF), 54));
    });

    // Here frame 1 means locked, not held, so it is mapped to plate state 2. Code that locks the
    // buttons must use frame 1 for this sprite and frame 2 for the entries.
    plat::sprite_paint("spr_tracker_last_round", kLastW, kLastH, 2, 0, 0, [](int f) {
        paint_plate(kLastW, kLastH, 0x8A5A12, f == 1 ? 2 : 0);
        const uint32_t c = f == 1 ? 0xB8BDC4 : look::ivory;
        plat::gfx().text(kLastW / 2, 20, "LAST", look::text(Face::SansBold, 12.5, c));
        plat::gfx().text(kLastW / 2, 37, "ROUND", look::text(Face::SansBold, 12.5, c));
    });

    // The method badge; frame 1 is the one shown, frame 0 a quiet variant.
    plat::sprite_paint("spr_tracker_badge", kBadgeW, kBadgeH, 2, 0, 0, [](int f) {
        plat::Gfx& gx = plat::gfx();
        const double a = f == 1 ? 1.0 : 0.5;
        gx.round_rect(3, 5, kBadgeW - 1, kBadgeH - 1, 18, 0x000000, 0.35);
        gx.round_rect(1, 1, kBadgeW - 3, kBadgeH - 4, 18, look::navy_deep, 0.96);
        gx.gradient_rect(6, 6, kBadgeW - 8, kBadgeH - 9, 0x17305E, look::navy_deep, 0.9);
        gx.round_rect(1, 1, kBadgeW - 3, kBadgeH - 4, 18, look::gold_mid, a, true, 3);
        gx.round_rect(7, 7, kBadgeW - 9, kBadgeH - 10, 13, look::gold_light, 0.45 * a, true, 1);
        // A small flame between two embers.
        const double fx = 34, fy = 58;
        // The flame is built from back to front, each lighter shape smaller than the one it
        // covers, so this order has to stay.
        gx.circle(fx, fy + 12, 16, 0x7A2A0E, a);
        gx.triangle(fx - 14, fy + 10, fx + 14, fy + 10, fx, fy - 26, 0xE8742A, a);
        gx.circle(fx, fy + 10, 13, 0xE8742A, a);
        gx.triangle(fx - 8, fy + 12, fx + 8, fy + 12, fx, fy - 10, look::gold_light, a);
        gx.circle(fx, fy + 12, 7, look::gold_light, a);
        gx.text(136, 34, "PELLA RUON", look::text(Face::SerifBold, 17, look::gold_light));
        gx.line(70, 52, 202, 52, 1, look::gold_deep, 0.9);
        // In type that still reads where the badge is drawn at 0.75 (the practice advice panel).
        gx.text(136, 69, "FOUR BONFIRES", look::fitted("FOUR BONFIRES", look::text(Face::SansBold, 14.5, look::ivory), 176));
        gx.text(136, 91, "SHOE TRACKER", look::fitted("SHOE TRACKER", look::text(Face::Sans, 14.5, 0xC9D6EE), 176));
    });
}

// Finds an object by the name of its kind, which spares this code the header that declares it. An
// unregistered name gives null, and the caller reads that as not present.
plat::Instance* first_named(const char* name) {
    const plat::Kind* k = plat::engine().kind_by_name(name);
    return k ? plat::engine().first_of(k) : nullptr;
}

// The advice marker for an advice letter: "Blue" Player, "Red" Banker, "Tie".
plat::Instance* make_advice_marker(const std::string& letter, double mx, double my) {
    if (letter == "Blue") return plat::instance_create<obj_bet_player>(mx, my);
    if (letter == "Red") return plat::instance_create<obj_bet_banker>(mx, my);
    if (letter == "Tie") return plat::instance_create<obj_bet_tie1>(mx, my);
    return nullptr;
}

template <class T>
void set_frames(double frame) {
    plat::with_all<T>([frame](T& t) { t.image_index = frame; });
}

void play_advice_sound() {
    if (g::sound_on == 1) shell::play_sound(sound_name(method_sound::advice));
}

}  // namespace

// ---------------- controller ----------------

void obj_tracker_ctrl::create() {
    // Undo also comes through here when it rebuilds the screen, so whatever must survive a rebuild
    // has to be saved before the controller is created.
    g::mode = "Tracker";
    reset_tracker_shoe();
    draw_last = 0;
    depth = -200;
    const double y0 = g::y0;
    plat::instance_create<obj_pella_ruon>(16, y0 + 10);
    plat::instance_create<obj_new_shoe_button>(594, y0 + 500);
    // The four stand at x 276, 384, 492 and 600, and the four objects created next sit 18 to 20 to
    // the right of them.
    for (int i = 1; i <= 4; ++i) plat::instance_create<obj_cauldron>(168 + 108 * i, y0 + 54);
    plat::instance_create<obj_ox>(294, y0 + 11);
    plat::instance_create<obj_sheep>(403, y0 + 11);
    plat::instance_create<obj_goat>(511, y0 + 11);
    plat::instance_create<obj_bird>(620, y0 + 11);
    plat::instance_create<obj_undo_button>(592, y0 + 150);
    plat::instance_create<obj_player_button>(25, y0 + 150);
    plat::instance_create<obj_banker_button>(178, y0 + 150);
    plat::instance_create<obj_tie_button>(331, y0 + 150);
    plat::instance_create<obj_last_round_button>(475, y0 + 450);
    for (int k = 1; k <= 4; ++k) {
        auto* p = plat::instance_create<shell::ob_promo>(20 + 175 * (k - 1), y0 + 800);
        p->selec = k;
        p->image_xscale = p->image_yscale = 0.75;
    }
}

void obj_tracker_ctrl::begin_step() {
    // The end-of-shoe advice, once per shoe, in the frame after the declaration.
    if (g::last_round_alert != 1 || g::EOS_placed != 0) return;
    // This method leaves last_round_alert at 1, so without this flag every following frame would
    // build another set of messages and markers.
    g::EOS_placed = 1;
    // The clearing comes before the creation because the end-of-shoe markers are of the same kinds
    // as the ordinary ones; done later, it would remove the new markers too.
    shell::instance_destroy_object<obj_prompt>();
    shell::instance_destroy_object<obj_bet_player>();
    shell::instance_destroy_object<obj_bet_banker>();
    shell::instance_destroy_object<obj_bet_tie1>();
    shell::instance_destroy_object<obj_msg_nextbet>();
    shell::instance_destroy_object<obj_won_msg>();
    shell::activate_objects();
    play_advice_sound();

    const double y0 = g::y0, msg_y = y0 + 545, my = y0 + 641;
    const std::vector<std::string> bets = advised_bets(g::eos);
    std::vector<plat::Instance*> made;
    // The number of advised bets picks both the message and the marker positions. Three or more
    // share the last case, which shows the first three.
    switch (bets.size()) {
        case 0: plat::instance_create<obj_EOS_0_msg>(21, msg_y); break;
        case 1:
            plat::instance_create<obj_EOS_1_msg>(21, msg_y);
            made.push_back(make_advice_marker(bets[0], 21, my));
            break;
        case 2:
            plat::instance_create<obj_EOS_2_msg>(21, msg_y);
            made.push_back(make_advice_marker(bets[0], 21, my));
            made.push_back(make_advice_marker(bets[1], kLastOfTwoX, my));
            // Lets draw() write the hint into the gap before the last marker; with fewer than two
            // markers there is no such gap.
            draw_last = 1;
            break;
        default:
            plat::instance_create<obj_EOS_3_msg>(21, msg_y);
            made.push_back(make_advice_marker(bets[0], 21, my));
            made.push_back(make_advice_marker(bets[1], 137, my));
            made.push_back(make_advice_marker(bets[2], kLastOfThreeX, my));
            draw_last = 1;
            break;
    }
    // The message (678 wide) is drawn smaller so that it ends left of NEW SHOE (x 594).
    plat::with_all<eos_message>([](eos_message& m) { m.image_xscale = m.image_yscale = kEosMessageScale; });
    // The markers pulse in step with the animal the lost markers follow.
    const double pulse = pulse_frame();
    // make_advice_marker() returns null for a letter it does not know, and that null is stored in
    // the list, hence the test.
    for (plat::Instance* m : made)
        if (m) m->image_index = pulse;
}

void obj_tracker_ctrl::step() {
    // The final entry: the next shoe follows 90 frames later when the restart option is on.
    if (g::last_round == 1) {
        // The wait is armed whatever the restart option says; alarm() reads the option when the
        // time is up, so a change made during the 90 frames still counts.
        alarm_set(0, 90);
        // Cleared at once so that the timer is armed a single time. Left at 1, it would be set
        // back to 90 in each step and never run out.
        g::last_round = 0;
    }
}

void obj_tracker_ctrl::alarm(int n) {
    if (n == 0 && g::can_restart_tracker == 1) shell::fade_in(this, 1);
    if (n == 1) plat::engine().restart_screen();
}

void obj_tracker_ctrl::draw() {
    plat::Gfx& gx = plat::gfx();
    const double y0 = g::y0;
    const std::vector<std::string> bets = advised_bets(g::eos);
    // The hints show only while the end-of-shoe bet is undecided; once it is won or marked as not
    // completed they disappear.
    if (draw_last == 1 && g::eos.EOS_won == 0 && g::eos.EOS_not_completed == 0) {
        const double my = y0 + 641 + 25;  // the markers' middle line
        const TextStyle hint = look::text(Face::Sans, 10.5, look::ivory);
        // 125 is the middle of the gap between the first marker, taken as 92 wide and ending at
        // 113, and the second at 137.
        if (bets.size() >= 3) gx.text(125, my, "OR", look::text(Face::SerifBold, 11, look::gold_light));
        // The gap before the Tie marker.
        const double gap_l = bets.size() >= 3 ? 137 + 92 : 21 + 92;
        const double gap_r = bets.size() >= 3 ? kLastOfThreeX : kLastOfTwoX;
        // With two markers the gap runs from 113 to 254 and its centre is 183.5; with three it
        // runs from 229 to 372 and the centre is 300.5. The hints are fitted to the gap less 2, so
        // 139 or 141.
        const double cx = (gap_l + gap_r) / 2;
        gx.text(cx, my - 9, "Also consider", look::fitted("Also consider", hint, gap_r - gap_l - 2));
        gx.text(cx, my + 9, "Additional Bet on", look::fitted("Additional Bet on", hint, gap_r - gap_l - 2));
    }
    // This block runs in every frame while the flag is set, so markers or messages of these kinds
    // made later are removed as well.
    if (g::display_end_shoe_msg == 1) {
        // END OF SHOE: the entries are locked and the advice's markers and messages go; the won or
        // lost marker of the judgement stays.
        set_frames<obj_last_round_button>(1);
        // Frame 2 is the locked picture of the entry buttons. tracker_button::step() touches only
        // frame 1, so it does not turn a locked button back to ready.
        set_frames<obj_player_button>(2);
        set_frames<obj_banker_button>(2);
        set_frames<obj_tie_button>(2);
        shell::instance_destroy_object<obj_bet_player>();
        shell::instance_destroy_object<obj_bet_banker>();
        shell::instance_destroy_object<obj_bet_tie1>();
        shell::instance_destroy_object<calling_marker>();
        shell::instance_destroy_object<eos_message>();
        const double tx = 525, ty = y0 + 220;
        const TextStyle st = look::text(Face::SerifBold, 15, look::gold_light, HAlign::Left, VAlign::Top);
        // The plate is sized from the measured text, with a margin of 10 on each side, so a change
        // of wording or type needs no new numbers.
        const double w = gx.text_width("END OF SHOE", st);
        gx.round_rect(tx - 10, ty - 5, tx + w + 10, ty + 27, 10, look::navy_deep, 0.85);
        gx.round_rect(tx - 10, ty - 5, tx + w + 10, ty + 27, 10, look::gold_mid, 1, true, 1.5);
        gx.text(tx, ty, "END OF SHOE", st);
    }
}

// ---------------- buttons ----------------

void tracker_button::tap_hold() {
    if (!locked()) image_index = 1;
}

void tracker_button::step() {
    // Sliding off a held button shows it ready again.
    if (image_index != 1) return;
    const plat::Engine& e = plat::engine();
    if (!e.touch_held() || !contains_point(e.mouse_x(), e.mouse_y())) image_index = 0;
}

// Anything other than player or banker gets the tie picture. The frames are states and not an
// animation, so the speed is 0 and code alone changes the frame.
void tracker_entry_button::show(decision d) {
    sprite = plat::sprite_get(d == decision::player   ? "spr_tracker_player"
                              : d == decision::banker ? "spr_tracker_banker"
                                                      : "spr_tracker_tie");
    image_speed = 0;
    image_index = 0;
    depth = -20;
}

void tracker_entry_button::tap_release() {
    if (locked()) return;
    image_index = 0;
    shell::play_sound(shell::snd::click);
    const decision d = which();
    // Both paths below make the same entry; they differ in whether the tracking runs and which
    // flags are raised around it.
    auto enter = [d] {
        switch (d) {
            case decision::player: script_player_clicked(); break;
            case decision::banker: script_banker_clicked(); break;
            case decision::tie: script_tie_clicked(); break;
        }
    };
    if (g::last_round_alert == 0) {
        enter();
        // A tie never runs the tracking here.
        if (d != decision::tie) script_bonfires_light();
        return;
    }
    // The final entry of a declared last round: entered without the tracking, judged by the app bar
    // at the end of this frame.
    g::display_end_shoe_msg = 1;
    enter();
    // The controller's step() picks this up, arms the wait for the next shoe and sets it back to
    // 0.
    g::last_round = 1;
}

void obj_last_round_button::create() {
    sprite = plat::sprite_get("spr_tracker_last_round");
    image_speed = 0;
    image_index = 0;
    depth = -20;
}

void obj_last_round_button::tap_press() {
    // From the fourth run on only; earlier presses do nothing.
    if (image_index == 1 || g::board.curr_col <= 3) return;
    // Runs before the flag is raised, because last_round_alert is what lets the controller's
    // begin_step() build the advice.
    script_EOS();
    g::last_round_alert = 1;
    // With the button gone the last round cannot be declared twice; the controller's create()
    // makes a new one for the next shoe.
    plat::instance_destroy(this);
}

void obj_undo_button::create() {
    sprite = plat::sprite_get("spr_tracker_undo");
    image_speed = 0;
    image_index = 0;
    depth = -20;
}

void obj_undo_button::tap_release() {
    image_index = 0;
    // An empty shoe has nothing to undo, so the tap only clicks. The idle test ignores a second
    // tap while the rebuild is already waiting.
    if (g::board.seq_count > 0 && alarm_idle(1)) {
        // The rebuild creates a new controller, which resets the shoe, so the sequence is copied
        // aside first.
        g::board.sequence_retained = g::board.sequence;
        alarm_set(1, 1);
    }
    shell::play_sound(shell::snd::click);
}

void obj_undo_button::alarm(int n) {
    if (n != 1) return;
    // Everything inside the room goes, this button included; the kept kinds and whatever stands on
    // or beyond the room's edge stay.
    const double room_h = std::max(shell::view_height(), 2000.0);
    // From here on this button counts as destroyed, and the rest of the method works on globals
    // and new objects without touching its own members.
    shell::instance_destroy_region(0, 0, 720, room_h, 0, this);
    reset_eos_judgement(g::eos);
    g::EOS_to_read = 0;
    // These three may have survived the clearing, so each is created only when missing, which
    // avoids doubles.
    if (!plat::instance_exists<shell::ob_bar>()) plat::instance_create<shell::ob_bar>(0, 0);
    if (!plat::instance_exists<shell::ob_ads>()) plat::instance_create<shell::ob_ads>(-1000, -1000);
    if (!plat::instance_exists<shell::ob_views>()) plat::instance_create<shell::ob_views>(0, 0);
    plat::instance_create<obj_tracker_ctrl>(16, 16);
    g::record.BVUHSS_FaliedAttempts = 0;
    // Comes last because the controller created above calls reset_tracker_shoe() in its create();
    // the undo has to work on the shoe after that reset.
    script_undo();
}

// ---------------- badge, mascot, spare control ----------------

void obj_pella_ruon::create() {
    sprite = plat::sprite_get("spr_tracker_badge");
    image_speed = 0;
    image_index = 1;
    depth = 10;
}

void objMorvaneGraphic::create() {
    sprite = plat::sprite_get("spr_tracker_mascot");
    image_speed = 0;
    depth = 200;
}

// Returns false where the picture is not to be drawn. In that case py and scale are left unset, so
// a caller must test the result before reading them.
bool objMorvaneGraphic::placement(double& px, double& py, double& scale) const {
    const std::string& s = plat::engine().screen_name();
    px = plat::engine().views[0].w / 2;
    if (s == "Tracker") {
        py = 980;
        scale = 1;
        return true;
    }
    if (s == "BrixelUltraSIM") {
        // The picture gives way while the shuffling shoe or the cycle selection is on the screen.
        if (first_named("obj_shoe_rotate") || first_named("obj_select_cycle")) return false;
        py = 1040;
        scale = 0.8;
        return true;
    }
    return false;
}

void objMorvaneGraphic::draw() {
    double px, py, scale;
    // The order of the test matters: placement() fills the three values before the drawing call
    // reads them.
    if (sprite && placement(px, py, scale)) plat::gfx().sprite(*sprite, 0, px, py, scale, scale);
}

void obj_last_round_activate::create() {
    sprite = plat::sprite_get("spr_tracker_last_round");
    image_speed = 0;
}

void obj_last_round_activate::tap_press() {
    // Needs just one run on the board, where obj_last_round_button waits for the fourth.
    if (image_index == 1 || g::board.curr_col < 1) return;
    g::last_round_alert = 1;
    plat::instance_destroy(this);
}

// ---------------- the screen ----------------

void register_tracker() {
    paint_art();
    register_new_shoe_art();
    for (const plat::Kind* k :
         {obj_tracker_ctrl::static_kind(), obj_player_button::static_kind(), obj_banker_button::static_kind(),
          obj_tie_button::static_kind(), obj_last_round_button::static_kind(), obj_undo_button::static_kind(),
          obj_pella_ruon::static_kind(), objMorvaneGraphic::static_kind(), obj_last_round_activate::static_kind(),
          obj_new_shoe_button::static_kind()})
        plat::register_kind(k);
    // Fills the hook through which other code can create this button without knowing its type.
    make_new_shoe_button = [](double bx, double by) -> plat::Instance* {
        return plat::instance_create<obj_new_shoe_button>(bx, by);
    };
}

void place_tracker_screen() {
    shell::place_app_bar();
    plat::instance_create<obj_tracker_ctrl>(16, 16);
}

void setup_tracker_screen() {
    shell::show_banner();
    g::ddcoltie = 0;
    g::board.ddcoltie = 0;
    // A scoreboard that is already there is kept, so running the set-up again does not stack a
    // second one on it.
    if (!plat::instance_exists<ob_scoreboard>()) plat::instance_create<ob_scoreboard>(10, g::y0 + 300);
    // The position given here has no effect on the picture, since draw() takes its place from
    // placement().
    plat::instance_create<objMorvaneGraphic>(0, 0);
}

}  // namespace core
