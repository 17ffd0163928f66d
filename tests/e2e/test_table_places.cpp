// A table's rows of places: made in their order (the order of drawing and events), each at its x
// and its y counted from y0 or from the room's top, at its scale; a row made once makes nothing
// where its kind already stands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "shell/globals.h"
#include "tables/table_places.h"

namespace {

// Sets a scale of its own when made: a row at scale 1 leaves it.
class row_scaled : public plat::Instance {
    BACCARAT_KIND(row_scaled, plat::Instance)
public:
    void create() override { image_xscale = image_yscale = 2; }
};
class row_plain : public plat::Instance {
    BACCARAT_KIND(row_plain, plat::Instance)
};

}  // namespace

TEST(TablePlaces, RowsAreMadeInOrderAtTheirPlacesAndScales) {
    using tables::from;
    using tables::make;
    using tables::make_once;
    plat::engine().reset();
    const double saved_y0 = g::y0;
    g::y0 = 137.5;
    plat::instance_create<row_plain>(1, 1);  // stands before the rows are laid
    const tables::place rows[] = {
        {make<row_scaled>, 10, 20},
        {make_once<row_plain>, 30, 40},
        {make<row_plain>, 50, 60, from::top, 0.75},
        {make_once<row_scaled>, 70, 80},
        {make<row_scaled>, 90, 100, from::y0, 1.4},
    };
    const std::vector<plat::Instance*> made = tables::lay(rows);
    struct Want {
        const char* kind;
        double x, y, scale;
    };
    // Every instance standing, in creation order: the one made before, then the rows that made one.
    const Want want[] = {{"row_plain", 1, 1, 1},
                         {"row_scaled", 10, 157.5, 2},
                         {"row_plain", 50, 60, 0.75},
                         {"row_scaled", 90, 237.5, 1.4}};
    const std::vector<plat::Instance*> all = plat::engine().all();
    ASSERT_EQ(all.size(), std::size(want));
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(std::string(all[i]->kind_name()), want[i].kind);
        EXPECT_DOUBLE_EQ(all[i]->x, want[i].x);
        EXPECT_DOUBLE_EQ(all[i]->y, want[i].y);
        EXPECT_DOUBLE_EQ(all[i]->image_xscale, want[i].scale);
        EXPECT_DOUBLE_EQ(all[i]->image_yscale, want[i].scale);
    }
    // What each row made, null where it made nothing, so a table can keep its selectors.
    ASSERT_EQ(made.size(), std::size(rows));
    EXPECT_EQ(made[0], all[1]);
    EXPECT_EQ(made[1], nullptr);
    EXPECT_EQ(made[2], all[2]);
    EXPECT_EQ(made[3], nullptr);
    EXPECT_EQ(made[4], all[3]);
    g::y0 = saved_y0;
    plat::engine().reset();
}
