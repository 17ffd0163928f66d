#include "tables/table_places.h"

#include "core/card_objects.h"
#include "core/info_board.h"
#include "core/new_shoe_button.h"
#include "shell/globals.h"
#include "tables/chips.h"

namespace tables {

std::vector<plat::Instance*> lay(std::span<const place> rows) {
    std::vector<plat::Instance*> made;
    made.reserve(rows.size());
    for (const place& r : rows) {
        plat::Instance* i = r.make(r.x, r.y_from == from::y0 ? g::y0 + r.y : r.y);
        if (i && r.scale != 1) i->image_xscale = i->image_yscale = r.scale;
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

}  // namespace tables
