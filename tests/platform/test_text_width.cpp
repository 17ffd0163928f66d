// Text widths are measured once per font and text and then remembered: whatever the order of the
// questions, each text in each face and size keeps the width it was first measured at, and no
// remembered width survives the fonts it was measured in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/gfx.h"
#include "platform/engine/host.h"

namespace {

struct Case {
    std::string text;
    plat::Face face;
    double size, scale;
};

plat::TextStyle style_of(const Case& c) {
    plat::TextStyle st;
    st.face = c.face;
    st.size = c.size;
    st.scale = c.scale;
    return st;
}

void fresh_gfx(double raster_scale) {
    std::string err;
    plat::gfx().shutdown();
    ASSERT_TRUE(plat::gfx().init_headless(360, 640, err)) << err;
    plat::gfx().set_raster_scale(raster_scale);
}

TEST(TextWidth, EachTextFaceAndSizeKeepsItsOwnWidth) {
    static bool sdl = plat::init_platform_headless();
    ASSERT_TRUE(sdl);
    plat::engine().reset();
    // Texts that differ by one character, one face, one size or one scale step: a memory keyed on
    // too little hands one of them another's width.
    const std::vector<Case> cases = {
        {"$1,000", plat::Face::SansBold, 14, 1},    {"$1,000", plat::Face::Sans, 14, 1},
        {"$1,000", plat::Face::SansBold, 21, 1},    {"$1,000", plat::Face::SansBold, 14, 0.5},
        {"$10,000", plat::Face::SansBold, 14, 1},   {"$1,000 ", plat::Face::SansBold, 14, 1},
        {"Total Bets: $", plat::Face::SansBold, 10.5, 1}, {"W", plat::Face::Mono, 30, 1},
        {"i", plat::Face::Mono, 30, 1},            {"", plat::Face::SansBold, 14, 1},
    };
    for (double raster : {0.5, 1.0}) {
        SCOPED_TRACE(raster);
        fresh_gfx(raster);
        // The first question for each case is answered by measuring.
        std::vector<double> first;
        for (const Case& c : cases) first.push_back(plat::gfx().text_width(c.text, style_of(c)));
        EXPECT_LT(first[0], first[2]);  // the larger size is wider
        EXPECT_LT(first[0], first[4]);  // one more digit is wider
        EXPECT_EQ(first[9], 0);
        // Asked again, backwards and twice, each keeps its own.
        for (int round = 0; round < 2; ++round)
            for (size_t n = cases.size(); n > 0; --n) {
                const Case& c = cases[n - 1];
                EXPECT_EQ(plat::gfx().text_width(c.text, style_of(c)), first[n - 1]) << c.text;
            }
        // New fonts opened in the reverse order (so at other addresses, or at the old ones for other
        // sizes): measured anew, to the same widths.
        fresh_gfx(raster);
        for (size_t n = cases.size(); n > 0; --n) {
            const Case& c = cases[n - 1];
            EXPECT_EQ(plat::gfx().text_width(c.text, style_of(c)), first[n - 1]) << c.text;
        }
    }
    plat::gfx().shutdown();
}

}  // namespace
