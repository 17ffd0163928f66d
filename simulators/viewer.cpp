#include "simulators/viewer.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/engine/gfx.h"
#include "platform/ini.h"
#include "platform/storage.h"
#include "platform/vars.h"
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

namespace simulators {
namespace {

using plat::Face;
using plat::HAlign;
using plat::VAlign;

plat::Gfx& gx() { return plat::gfx(); }

constexpr uint32_t kBackdrop = 0x171717;     // (23, 23, 23)
constexpr uint32_t kRowGrey = 0xA6A6A6;      // (166, 166, 166)
constexpr uint32_t kEmptyGrey = 0xC4C8D0;    // light enough to read on the row picture
constexpr uint32_t kBronze = 0xE2DE8E;       // (226, 222, 142)
constexpr double kCloseW = 300, kCloseH = 62;
constexpr double kTrashW = 46, kTrashH = 46;
constexpr double kArrowW = 96, kArrowH = 96;
constexpr double kPageTrashH = 56;
constexpr double kCaptionGap = 46;  // a strip's caption stands in the 44 units above it
constexpr double kPageBackW = 140, kPageBackH = 56;

const plat::View& view() { return plat::engine().views[0]; }
double view_height_units() { return view().h - g::y0; }

bool dialog_open() { return plat::instance_exists<shell::ob_modal>(); }

// An instance of a kind known only by name (the menus and options belong to the shell).
bool named_present(const char* name) {
    const plat::Kind k{name, nullptr};
    return plat::engine().first_of(&k) != nullptr;
}

bool held_over(const plat::Instance& i) {
    const plat::Engine& e = plat::engine();
    return e.touch_held() && i.contains_point(e.mouse_x(), e.mouse_y());
}

std::string whole_text(double v) { return std::to_string(whole_number(v)); }

// ---- art ----

void paint_row(int frame) {
    plat::Gfx& g = gx();
    const bool down = frame == 1;
    g.gradient_rect(0, 0, 720, kRowH, down ? 0x2B3F6E : 0x1B2A4D, down ? 0x17254A : look::navy_deep);
    g.rect(0, 0, 720, 1.5, 0xFFFFFF, 0.08);
    g.rect(0, kRowH - 2, 720, kRowH, look::gold_deep, 0.8);
    // A gold tab at the left edge, as on a ledger.
    g.rect(0, 10, 6, kRowH - 12, down ? look::gold_light : look::gold_mid);
}

void paint_trash(double w, double h, int frame, uint32_t body) {
    plat::Gfx& g = gx();
    const double cx = w / 2, cy = h / 2;
    const double r = std::min(w, h) / 2 - 1;
    g.circle(cx + 1, cy + 2, r, 0x000000, 0.35);
    g.circle(cx, cy, r, frame == 1 ? 0x8E2318 : body);
    g.circle(cx, cy, r, look::gold_mid, 1, 1.6);
    const double s = r / 22;
    g.rect(cx - 10 * s, cy - 11 * s, cx + 10 * s, cy - 8 * s, 0xFFFFFF);
    g.rect(cx - 4 * s, cy - 14 * s, cx + 4 * s, cy - 11 * s, 0xFFFFFF);
    g.round_rect(cx - 8 * s, cy - 7 * s, cx + 8 * s, cy + 13 * s, 2 * s, 0xFFFFFF);
    for (int k = -1; k <= 1; ++k)
        g.rect(cx + k * 4.5 * s - 1, cy - 4 * s, cx + k * 4.5 * s + 1, cy + 10 * s, frame == 1 ? 0x8E2318 : body);
}

void paint_close(int frame) {
    plat::Gfx& g = gx();
    const double off = frame == 1 ? 2 : 0;
    g.round_rect(3, 5, kCloseW, kCloseH, kCloseH / 2, 0x000000, 0.4);
    g.round_rect(off, off, kCloseW - 3 + off, kCloseH - 5 + off, (kCloseH - 5) / 2, look::gold_mid);
    g.gradient_rect(4 + off, 4 + off, kCloseW - 7 + off, kCloseH - 9 + off, frame == 1 ? 0x8E2318 : 0xD8483A,
                    frame == 1 ? 0xD8483A : 0x8E2318);
    g.text(kCloseW / 2 + off, kCloseH / 2 - 2 + off, "NEW SIMULATION", look::text(Face::SansBold, 15, 0xFFFFFF));
}

void paint_arrow(int frame, bool right) {
    plat::Gfx& g = gx();
    const double cx = kArrowW / 2, cy = kArrowH / 2, r = kArrowW / 2 - 3;
    const bool grey = frame == 2;
    g.circle(cx + 2, cy + 3, r, 0x000000, 0.35);
    g.circle(cx, cy, r, grey ? 0x4A4F5C : (frame == 1 ? look::gold_light : look::gold_mid));
    g.circle(cx, cy, r - 6, grey ? 0x3A3F4A : look::navy);
    const uint32_t c = grey ? 0x7A7F8A : look::ivory;
    const double d = right ? 1 : -1;
    g.triangle(cx + d * 18, cy, cx - d * 12, cy - 22, cx - d * 12, cy + 22, c);
}

void paint_page_back(int frame) {
    plat::Gfx& g = gx();
    const double off = frame == 1 ? 2 : 0;
    g.round_rect(3, 5, kPageBackW, kPageBackH, kPageBackH / 2, 0x000000, 0.35);
    g.round_rect(off, off, kPageBackW - 3 + off, kPageBackH - 5 + off, (kPageBackH - 5) / 2, look::gold_mid);
    g.gradient_rect(4 + off, 4 + off, kPageBackW - 7 + off, kPageBackH - 9 + off, frame == 1 ? 0x0A1328 : 0x2B4A9A,
                    frame == 1 ? 0x2B4A9A : 0x13204A);
    const double cy = (kPageBackH - 5) / 2 + off;
    g.triangle(24 + off, cy, 38 + off, cy - 11, 38 + off, cy + 11, look::gold_light);
    g.text(kPageBackW / 2 + 12 + off, cy, "BACK", look::text(Face::SansBold, 15, 0xFFFFFF));
}

// Lines of a text without their line breaks.
std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> out;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
    }
    return out;
}

}  // namespace

