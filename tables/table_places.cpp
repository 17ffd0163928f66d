/*
 * Builds a table from rows of data and names its pictures before they are drawn. lay() makes the
 * instances row by row, and lay_felt() gives it the rows the dealt tables share. The foresee
 * functions hand picture names to the graphics layer, from lists or through a function kept per
 * screen, which has to be stored before that screen's set-up calls foresee_laid().
 */
#include "tables/table_places.h"

#include <unordered_map>

#include "core/card_objects.h"
#include "core/info_board.h"
#include "core/new_shoe_button.h"
#include "platform/engine/gfx.h"
#include "shell/app_bar.h"
#include "shell/globals.h"
#include "tables/chips.h"

namespace tables {

std::vector<plat::Instance*> lay(std::span<const place> rows) {
    std::vector<plat::Instance*> made;
    made.reserve(rows.size());
    for (const place& r : rows) {
        // With y 338 a row counted from y0 lands at y0 + 338, while one counted from the top with
        // y 610 stays at 610.
        plat::Instance* i = r.make(r.x, r.y_from == from::y0 ? g::y0 + r.y : r.y);
        if (i && r.scale != 1) i->image_xscale = i->image_yscale = r.scale;
        // A null is kept too, so that entry i of the result belongs to row i.
        made.push_back(i);
    }
    return made;
}

void lay_felt(const felt& f) {
    const place rows[] = {
        {make<core::obj_shoe_dispenser>, 700, 100},
        {make<core::obj_dispenser_overlay>, 700, 100},
        {f.mat, 320, 408},
        {make<core::obj_info_board>, 20, f.board_y},
        {f.deal, f.deal_x, 338},
        {f.keep_scores ? make_once<core::obj_scores> : make<core::obj_scores>, 17, 0, from::top},
        {f.keep_scores ? make_once<obj_synchro> : make<obj_synchro>, 0, 610, from::top},
        {make<core::obj_new_shoe_button>, 20, 338},
    };
    lay(rows);
}

void foresee(std::span<const drawn> pictures) {
    plat::Gfx& gx = plat::gfx();
    for (const drawn& d : pictures) gx.foresee_picture(d.name, d.frame, d.scale, d.scale);
}

void drawn_text(double x, double y, const std::string& s, plat::TextStyle st) { plat::gfx().text(x, y, s, st); }

void set_first_pictures(const std::string& screen) {
    plat::engine().set_screen_first_pictures(screen, [] {
        struct frames {
            const char* name;
            int count;
        };
        // Each count is a number of frames, named from 0 to count - 1: 7 means frames 0 to 6. The
        // list comes to 21 pictures, before the bar's own.
        static constexpr frames kShoePreparation[] = {
            {"spr_shoe_rotate", 7}, {"spr_shoe_small", 7}, {"spr_cut_marker", 3},
            {"spr_cut_card", 1},    {"spr_lace_card", 2},  {"spr_board_panel", 1},
        };
        for (const frames& p : kShoePreparation)
            for (int f = 0; f < p.count; ++f) plat::gfx().foresee_picture(p.name, f);
        shell::foresee_bar();
    });
}

void foresee_felt(std::span<const drawn> own) {
    // The shoe and its cover, NEW SHOE and the bar's back button that come with the felt, and the
    // information board.
    static constexpr drawn kFelt[] = {
        {"spr_shoe_dispenser"}, {"spr_shoe_overlay"}, {"spr_newshoe"}, {"spr_button_back"},
    };
    foresee(own);
    foresee(kFelt);
    core::foresee_info_board();
}

namespace {
std::unordered_map<std::string, void (*)()>& laid_pictures() {
    // Made at the first call, so it is ready whichever table registers first.
    static std::unordered_map<std::string, void (*)()> by_screen;
    return by_screen;
}
}  // namespace

void set_laid_pictures(const std::string& screen, void (*name)()) { laid_pictures()[screen] = name; }

void foresee_laid() {
    // Looked up with find, so a screen without an entry names nothing and adds none to the map.
    const auto it = laid_pictures().find(plat::engine().screen_name());
    if (it != laid_pictures().end()) it->second();
}

void foresee_money_table(std::span<const drawn> own) {
    // Each chip is named at the rack's scale, because a picture is foreseen for one frame at one
    // scale.
    static constexpr drawn kMoneyTable[] = {
        {"spr_mat_nor"},         {"sprPlease"},         {"spr_table_deal"},        {"spr_table_clear_bets"},
        {"spr_chip_sel_1K", 0, kRackChipScale},   {"spr_chip_sel_5K", 0, kRackChipScale},
        {"spr_chip_sel_25K", 0, kRackChipScale},  {"spr_chip_sel_100K", 0, kRackChipScale},
        {"spr_chip_sel_250K", 0, kRackChipScale}, {"spr_chip_sel_1M", 0, kRackChipScale},
    };
    foresee(own);
    foresee_felt(kMoneyTable);
}

}  // namespace tables
