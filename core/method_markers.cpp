#include "core/method_markers.h"

#include <cmath>
#include <string>

#include "core/info_board.h"
#include "core/new_shoe_button.h"
#include "core/rules/bonfires.h"
#include "core/scoreboard_panel.h"
#include "core/tracking.h"
#include "platform/engine/gfx.h"
#include "platform/engine/sprite.h"
#include "shell/globals.h"
#include "shell/routines.h"
#include "shell/look.h"

namespace core {
namespace {

using plat::Face;
using plat::HAlign;
using plat::TextStyle;
using plat::VAlign;


plat::Gfx& gx() { return plat::gfx(); }


// How strongly a pulsing picture glows in frame f of four.
double glow(int frame) {
    static const double k[] = {0.25, 0.55, 0.9, 0.55};
    return k[frame & 3];
}

// A rounded plate: soft shadow, body in two tones, a gold rim.
void plate(double w, double h, double r, uint32_t top, uint32_t bottom, uint32_t rim, double rim_w = 2) {
    gx().round_rect(2, 3, w - 1, h - 0.5, r, 0x000000, 0.35);
    gx().round_rect(1, 1, w - 2, h - 2, r, bottom);
    gx().round_rect(2.5, 2.5, w - 3.5, h * 0.55, r * 0.8, top, 0.85);
    gx().round_rect(1, 1, w - 2, h - 2, r, rim, 1, true, rim_w);
}

// The Tie marker's body: the table's tie green is too light for ivory letters.
constexpr uint32_t kTieDeep = 0x1E8449;

// A pill of one colour with a pulsing gold halo, for the advice, won and tie markers.

void pill(int frame, double w, double h, uint32_t body, uint32_t light, const char* small, const char* big,
          uint32_t text = look::ivory) {
    const double a = glow(frame);
    gx().round_rect(0, 0, w, h, h / 2, look::gold, 0.25 + 0.45 * a, true, 3);
    gx().round_rect(3, 3, w - 3, h - 3, (h - 6) / 2, body);
    // A faint gloss: the small word lies on it and must stand out (white, at least 3:1).
    gx().round_rect(5, 4.5, w - 5, h * 0.5, (h - 10) / 2, light, 0.2);
    gx().round_rect(3, 3, w - 3, h - 3, (h - 6) / 2, look::gold, 1, true, 1.6);
    if (small && *small) {
        gx().text(w / 2, h * 0.29, small, look::text(Face::SansBold, 10.5, 0xFFFFFF));
        gx().text(w / 2, h * 0.64, big, look::fitted(big, look::text(Face::SansBold, 12, text), w - 16));
    } else {
        gx().text(w / 2, h / 2, big, look::text(Face::SansBold, 13, text));
    }
}

// A four-pointed star of ivory.
void sparkle(double cx, double cy, double r, double alpha) {
    gx().triangle(cx - r, cy, cx + r, cy, cx, cy - 2.6 * r, look::ivory, alpha);
    gx().triangle(cx - r, cy, cx + r, cy, cx, cy + 2.6 * r, look::ivory, alpha);
    gx().triangle(cx, cy - r, cx, cy + r, cx - 2.6 * r, cy, look::ivory, alpha);
    gx().triangle(cx, cy - r, cx, cy + r, cx + 2.6 * r, cy, look::ivory, alpha);
}

// The end-of-shoe messages, one a count of advised bets (none, one, two, three).
void paint_eos_messages() {
    struct Eos {
        const char* sprite;
        const char* line;
        int frames;
    };
    for (const Eos e : {Eos{"spr_marker_eos_0", "No bet is advised for the final hand", 4},
                        Eos{"spr_marker_eos_1", "Advised bet for the final hand", 1},
                        Eos{"spr_marker_eos_2", "Two bets advised for the final hand", 1},
                        Eos{"spr_marker_eos_3", "Three bets advised for the final hand", 1}}) {
        const std::string line = e.line;
        plat::sprite_paint(e.sprite, 678, 86, e.frames, 0, 0, [line](int f) {
            plate(678, 86, 14, 0x23386A, look::navy_deep, look::gold, 2);
            const double a = glow(f);
            gx().round_rect(16, 12, 150, 40, 14, look::gold, 0.75 + 0.25 * a);
            // The tracker draws the message shrunk (kEosMessageScale): the badge's words still read there.
            gx().text(83, 26, "LAST HAND", look::fitted("LAST HAND", look::text(Face::SansBold, 12.5, look::navy_deep), 120));
            gx().text(166, 26, "END OF SHOE ADVICE", look::text(Face::SerifBold, 12, look::gold, HAlign::Left));
            gx().line(16, 50, 662, 50, 1, look::gold_deep, 0.8);
            // Large enough to read where the message is drawn shrunk to a narrow view.
            gx().text(339, 67, line, look::text(Face::Sans, 12, look::ivory));
        });
    }
}

void paint_markers() {
    using plat::sprite_paint;
    // Calling markers: the animal's name on a navy plate.
    struct Call {
        const char* sprite;
        const char* name;
    };
    for (const Call c : {Call{"spr_marker_call_ox", "OX"}, Call{"spr_marker_call_sheep", "SHEEP"},
                         Call{"spr_marker_call_goat", "GOAT"}, Call{"spr_marker_call_bird", "BIRD"}}) {
        const std::string name = c.name;
        sprite_paint(c.sprite, 104, 40, 1, 0, 0, [name](int) {
            plate(104, 40, 9, 0x2A3F73, look::navy, look::gold);
            gx().text(52, 11.5, "CALLING", look::text(Face::SansBold, 10.5, look::gold));
            gx().text(52, 27.5, name, look::text(Face::SerifBold, 11, look::ivory));
        });
    }
    sprite_paint("spr_marker_prompt", 210, 40, 1, 0, 0, [](int) {
        plate(210, 40, 9, 0x1D3A2C, 0x0E2418, look::gold_deep, 1.5);
        gx().triangle(12, 13, 12, 27, 22, 20, look::gold);
        gx().text(30, 12.5, "Bonfire called:", look::text(Face::SansBold, 10.5, look::gold, HAlign::Left));
        gx().text(30, 28, "watch for the bet signal",
                  look::fitted("watch for the bet signal", look::text(Face::Sans, 10.5, look::ivory, HAlign::Left), 172));
    });
    sprite_paint("spr_marker_bet_player", 92, 50, 4, 0, 0,
                 [](int f) { pill(f, 92, 50, look::player_blue, 0x6FA3F2, "BET", "PLAYER"); });
    sprite_paint("spr_marker_bet_banker", 92, 50, 4, 0, 0,
                 [](int f) { pill(f, 92, 50, look::banker_red, 0xE57266, "BET", "BANKER"); });
    sprite_paint("spr_marker_bet_tie", 92, 50, 4, 0, 0,
                 [](int f) { pill(f, 92, 50, kTieDeep, 0x58D68D, "BET", "TIE"); });
    sprite_paint("spr_marker_won", 92, 50, 4, 0, 0, [](int f) {
        pill(f, 92, 50, 0xB8860B, 0xF5D77A, "", "WIN!", look::navy_deep);
        // Two sparkles that take turns.
        const double a = glow(f);
        sparkle(15, 14, 2, a);
        sparkle(78, 36, 2, 1.1 - a);
    });
    // Frame 0: won by the called bonfire; frame 1: won by the end-of-shoe advice.
    sprite_paint("spr_marker_won_msg", 318, 44, 2, 0, 0, [](int f) {
        plate(318, 44, 10, 0x2B6A45, 0x123D27, look::gold);
        gx().text(159, 13.5, "SHOE WON", look::text(Face::SerifBold, 11, look::gold));
        const char* why = f == 0 ? "the called bonfire is complete" : kEosWonReason;
        gx().text(159, 30.5, why, look::text(Face::Sans, 10.5, look::ivory));
    });
    sprite_paint("spr_marker_lost", 92, 58, 4, 0, 0, [](int f) {
        const double a = glow(f);
        gx().round_rect(0, 0, 92, 58, 14, look::banker_red, 0.2 + 0.4 * a, true, 3);
        gx().round_rect(3, 3, 89, 55, 12, 0x3A1216);
        gx().round_rect(5, 5, 87, 26, 10, 0x6B2229, 0.6);
        gx().round_rect(3, 3, 89, 55, 12, 0xD9A441, 1, true, 1.5);
        gx().line(11, 10, 20, 19, 3, 0xF08A80);
        gx().line(20, 10, 11, 19, 3, 0xF08A80);
        gx().text(54, 15, "MISSED", look::text(Face::SansBold, 10.5, 0xF6D5CF));
        // In legible type the words take two lines.
        gx().text(46, 32, "no win", look::text(Face::Sans, 10.5, 0xE8B9B2));
        gx().text(46, 46, "this time", look::text(Face::Sans, 10.5, 0xE8B9B2));
    });
    sprite_paint("spr_marker_nextbet", 318, 36, 4, 0, 0, [](int f) {
        plate(318, 36, 9, 0x2A3F73, look::navy, look::gold_deep, 1.5);
        const double a = glow(f);
        gx().circle(18, 18, 6, look::gold, 0.35 + 0.6 * a);
        gx().text(32, 18, "Wait for the next bet signal",
                  look::fitted("Wait for the next bet signal", look::text(Face::SansBold, 10.5, look::ivory, HAlign::Left), 276));
    });
    sprite_paint("spr_marker_sra25", 480, 96, 4, 0, 0, [](int f) {
        const double a = glow(f);
        gx().round_rect(0, 0, 480, 96, 18, look::banker_red, 0.25 + 0.5 * a, true, 4);
        plate(480, 96, 16, 0x3B1A24, 0x1C0B12, look::gold, 2.5);
        gx().text(240, 32, "SHOE REJECTED", look::text(Face::SerifBold, 17, 0xF3D27A));
        gx().text(240, 61, "25 decisions with fewer than three bonfires frozen", look::text(Face::Sans, 10.5, look::ivory));
        gx().text(240, 79, "start a new shoe", look::text(Face::SansBold, 10.5, 0xE8B9B2));
    });
    paint_eos_messages();
}

// Locks the tracker's entry buttons: Player, Banker and Tie on frame 2, the last round on frame 1.
void lock_entry_buttons() {
    auto set_frame = [](const char* kind, double frame) {
        if (const plat::Kind* k = plat::engine().kind_by_name(kind))
            for (plat::Instance* i : plat::engine().of_kind(k)) i->image_index = frame;
    };
    set_frame("obj_last_round_button", 1);
    set_frame("obj_player_button", 2);
    set_frame("obj_banker_button", 2);
    set_frame("obj_tie_button", 2);
}

int marker_lifetime() {
    track_rules r;
    const track_mode m = current_track_rules(r) ? r.mode : track_mode::tracker;
    return places_for(m, 0).marker_frames;
}

void still(plat::Instance& i, const char* sprite_name, double speed) {
    i.sprite = plat::sprite_get(sprite_name);
    i.image_index = 0;
    i.image_speed = speed;
    i.depth = kDepthMarker;
}

// Where the markers stand, one column a mode. A y counts from y0, except in the practice table's
// side area (seen through view 2, with room coordinates of its own).
enum { kTracker, kShoeSim, kUltra, kPractice, kModes };
struct marker_place {
    board_point method_places::*at;
    board_point in[kModes];
    bool in_side_area = true;  // false: at the practice table, stands on the table itself
};
// The rejection message (480 x 96) stands where a rejected shoe's end-of-shoe advice would have
// gone: the room under the board that the shoe's end leaves free, clear of the board itself (in the
// ultra simulator left of the statistics board; at the practice table under it). The practice
// table removes its advice markers by kind: it has no probe.
constexpr marker_place kMarkerPlaces[] = {
    //                                     tracker     shoe sim    ultra       practice
    {&method_places::calling_marker,    {{20, 470},  {20, 535},  {20, 534},  {852, 435}}},
    {&method_places::prompt,            {{128, 470}, {128, 535}, {128, 534}, {962, 435}}},
    {&method_places::advice_marker,     {{344, 465}, {344, 532}, {344, 529}, {1180, 430}}},
    {&method_places::won_marker,        {{344, 466}, {344, 533}, {344, 522}, {1180, 430}}},
    {&method_places::won_message,       {{21, 469},  {20, 540},  {20, 530},  {856, 438}}},
    {&method_places::lost_marker,       {{344, 458}, {344, 525}, {344, 522}, {1180, 430}}},
    {&method_places::next_bet_message,  {{21, 546},  {21, 615},  {21, 610},  {857, 515}}},
    {&method_places::advice_probe,      {{370, 466}, {370, 533}, {370, 530}, {0, 0}}},
    {&method_places::eos_won_message,   {{18, 467},  {20, 540},  {20, 530},  {856, 438}}},
    {&method_places::rejection_message, {{120, 566}, {120, 652}, {40, 652},  {120, 902}}, false},
};

int column(track_mode mode) {
    switch (mode) {
        case track_mode::tracker: return kTracker;
        case track_mode::shoe_simulator: return kShoeSim;
        case track_mode::ultra_simulator: return kUltra;
        case track_mode::practice: break;
    }
    return kPractice;
}

}  // namespace

method_places places_for(track_mode mode, double y0) {
    const bool practice = mode == track_mode::practice;
    method_places p;
    for (const marker_place& m : kMarkerPlaces) {
        const board_point at = m.in[column(mode)];
        p.*m.at = {at.x, practice && m.in_side_area ? at.y : y0 + at.y};
    }
    p.by_probe = !practice;
    if (mode == track_mode::ultra_simulator) p.marker_frames = 50;  // its markers go sooner
    return p;
}

void register_method_art() {
    paint_markers();
    register_board_art();
    register_info_art();
}

// ---- bonfires ----

void bonfire_animal::show(const char* sprite_name) {
    sprite = plat::sprite_get(sprite_name);
    image_index = 0;
    image_speed = 0;
    depth = kDepthIcon - 5;
}

void bonfire_animal::draw() {
    if (!sprite) return;
    const bonfire b = which();
    // Lit, or set animating by a win (the called bonfire, which is never lit): in full colour.
    if (lit(g::fires, b) || image_speed != 0) {
        gx().sprite(*sprite, image_index, x, y, image_xscale, image_yscale, 0, 0xFFFFFF, image_alpha);
    } else {
        // Not yet seen in this shoe: a cold, dim figure.
        gx().sprite(*sprite, 0, x, y, image_xscale, image_yscale, 0, 0x7D8797, image_alpha * 0.75);
    }
    if (frozen(g::fires, b)) {
        // A frost badge on the top-right corner: this bonfire no longer changes.
        const double cx = x + sprite->width * image_xscale - sprite->origin_x - 4;
        const double cy = y - sprite->origin_y + 6;
        gx().circle(cx, cy, 7.5, 0x0E2A4A, 0.9);
        gx().circle(cx, cy, 7.5, 0x9FD8FF, 1, 1.2);
        for (int k = 0; k < 3; ++k) {
            const double ang = k * 3.14159265 / 3;
            gx().line(cx - 5 * std::cos(ang), cy - 5 * std::sin(ang), cx + 5 * std::cos(ang),
                      cy + 5 * std::sin(ang), 1.3, 0xDFF3FF);
        }
    }
}

void obj_cauldron::create() {
    sprite = plat::sprite_get("spr_fire_cauldron");
    image_speed = 0;
    depth = kDepthIcon;
}

// ---- calls and advice ----

// One calling marker and one prompt stand at a time: a new one replaces the one already standing
// (the tracking makes the pair again after every tracked entry while a bonfire is called).
namespace {
template <class T>
void replace_others(const plat::Instance& self) {
    for (plat::Instance* i : plat::engine().of_kind_any(T::static_kind()))
        if (i != &self) plat::instance_destroy(i);
}
}  // namespace

void calling_marker::show(const char* sprite_name) {
    replace_others<calling_marker>(*this);
    still(*this, sprite_name, 0);
}

void obj_prompt::create() {
    replace_others<obj_prompt>(*this);
    still(*this, "spr_marker_prompt", 0);
}

void advice_marker::show(const char* sprite_name) {
    still(*this, sprite_name, 0.1);
    shell::instance_destroy_object<obj_lost>();
}

void obj_bet_tie1::create() {
    still(*this, "spr_marker_bet_tie", 0.1);
    shell::instance_destroy_object<obj_lost>();
}

// ---- outcomes ----

void obj_won::create() {
    still(*this, "spr_marker_won", 0.1);
    if (plat::engine().screen_name() == "Tracker") lock_entry_buttons();
    shell::instance_destroy_object<obj_lost>();
    shell::instance_destroy_object<obj_bet_tie1>();
    shell::instance_destroy_object<advice_marker>();
    shell::instance_destroy_object<eos_message>();
}

void obj_won_msg::create() { still(*this, "spr_marker_won_msg", 0); }

void obj_lost::create() {
    still(*this, "spr_marker_lost", 0.1);
    alarm_set(0, marker_lifetime());
}

void obj_lost::alarm(int n) {
    if (n == 0) plat::instance_destroy(this);
}

void obj_msg_nextbet::create() {
    still(*this, "spr_marker_nextbet", 0.1);
    // Only the advice standing now goes with this message; a fresh advice made after it must stay.
    for (plat::Instance* m : plat::engine().of_kind(advice_marker::static_kind())) doomed.emplace_back(m);
    alarm_set(0, marker_lifetime());
}

void obj_msg_nextbet::alarm(int n) {
    if (n != 0) return;
    for (const auto& h : doomed)
        if (plat::Instance* m = h.get_any()) plat::instance_destroy(m);
    plat::instance_destroy(this);
}

void obj_SRA25::create() {
    still(*this, "spr_marker_sra25", 0.1);
    y_rel_ = y - g::y0;
    lock_entry_buttons();
    if (const plat::Kind* k = plat::engine().kind_by_name("obj_new_shoe_button"))
        for (plat::Instance* b : plat::engine().of_kind(k)) b->image_index = 0;
    if (plat::engine().screen_name() == "Simulator_new") {
        if (make_new_shoe_button) make_new_shoe_button(kSimNewShoeX, g::y0 + kSimNewShoeYRel);
        if (g::stop_simulator == 0) alarm_set(0, 120);
    }
}

void obj_SRA25::end_step() {
    // The layout's top may move (the view set-up): the message keeps its place under the board.
    y = g::y0 + y_rel_;
}

void obj_SRA25::alarm(int n) {
    if (n == 0) plat::engine().restart_screen();
}

void eos_message::show(const char* sprite_name, double speed) { still(*this, sprite_name, speed); }

void place_bonfire_row(double y0) {
    for (double cx : {30, 126, 222, 318}) plat::instance_create<obj_cauldron>(cx, y0 + 444);
    plat::instance_create<obj_ox>(48, y0 + 400);
    plat::instance_create<obj_sheep>(144, y0 + 400);
    plat::instance_create<obj_goat>(240, y0 + 400);
    plat::instance_create<obj_bird>(336, y0 + 400);
}

}  // namespace core
