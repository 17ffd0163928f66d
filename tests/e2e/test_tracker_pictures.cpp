// Pictures of the tracker after about thirty entries, for a person to look at: the board, the lit
// bonfires, the calling marker and the advice, at a desktop window and at a tall phone display.
#include <string>

#include "picture_check.h"
#include "test_tracker_fixture.h"

namespace {

class TrackerPictures : public TrackerTest {
protected:
    // About thirty entries with ties, three bonfires lit, the opportunities lost so far and an
    // advice pending at the end.
    static std::string thirty_entries() {
        std::string s = "BPPBBPBBPB";
        const std::string filler = "PPBTBPBBTPPB";
        size_t i = 0;
        while (s.size() < 27) {
            const Shoe shoe(s);
            if (shoe.fires.recommended == "P") s += 'B';
            else if (shoe.fires.recommended == "B") s += 'P';
            else s += filler[i++ % filler.size()];
        }
        return s + continuation_to_advice(s);
    }
};

TEST_F(TrackerPictures, AfterThirtyEntriesAtTwoDisplaySizes) {
    struct Size {
        plat::SystemType system;
        int w, h;
        const char* file;
    };
    const std::string entries = thirty_entries();
    ASSERT_GE(entries.size(), 28u);
    for (const Size& sz : {Size{plat::SystemType::Desktop, 1080, 2400, "tracker_480x854"},
                           Size{plat::SystemType::Android, 1080, 2400, "tracker_1080x2400"}}) {
        SCOPED_TRACE(sz.file);
        Start s;
        s.system = sz.system;
        s.display_w = sz.w;
        s.display_h = sz.h;
        s.raster = true;
        open_tracker(0, s);
        enter(entries);
        h.frames(2);
        ASSERT_EQ(g::fires.game_over, 0);
        EXPECT_EQ(g::fires.ox_lit + g::fires.sheep_lit + g::fires.goat_lit + g::fires.bird_lit, 3);
        EXPECT_EQ(count("obj_bet_player") + count("obj_bet_banker"), 1);
        EXPECT_TRUE(matches_reference(h, sz.file));
    }
}

TEST_F(TrackerPictures, EndOfShoeAdviceWithItsHintsAndTheJudgedShoe) {
    Start s;
    s.raster = true;
    open_tracker(0, s);
    const std::string shoe = shoe_with_advice(3);
    ASSERT_FALSE(shoe.empty());
    enter(shoe);
    h.tap_on("obj_last_round_button");
    h.frames(2);
    EXPECT_TRUE(matches_reference(h, "tracker_eos_advice_480x854"));
    enter("B");
    h.frames(2);
    ASSERT_EQ(g::display_end_shoe_msg, 1);
    EXPECT_TRUE(matches_reference(h, "tracker_end_of_shoe_480x854"));
}

}  // namespace