// ---------------- the list ----------------

std::vector<history_row> read_history() {
    stored_runs runs = scan_stored_runs();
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

double ob_viewer_menu::content_height() const { return g::y0 + 288 + kRowH * rows_drawn(); }

int ob_viewer_menu::row_at(double y) const {
    if (rows.empty() || y <= g::y0) return -1;
    const double rel = y - (g::y0 + offset);
    if (rel < 0) return -1;
    const auto i = static_cast<size_t>(std::floor(rel / kRowH));
    return i < rows.size() ? static_cast<int>(i) : -1;
}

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
        bar_strength = 5;
    } else {
        movement *= 0.85;
        bar_strength = std::max(0.0, bar_strength - 0.05);
    }
    offset += movement;
    prev_y = my;
    const double v = view_height_units();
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
                g::selected_scoreboard = static_cast<double>(row.run);
                g::cycles_scoreboard = row.cycles;
                shell::play_sound(shell::snd::click);
                shell::fade_in(this, 0);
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
                active_list = false;
                alarm_set(1, 1);
            }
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
}

void ob_close_history::alarm(int n) {
    if (n != 0) return;
    g::cycles_selected = 0;
    g::mode = "Brixel";
    clear_run_tallies();
    plat::engine().goto_screen("BrixelUltraSIM");
}

// ---------------- the run page ----------------

int page_count(const std::string& cycles, double run) {
    double n = 0;
    if (plat::parse_number(cycles, n) && n > 0) {
        const int c = static_cast<int>(std::min<double>(std::ceil(n), kMaxCycles));
        return std::max(1, (c + 2) / 3);
    }
    int highest = 0;
    for (int c = 1; c <= kMaxCycles; ++c)
        if (plat::file_exists(scorecard_name(c, run)) || plat::file_exists(strip_name(c, run))) highest = c;
    return std::max(1, (highest + 2) / 3);
}

namespace {
// The strips' pictures from their files' bytes: not a PNG, or a PNG larger than a strip, gives none.
// Plain decoding, no drawing: it may run on any thread.
ob_viewer::StripPictures decode_strips(const ob_viewer::StripFiles& files) {
    ob_viewer::StripPictures pictures;
    for (size_t k = 0; k < files.size(); ++k)
        if (files[k]) pictures[k] = plat::sprite_from_png_data(*files[k], kStripMaxPixelsW, kStripMaxPixelsH);
    return pictures;
}
}  // namespace

bool ob_viewer::covered() { return named_present("ob_menu_base") || named_present("ob_draw_options"); }

