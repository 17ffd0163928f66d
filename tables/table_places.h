// A table's set-up as data: the instances it lays, in the order they are made, and where. The order
// is the order in which they are drawn at equal depth and get their events, so a table's rows keep
// it; a place is changed in its row.
#pragma once
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/gfx.h"

namespace tables {

// Makes one instance at a place (null where it makes none).
using maker = plat::Instance* (*)(double x, double y);

template <class T>
plat::Instance* make(double x, double y) {
    return plat::instance_create<T>(x, y);
}
// Made only where no instance of the kind stands yet.
template <class T>
plat::Instance* make_once(double x, double y) {
    return plat::instance_exists<T>() ? nullptr : plat::instance_create<T>(x, y);
}

// Where a row's y counts from: the room's y0 (the table's top, below the bar), or the room's top.
enum class from { y0, top };

struct place {
    maker make;
    double x, y;
    from y_from = from::y0;
    double scale = 1;  // the picture's scale, both ways
};

// Makes the rows in their order; what each made, null where a row made nothing.
std::vector<plat::Instance*> lay(std::span<const place> rows);

// The felt every dealt table lays first, in this order: the shoe and its cover, the table's mat,
// the information board, its DEAL button, the scores, the chips' synchro and NEW SHOE.
struct felt {
    maker mat, deal;
    double deal_x = 310;
    double board_y = 803;  // the information board's
    bool keep_scores = false;  // the scores and the synchro are made only where none stands yet
};
void lay_felt(const felt& f);

// A picture a table draws once its shoe is prepared (its frame, at its scale in the room), named at
// the table's set-up so that it is made in the frames of the preparation (see Gfx::foresee_picture).
struct drawn {
    const char* name;
    int frame = 0;
    double scale = 1;
};
void foresee(std::span<const drawn> pictures);
// Where a drawing's texts go: onto the screen (drawn_text), or named ahead (a board's texts at the
// scale a view shows them at).
using text_sink = std::function<void(double x, double y, const std::string& s, plat::TextStyle st)>;
void drawn_text(double x, double y, const std::string& s, plat::TextStyle st);
// The felt's pictures (lay_felt's), and the table's own.
void foresee_felt(std::span<const drawn> own);
// The chips of the rack (create_chip_rack's) at the casino and practice tables, and the mat they lay
// with its sign and buttons.
void foresee_money_table(std::span<const drawn> own);
// Each table's naming of what it lays once its shoe is prepared, by screen; foresee_laid names the
// standing screen's (at its set-up, so that the preparation's frames make them).
void set_laid_pictures(const std::string& screen, void (*name)());
void foresee_laid();
// A dealt table's first frames and its shoe's preparation: the shoe turning and the small shoe, the
// cut card and its marker, the lace card, the board and the bar, named by the leave path towards
// the screen while it has not been drawn in this run.
void set_first_pictures(const std::string& screen);

}  // namespace tables
