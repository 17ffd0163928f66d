#include "simulators/viewer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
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
#include "simulators/viewer_art.h"
#include "simulators/viewer_parts.h"

namespace simulators {

using namespace viewer_parts;

namespace {

constexpr uint32_t kBronze = 0xE2DE8E;       // (226, 222, 142)
constexpr double kCaptionGap = 46;  // a strip's caption stands in the 44 units above it

// An instance of a kind known only by name (the menus and options belong to the shell).
bool named_present(const char* name) {
    const plat::Kind k{name, nullptr};
    return plat::engine().first_of(&k) != nullptr;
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

// The caption's mark of a cycle's strip, as its scorecard stands now.
std::string rejection_mark(int cycle, long run) {
    const auto first = plat::file_read_first_line(scorecard_name(cycle, static_cast<double>(run)));
    return first && *first == "SRA=Yes" ? "- Shoe Rejected" : "";
}

// What the page's parts cost to make, drawn while it loads: a frame makes one of the card's
// shapes (each the card's size) and two texts, or five texts. So its card, report and captions are
// made over the loading frames, not all in the frame that first shows them.
constexpr int kWarmPerFrame = 5, kCardShape = 3;
constexpr double kLoadingCover = 254.0 / 255;

// The first page the list read ahead for the run it opens.
std::optional<ob_viewer::Ahead>& handed_over() {
    static std::optional<ob_viewer::Ahead> a;
    return a;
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
    warm = 0;
    report_read = false;
    alarm_set(0, 1);
    alarm_set(8, 10);
    // Each turn fades the overlay anew, and the first page's does too: the picture kept under it
    // stays for the next, not made afresh in each one's first frame (18 MB at 1440 x 3200). It is
    // made now, in the page's first frame, which draws little.
    plat::gfx().hold_spare_copy(true);
    plat::gfx().make_spare_copy();
    if (auto& a = handed_over(); a && a->run == run) ahead.push_back(std::move(*a));
    handed_over().reset();
    read_ahead(0);
}

void ob_viewer::leave() {
    free_strips();
    drop_ahead();
    plat::gfx().hold_spare_copy(false);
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

namespace {
// Makes the textures of decoded strips that have none yet, at most `most` of them: the next frame
// that draws them then only copies them.
void make_strip_textures(ob_viewer::StripPictures& pictures, int most) {
    for (auto& s : pictures)
        if (s && most > 0 && !s->has_texture_at(1.0)) s->texture(0), --most;
}
}  // namespace

void ob_viewer::turn(int by) {
    const int next = std::clamp(page + by, 0, pages - 1);
    if (next == page) return;
    keep_shown();
    page = next;
    free_strips();
    marks.fill("");
    // The page comes in the next frame under its overlay's first blend: its strips' textures are
    // made now, in the memory the page left has just let go.
    if (Ahead* a = ahead_of(page))
        if (StripPictures* p = a->ready()) make_strip_textures(*p, 3);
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
        report_read = true;
        if (report_found) {
            const auto lines = split_lines(*text);
            for (size_t i = 0; i < report.size(); ++i)
                if (i + 1 < lines.size()) report[i] = lines[i + 1];
            tie_line = !report[15].empty();
        }
    } else if (n == 8) {
        free_strips();
        marks.fill("");
        const StripFiles files = read_strips(run, page);
        StripPictures pictures;
        if (Ahead* a = ahead_of(page); a && a->files == files) {
            pictures = a->take();
        } else if (std::any_of(files.begin(), files.end(), [](const auto& f) { return f.has_value(); })) {
            pictures = decode_strips(files);
            ++decoded_in_frames;
        }
        shown_files = files;
        for (int k = 0; k < 3; ++k) {
            const auto idx = static_cast<size_t>(k);
            strips[idx] = std::move(pictures[idx]);
            if (strips[idx]) marks[idx] = rejection_mark(3 * page + 1 + k, run);
        }
        overlay = 1;
        loaded = true;
        // Only the neighbours of this page are kept ahead, the next one read first.
        std::erase_if(ahead, [this](const Ahead& a) { return a.page != page - 1 && a.page != page + 1; });
        for (const int n : {page + 1, page - 1})
            if (n >= 0 && n < pages) read_ahead(n);
    }
}

ob_viewer::StripFiles ob_viewer::read_strips(long of_run, int of_page) {
    StripFiles files;
    double count = 0;
    const bool counted = plat::parse_number(g::cycles_scoreboard, count) && count > 0;
    for (int k = 0; k < 3; ++k) {
        const int c = 3 * of_page + 1 + k;
        if (c > kMaxCycles || (counted && c > count)) continue;
        const std::string pic = strip_name(c, static_cast<double>(of_run));
        // Bounded: a file too large is not read.
        if (plat::file_exists(pic)) files[static_cast<size_t>(k)] = plat::file_read_at_most(pic, kStripMaxBytes);
    }
    return files;
}

ob_viewer::Ahead ob_viewer::page_ahead(long of_run, int of_page) {
    ++pages_read_ahead;
    Ahead a;
    a.run = of_run;
    a.page = of_page;
    a.files = read_strips(of_run, of_page);
    for (int k = 0; k < 3; ++k)
        if (a.files[static_cast<size_t>(k)]) a.marks[static_cast<size_t>(k)] = rejection_mark(3 * of_page + 1 + k, of_run);
    a.pictures = std::async(std::launch::async, [files = a.files] {
        ob_viewer::StripPictures pictures = decode_strips(files);
        plat::release_thread_state();
        return pictures;
    });
    return a;
}

void ob_viewer::read_first_page_ahead() {
    handed_over() = page_ahead(static_cast<long>(whole_number(g::selected_scoreboard)), 0);
}

void ob_viewer::drop_first_page_ahead() { handed_over().reset(); }

ob_viewer::Ahead* ob_viewer::ahead_of(int of_page) {
    for (Ahead& a : ahead)
        if (a.page == of_page && a.live()) return &a;
    return nullptr;
}

bool ob_viewer::pages_ahead_decoded() {
    return std::all_of(ahead.begin(), ahead.end(), [](Ahead& a) { return !a.live() || a.ready(); });
}

void ob_viewer::read_ahead(int of_page) {
    if (!ahead_of(of_page)) ahead.push_back(page_ahead(run, of_page));
}

void ob_viewer::keep_shown() {
    if (!loaded || strips_held() == 0) return;
    std::erase_if(ahead, [this](const Ahead& a) { return a.page == page; });
    Ahead& a = ahead.emplace_back();
    a.run = run;
    a.page = page;
    a.files = shown_files;
    a.marks = marks;
    // Kept with its textures: a turn back to it only copies them.
    a.done = std::move(strips);
}

ob_viewer::StripPictures* ob_viewer::Ahead::ready() {
    if (!done && pictures.valid() && pictures.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        done = pictures.get();
    return done ? &*done : nullptr;
}

ob_viewer::StripPictures ob_viewer::Ahead::take() {
    if (!done) return pictures.get();
    StripPictures p = std::move(*done);
    done.reset();
    return p;
}

void ob_viewer::drop_ahead() {
    // A decoding still under way is waited for (its future's end), then let go.
    ahead.clear();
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
    if (overlay < 1) {
        draw_page(std::numeric_limits<int>::max());
    } else if (!loaded && report_read) {
        // Under the loading cover: nothing of it shows. A strip's texture is made in each frame.
        if (Ahead* a = ahead_of(page))
            if (StripPictures* p = a->ready()) make_strip_textures(*p, 1);
        // (None in the first: it draws the cover's picture whole.)
        draw_page(warm);
        warm += kWarmPerFrame;
    }
}

void ob_viewer::draw_page(int parts) {
    // Each part counts against `parts` (a card shape for kCardShape); drawing stops once they are
    // spent.
    const auto part = [&parts](int cost = 1) {
        if (parts < cost) return parts = 0, false;
        return parts -= cost, true;
    };
    const plat::View& v = view();
    const double y0 = g::y0;
    if (part()) gx().text(360, y0 + 15, "Simulation " + std::to_string(run), look::text(Face::SerifBold, 24, kBronze));
    // An ivory card under the report's black print.
    const double card_bottom = tie_line ? 384 : 354;
    if (part(kCardShape)) gx().round_rect(8, y0 + 62, 712, y0 + card_bottom + 4, 16, 0x000000, 0.3);
    if (part(kCardShape)) gx().round_rect(4, y0 + 58, 708, y0 + card_bottom, 16, look::ivory);
    if (part(kCardShape)) gx().round_rect(4, y0 + 58, 708, y0 + card_bottom, 16, look::gold_mid, 1, true, 2);
    const plat::TextStyle head = look::text(Face::SansBold, 14, 0x000000);
    if (report_found) {
        for (int i = 0; i < 4; ++i)
            if (part()) gx().text(360, y0 + 85 + 30 * i, report[static_cast<size_t>(1 + i)], head);
        // The plain face: the longest count line keeps to its half of the card at a size that reads.
        plat::TextStyle col = look::text(Face::Sans, 12.5, 0x000000, HAlign::Left);
        col.scale = 0.9;
        // Each column keeps to its half of the card.
        for (int i = 0; i < 5; ++i) {
            const std::string& left = report[static_cast<size_t>(5 + i)];
            const std::string& right = report[static_cast<size_t>(10 + i)];
            if (part()) gx().text(10, y0 + 215 + 30 * i, left, look::fitted(left, col, 340));
            if (part()) gx().text(360, y0 + 215 + 30 * i, right, look::fitted(right, col, 342));
        }
        if (tie_line && part()) {
            plat::TextStyle tie = look::text(Face::SansBold, 12.5, look::banker_red);
            tie.scale = 0.9;
            gx().text(360, y0 + 365, report[15], tie);
        }
    } else if (part()) {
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
    // While it loads, the captions of the strips its read-ahead found, and the strips once decoded
    // (their textures are made then).
    Ahead* coming = loaded ? nullptr : ahead_of(page);
    const StripPictures* decoded = coming ? coming->ready() : nullptr;
    for (int k = 0; k < 3; ++k) {
        const auto idx = static_cast<size_t>(k);
        const bool shown = strips[idx] != nullptr;
        if (!shown && !(coming && coming->files[idx])) continue;
        if (!part(2)) break;
        const double top = first + step * k;
        const std::string caption =
            "Cycle " + std::to_string(3 * page + 1 + k) + " " + (shown ? marks[idx] : coming->marks[idx]);
        const plat::TextStyle cap = look::text(Face::SansBold, 14, 0x000000, HAlign::Left, VAlign::Top);
        const double w = gx().text_width(caption, cap);
        gx().round_rect(15, top - 44, 35 + w, top - 18, 10, look::ivory, 0.92);
        gx().text(25, top - 42, caption, cap);
        const plat::Sprite* strip = shown ? strips[idx].get() : decoded ? (*decoded)[idx].get() : nullptr;
        if (strip) gx().sprite_stretched(*strip, 0, sx, top, sw, sh);
    }
}

void ob_viewer::draw_gui() {
    if (covered() || overlay <= 0) return;
    const plat::Engine& e = plat::engine();
    const double k = e.gui_w() / 720.0;
    // While the page's parts are drawn under it, the loading cover lets a 255th of them through
    // (nothing a user can see): a translucent cover keeps what lies under it in a picture of its
    // own, brought up to date as the parts come, so the overlay's first blend finds the page drawn
    // and does not draw the whole of it in one frame.
    const double cover = loaded || !report_read ? overlay : kLoadingCover;
    gx().rect(0, 0, e.gui_w(), e.gui_h(), kBackdrop, cover);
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
            plat::engine().foresee_screen("ViewerMenu");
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
    plat::engine().foresee_screen("ViewerMenu");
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
    paint_viewer_pictures();
}

}  // namespace simulators