void ob_viewer::create() {
    depth = 50;  // under its buttons; the loading overlay is drawn on the GUI layer, over everything
    run = static_cast<long>(whole_number(g::selected_scoreboard));
    pages = page_count(g::cycles_scoreboard, static_cast<double>(run));
    page = 0;
    const double y0 = g::y0;
    plat::instance_create<ob_backk>(115, y0 + 135);
    plat::instance_create<ob_next>(605, y0 + 135);
    plat::instance_create<ob_trash>(635, y0 + 20);
    plat::instance_create<ob_back_brixel>(85, y0 + 20);
    update_arrows();
    overlay = 1;
    loaded = false;
    alarm_set(0, 1);
    alarm_set(8, 10);
    read_ahead(0);
}

void ob_viewer::free_strips() {
    for (auto& s : strips) s.reset();
}

int ob_viewer::strips_held() const {
    int n = 0;
    for (const auto& s : strips) n += s ? 1 : 0;
    return n;
}

void ob_viewer::update_arrows() {
    plat::with_all<viewer_button>([](viewer_button& b) { b.greyed = b.should_grey(); });
}

void ob_viewer::turn(int by) {
    const int next = std::clamp(page + by, 0, pages - 1);
    if (next == page) return;
    page = next;
    free_strips();
    marks.fill("");
    alarm_set(8, 1);
}

void ob_viewer::step() {
    if (covered()) {
        // Paused: the pending timers wait as long as the page is covered.
        for (int n : {0, 8})
            if (!alarm_idle(n)) alarm_set(n, alarm_get(n) + 1);
        return;
    }
    if (loaded && overlay > 0) overlay -= 0.1;
}

void ob_viewer::alarm(int n) {
    if (n == 0) {
        report.fill("");
        tie_line = false;
        // The report's first 17 lines are all the page shows.
        const auto text = plat::file_read_head(report_name(static_cast<double>(run)), 17, 64 * 1024);
        report_found = text.has_value();
        if (report_found) {
            const auto lines = split_lines(*text);
            for (size_t i = 0; i < report.size(); ++i)
                if (i + 1 < lines.size()) report[i] = lines[i + 1];
            tie_line = !report[15].empty();
        }
    } else if (n == 8) {
        free_strips();
        marks.fill("");
        const StripFiles files = read_strips(page);
        StripPictures pictures;
        if (ahead.page == page && ahead.pictures.valid() && ahead.files == files) pictures = ahead.pictures.get();
        else pictures = decode_strips(files);
        drop_ahead();
        for (int k = 0; k < 3; ++k) {
            const auto idx = static_cast<size_t>(k);
            strips[idx] = std::move(pictures[idx]);
            if (!strips[idx]) continue;
            const int c = 3 * page + 1 + k;
            if (const auto first = plat::file_read_first_line(scorecard_name(c, static_cast<double>(run))))
                if (*first == "SRA=Yes") marks[idx] = "- Shoe Rejected";
        }
        overlay = 1;
        loaded = true;
        if (page + 1 < pages) read_ahead(page + 1);
    }
}

ob_viewer::StripFiles ob_viewer::read_strips(int of_page) const {
    StripFiles files;
    double count = 0;
    const bool counted = plat::parse_number(g::cycles_scoreboard, count) && count > 0;
    for (int k = 0; k < 3; ++k) {
        const int c = 3 * of_page + 1 + k;
        if (c > kMaxCycles || (counted && c > count)) continue;
        const std::string pic = strip_name(c, static_cast<double>(run));
        // Bounded: a file too large is not read.
        if (plat::file_exists(pic)) files[static_cast<size_t>(k)] = plat::file_read_at_most(pic, kStripMaxBytes);
    }
    return files;
}

void ob_viewer::read_ahead(int of_page) {
    drop_ahead();
    ahead.page = of_page;
    ahead.files = read_strips(of_page);
    ahead.pictures = std::async(std::launch::async, [files = ahead.files] { return decode_strips(files); });
}

void ob_viewer::drop_ahead() {
    // A decoding still under way is waited for (its future's end), then let go.
    ahead = Ahead{};
}

void ob_viewer::key_press(const plat::KeyEvent& k) {
    if (dialog_open() || covered()) return;
    if (k.key == plat::Key::Right) {
        turn(1);
        update_arrows();
    } else if (k.key == plat::Key::Left) {
        turn(-1);
        update_arrows();
    }
}

