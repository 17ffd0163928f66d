// The list of stored simulation runs: a row a run, scrolled by a finger, opened by a tap, deleted
// after a question; and its NEW SIMULATION button.
#include "simulators/viewer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/gfx.h"
#include "platform/ini.h"
#include "platform/storage.h"
#include "shell/dialogs.h"
#include "shell/geometry.h"
#include "shell/globals.h"
#include "shell/look.h"
#include "shell/routines.h"
#include "shell/rules/settings.h"
#include "shell/sounds.h"
#include "shell/start_menu.h"
#include "shell/text_scripts.h"
#include "simulators/record.h"
#include "simulators/viewer_parts.h"

namespace simulators {

using namespace viewer_parts;

namespace {

constexpr uint32_t kRowGrey = 0xA6A6A6;      // (166, 166, 166)
constexpr uint32_t kEmptyGrey = 0xC4C8D0;    // light enough to read on the row picture

// Leaves out the strip above g::y0, since the rows start under it.
double view_height_units() { return view().h - g::y0; }
std::string whole_text(double v) { return std::to_string(whole_number(v)); }

}  // namespace

// Builds the rows in the order the scan lists the runs. A run whose cycles or date reads as zero
// or less keeps its row and shows "No data.", so it can still be opened or deleted.
std::vector<history_row> read_history() {
    stored_runs runs = scan_stored_runs();
    // When this returns true, the first scan may still name runs that are now gone, so the store
    // is scanned again before the rows are made.
    if (finish_interrupted_deletions(runs)) runs = scan_stored_runs();
    std::vector<history_row> rows;
    if (runs.listed.empty()) return rows;
    plat::IniFile ini;
    ini.open(shell::kSettingsFile);
    for (long long n : runs.listed) {
        history_row r;
        r.run = static_cast<long>(n);
        const double cycles = shell::read_run_setting(ini, shell::key::Cycles, r.run);
        r.cycles = cycles > 0 ? whole_text(cycles) : "No data.";
        const double date = shell::read_run_setting(ini, shell::key::Date, r.run);
        r.date = date > 0 ? shell::script_convert_dates(date) : "No data.";
        rows.push_back(std::move(r));
    }
    ini.close();
    return rows;
}

void ob_viewer_menu::create() {
    depth = 500;
    offset = 0;
    movement = 0;
    bar_strength = 0;
    build();
    // The button is made at y 0; calling end_step by hand puts it under the last row at once. That
    // is why build comes first.
    auto* close = plat::instance_create<ob_close_history>(360, 0);
    close_button = close;
    end_step();
}

void ob_viewer_menu::screen_start() {
    // A deletion made on a run page is confirmed over the fresh list, once it has been drawn.
    if (g::viewer_deleted_msg == 1) {
        g::viewer_deleted_msg = 0;
        alarm_set(3, 2);
    }
}

void ob_viewer_menu::build() {
    rows = read_history();
    active_list = true;
}

// The 288 units leave room for the close button. With the limit set in step, a list scrolled to
// its end has the bottom of its last row at view().h - g::y0 - 288.
double ob_viewer_menu::content_height() const { return g::y0 + 288 + kRowH * rows_drawn(); }

// Gives the index of the row under y, or -1 above g::y0, past the last row or with no rows. With
// offset at -kRowH, a y one unit under g::y0 gives rel = kRowH + 1, so index 1. The negative test
// must come before the cast to size_t.
int ob_viewer_menu::row_at(double y) const {
    if (rows.empty() || y <= g::y0) return -1;
    const double rel = y - (g::y0 + offset);
    if (rel < 0) return -1;
    const auto i = static_cast<size_t>(std::floor(rel / kRowH));
    return i < rows.size() ? static_cast<int>(i) : -1;
}

// Asks without waiting: the answer comes later as alarm 10 (delete) or 11 (keep). Until then
// question_open turns further calls away, so asked_run stays the run named in the question.
void ob_viewer_menu::ask_delete(long run) {
    if (question_open) return;
    asked_run = run;
    question_open = true;
    shell::show_question_async_new("Do you want to delete Simulation " + std::to_string(run) + "?", this, 10, 11);
}

void ob_viewer_menu::step() {
    const plat::Engine& e = plat::engine();
    const double mx = e.mouse_x(), my = e.mouse_y();
    const bool modal = dialog_open();
    if (e.touch_pressed()) {
        hold_origin = prev_y = my;
        hold_count = 0;
        press_in_row = !modal && row_at(my) >= 0;
        if (press_in_row) press_y = my;
    }
    if (e.touch_held()) {
        movement = modal ? 0 : my - prev_y;
        // Works as a countdown: after the release it loses 0.05 a frame, and draw caps the opacity
        // at 1, so the bar stays full for about 80 frames and fades over the next 20.
        bar_strength = 5;
    } else {
        // The glide after a release: a last movement of 20 goes on as 17, 14.45 and so on, about
        // 113 units in all unless a limit stops it.
        movement *= 0.85;
        bar_strength = std::max(0.0, bar_strength - 0.05);
    }
    offset += movement;
    prev_y = my;
    const double v = view_height_units();
    // The offset runs from 0 at the top down to v minus the content's height: with 1000 units of
    // view and 1400 of content, from 0 to -400. Content that fits is held at 0.
    offset = std::min(offset, 0.0);
    if (content_height() > v) offset = std::max(offset, v - content_height());
    else offset = 0;

    // Taps: a release within 10 units of the press, both inside a row.
    if (e.touch_released() && press_in_row && !modal && active_list) {
        press_in_row = false;
        const int r = row_at(my);
        if (r >= 0 && std::abs(my - press_y) < 10) {
            release_y = my;
            const history_row& row = rows[static_cast<size_t>(r)];
            if (mx > view().w - 80) {
                ask_delete(row.run);
            } else {
                // The choice is left in globals because the screen changes later, in alarm 0, the
                // number passed to fade_in.
                g::selected_scoreboard = static_cast<double>(row.run);
                g::cycles_scoreboard = row.cycles;
                ob_viewer::read_first_page_ahead();
                shell::play_sound(shell::snd::click);
                shell::fade_in(this, 0);
                plat::engine().foresee_screen("BrixelViewer");
            }
        }
    }
    // A hold of more than 30 frames on a row asks the delete question.
    if (e.touch_held()) {
        if (std::abs(my - hold_origin) < 25) hold_count += 1;
        else hold_count = 0;
        if (hold_count > 30) {
            const int r = row_at(my);
            if (r >= 0 && !question_open && !modal && active_list) {
                hold_count = 0;
                // Disarms the tap, so lifting the finger after a long hold cannot also open the
                // row.
                press_in_row = false;
                ask_delete(rows[static_cast<size_t>(r)].run);
            }
        }
    } else {
        hold_count = 0;
    }
}

void ob_viewer_menu::end_step() {
    // The close button follows the list: 10 units under its last row.
    if (auto* c = close_button.get_any()) {
        c->x = 360;
        c->y = g::y0 + offset + kRowH * rows_drawn() + 10;
    }
}

void ob_viewer_menu::alarm(int n) {
    switch (n) {
        case 0: plat::engine().goto_screen("BrixelViewer"); break;
        case 10:
            if (asked_run > 0 && delete_run_scorecards(static_cast<double>(asked_run))) {
                // Blanks the list and stops taps until alarm 1 rebuilds it a frame later; the
                // toast follows 10 frames after that. If the deletion fails, the rows stay as they
                // are.
                active_list = false;
                alarm_set(1, 1);
            }
            // Reset whether or not the deletion worked; otherwise ask_delete would turn later
            // requests away.
            question_open = false;
            asked_run = 0;
            break;
        case 11: question_open = false; break;
        case 1:
            build();
            alarm_set(2, 10);
            break;
        case 2: shell::toast("History Entry Deleted.", 1.2); break;
        case 3: shell::show_message_async_new("History Entry Deleted."); break;
        default: break;
    }
}

void ob_viewer_menu::draw() {
    const plat::View& v = view();
    gx().rect(v.x, v.y, v.x + v.w, v.y + v.h, kBackdrop);
    if (!active_list) return;
    const plat::Engine& e = plat::engine();
    const bool down = e.touch_held() && !dialog_open();
    const double my = e.mouse_y(), mx = e.mouse_x();
    const plat::Sprite* row_pic = plat::sprite_get("spr_viewer_row");
    const plat::Sprite* trash = plat::sprite_get("spr_viewer_trash");
    const plat::TextStyle title = look::text(Face::SansBold, 17, 0xFFFFFF, HAlign::Left, VAlign::Middle);
    plat::TextStyle sub = look::text(Face::Sans, 15, kRowGrey, HAlign::Left, VAlign::Middle);
    sub.scale = 0.85;
    plat::TextStyle date = sub;
    date.halign = HAlign::Right;
    const double base = g::y0 + offset;
    if (rows.empty()) {
        const bool in = down && my > base && my < base + kRowH;
        if (row_pic) gx().sprite_stretched(*row_pic, in ? 1 : 0, v.x, base, v.w, kRowH);
        gx().text(25, base + 30, "No data.", title);
        plat::TextStyle empty = sub;
        empty.color = kEmptyGrey;
        gx().text(25, base + 65, "No simulation history.", empty);
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        const double top = base + kRowH * static_cast<double>(i);
        if (top > v.y + v.h || top + kRowH < v.y) continue;
        const bool in = down && my > top && my < top + kRowH && my > g::y0;
        if (row_pic) gx().sprite_stretched(*row_pic, in ? 1 : 0, v.x, top, v.w, kRowH);
        if (trash) gx().sprite(*trash, in && mx > v.w - 80 ? 1 : 0, v.x + v.w - 40, top + 48);
        gx().text(25, top + 30, "Simulation " + std::to_string(rows[i].run), title);
        gx().text(25, top + 65, "Cycles: " + rows[i].cycles, sub);
        gx().text(v.w - 80, top + 65, rows[i].date, date);
    }
    // The scroll bar.
    const double V = v.h - g::y0, H = content_height();
    // The bar takes the share of V that V takes of H: with V 1000, H 2000 and offset -500 it
    // starts 250 units under g::y0 and is 500 long.
    if (bar_strength > 0 && H > 0) {
        const double top = g::y0 + V / H * (-offset);
        gx().round_rect(v.w - 8, top, v.w - 2, top + V / H * V, 3, 0xFFFFFF, std::min(bar_strength, 1.0));
    }
}


void ob_close_history::create() {
    sprite = plat::sprite_get("spr_viewer_close");
    image_speed = 0;
    depth = 400;
}

void ob_close_history::step() { image_index = held_over(*this) ? 1 : 0; }

void ob_close_history::tap_release() {
    image_index = 0;
    shell::play_sound(shell::snd::click);
    shell::fade_in(this, 0);
    plat::engine().foresee_screen("BrixelUltraSIM");
}

void ob_close_history::alarm(int n) {
    if (n != 0) return;
    // The cycles choice, the mode and the run tallies are reset before the switch, so the next
    // screen does not start from what a viewed run left in them.
    g::cycles_selected = 0;
    g::mode = "Brixel";
    clear_run_tallies();
    plat::engine().goto_screen("BrixelUltraSIM");
}

}  // namespace simulators