void ob_viewer::draw() {
    if (covered()) return;
    const plat::View& v = view();
    const double y0 = g::y0;
    if (overlay < 1) {
        gx().text(360, y0 + 15, "Simulation " + std::to_string(run), look::text(Face::SerifBold, 24, kBronze));
        // An ivory card under the report's black print.
        gx().round_rect(8, y0 + 62, 712, y0 + (tie_line ? 388 : 358), 16, 0x000000, 0.3);
        gx().round_rect(4, y0 + 58, 708, y0 + (tie_line ? 384 : 354), 16, look::ivory);
        gx().round_rect(4, y0 + 58, 708, y0 + (tie_line ? 384 : 354), 16, look::gold_mid, 1, true, 2);
        const plat::TextStyle head = look::text(Face::SansBold, 14, 0x000000);
        if (report_found) {
            for (int i = 0; i < 4; ++i) gx().text(360, y0 + 85 + 30 * i, report[static_cast<size_t>(1 + i)], head);
            // The plain face: the longest count line keeps to its half of the card at a size that reads.
            plat::TextStyle col = look::text(Face::Sans, 12.5, 0x000000, HAlign::Left);
            col.scale = 0.9;
            // Each column keeps to its half of the card.
            for (int i = 0; i < 5; ++i) {
                const std::string& left = report[static_cast<size_t>(5 + i)];
                const std::string& right = report[static_cast<size_t>(10 + i)];
                gx().text(10, y0 + 215 + 30 * i, left, look::fitted(left, col, 340));
                gx().text(360, y0 + 215 + 30 * i, right, look::fitted(right, col, 342));
            }
            if (tie_line) {
                plat::TextStyle tie = look::text(Face::SansBold, 12.5, look::banker_red);
                tie.scale = 0.9;
                gx().text(360, y0 + 365, report[15], tie);
            }
        } else {
            gx().text(360, y0 + 85, "No data found.", head);
        }
        // The view's width in display pixels (the port's on a pillarboxed display).
        const double dw = std::max(1.0, shell::get_x_display(720) - shell::get_x_display(0));
        const double s = std::round(85 * dw / 720) * 720 / dw;
        // On a short view the three strips (and their captions) shrink to end above the ad banner.
        const double first = 1.5 * y0 + 365;
        double step = 3 * s, sh = 210;
        const double banner = gx().banner_shown ? gx().banner_h() / gx().raster_scale() : 0;
        const double bottom = v.y + v.h - banner - 6;
        if (first + 2 * step + sh > bottom) {
            sh = std::max(60.0, (bottom - first - 2 * kCaptionGap) / 3);
            step = std::min(step, sh + kCaptionGap);
        }
        const double sw = 720 * sh / 210, sx = 360 - sw / 2;
        for (int k = 0; k < 3; ++k) {
            const auto idx = static_cast<size_t>(k);
            if (!strips[idx]) continue;
            const double top = first + step * k;
            const std::string caption =
                "Cycle " + std::to_string(3 * page + 1 + k) + " " + marks[idx];
            const plat::TextStyle cap = look::text(Face::SansBold, 14, 0x000000, HAlign::Left, VAlign::Top);
            const double w = gx().text_width(caption, cap);
            gx().round_rect(15, top - 44, 35 + w, top - 18, 10, look::ivory, 0.92);
            gx().text(25, top - 42, caption, cap);
            gx().sprite_stretched(*strips[idx], 0, sx, top, sw, sh);
        }
    }
}

void ob_viewer::draw_gui() {
    if (covered() || overlay <= 0) return;
    const plat::Engine& e = plat::engine();
    const double k = e.gui_w() / 720.0;
    gx().rect(0, 0, e.gui_w(), e.gui_h(), kBackdrop, overlay);
    plat::TextStyle big = look::text(Face::SansBold, 24, 0xFFFFFF);
    big.alpha = overlay;
    big.scale = k;
    plat::TextStyle small = look::text(Face::Sans, 15, 0xFFFFFF);
    small.alpha = overlay;
    small.scale = k;
    gx().text(shell::get_x_gui(360), shell::get_y_gui(g::y0 + 250), "Loading...", big);
    gx().text(shell::get_x_gui(360), shell::get_y_gui(g::y0 + 300), "Please wait.", small);
}

// ---------------- the page's buttons ----------------

void viewer_button::step() {
    if (ob_viewer::covered()) return;
    image_index = greyed ? 2 : (held_over(*this) ? 1 : 0);
}

void viewer_button::alarm(int n) {
    if (n == 0) greyed = should_grey();
}

void viewer_button::tap_release() {
    if (greyed || ob_viewer::covered()) return;
    act();
}

namespace {
ob_viewer* page_of() { return plat::instance_first<ob_viewer>(); }
}  // namespace

void ob_backk::create() {
    sprite = plat::sprite_get("spr_viewer_prev");
    image_speed = 0;
    image_xscale = image_yscale = 0.7;
    depth = -40;
}
bool ob_backk::should_grey() const {
    const ob_viewer* p = page_of();
    return !p || p->page == 0;
}
void ob_backk::act() {
    shell::play_sound(shell::snd::click);
    if (ob_viewer* p = page_of()) p->turn(-1);
    alarm_set(0, 1);
    if (auto* other = plat::instance_first<ob_next>()) other->alarm_set(0, 2);
}

void ob_next::create() {
    sprite = plat::sprite_get("spr_viewer_next");
    image_speed = 0;
    image_xscale = image_yscale = 0.7;
    depth = -40;
}
bool ob_next::should_grey() const {
    const ob_viewer* p = page_of();
    return !p || p->page >= p->pages - 1;
}
void ob_next::act() {
    shell::play_sound(shell::snd::click);
    if (ob_viewer* p = page_of()) p->turn(1);
    alarm_set(0, 1);
    if (auto* other = plat::instance_first<ob_backk>()) other->alarm_set(0, 2);
}

void ob_trash::create() {
    sprite = plat::sprite_get("spr_viewer_page_trash");
    image_speed = 0;
    depth = -40;
}
void ob_trash::act() {
    if (question_open) return;
    const ob_viewer* p = page_of();
    if (!p) return;
    shell::play_sound(shell::snd::click);
    question_open = true;
    shell::show_question_async_new("Do you want to delete Simulation " + std::to_string(p->run) + "?", this, 1, 2);
}
void ob_trash::alarm(int n) {
    switch (n) {
        case 1:
            if (const ob_viewer* p = page_of()) delete_run_scorecards(static_cast<double>(p->run));
            shell::fade_in(this, 0);
            break;
        case 0:
            g::viewer_deleted_msg = 1;
            plat::engine().goto_screen("ViewerMenu");
            break;
        case 2: question_open = false; break;
        default: break;
    }
}

void ob_back_brixel::create() {
    sprite = plat::sprite_get("spr_viewer_back");
    image_speed = 0;
    depth = -40;
}
void ob_back_brixel::act() {
    shell::play_sound(shell::snd::click);
    shell::fade_in(this, 0);
}
void ob_back_brixel::alarm(int n) {
    if (n == 0) plat::engine().goto_screen("ViewerMenu");
}

// ---------------- registration ----------------

void register_viewer() {
    auto& v = plat::vars();
#define BACCARAT_REG(n) v.add(#n, &g::n);
    VIEWER_NUMBERS(BACCARAT_REG)
    VIEWER_STRINGS(BACCARAT_REG)
#undef BACCARAT_REG
    for (const plat::Kind* k : {ob_viewer_menu::static_kind(), ob_close_history::static_kind(), ob_viewer::static_kind(),
                                ob_backk::static_kind(), ob_next::static_kind(), ob_trash::static_kind(),
                                ob_back_brixel::static_kind()})
        plat::register_kind(k);
    plat::sprite_paint("spr_viewer_row", 720, kRowH, 2, 0, 0, paint_row);
    plat::sprite_paint("spr_viewer_trash", kTrashW, kTrashH, 2, kTrashW / 2, kTrashH / 2,
                       [](int f) { paint_trash(kTrashW, kTrashH, f, 0x5A1A14); });
    plat::sprite_paint("spr_viewer_close", kCloseW, kCloseH, 2, kCloseW / 2, 0, paint_close);
    plat::sprite_paint("spr_viewer_prev", kArrowW, kArrowH, 3, kArrowW / 2, kArrowH / 2,
                       [](int f) { paint_arrow(f, false); });
    plat::sprite_paint("spr_viewer_next", kArrowW, kArrowH, 3, kArrowW / 2, kArrowH / 2,
                       [](int f) { paint_arrow(f, true); });
    plat::sprite_paint("spr_viewer_page_trash", kPageTrashH, kPageTrashH, 2, kPageTrashH / 2, kPageTrashH / 2,
                       [](int f) { paint_trash(kPageTrashH, kPageTrashH, f, look::banker_red); });
    plat::sprite_paint("spr_viewer_back", kPageBackW, kPageBackH, 2, kPageBackW / 2, kPageBackH / 2, paint_page_back);
}

}  // namespace simulators
