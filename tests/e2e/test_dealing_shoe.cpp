// The shoe's preparation on screen: the build and its dumps, the cut (random or by hand), the
// lacing, the burn, and the hidden and visible forms of the ceremony.
#include <algorithm>
#include <map>
#include <sstream>

#include "core/sequencer.h"
#include "core/shoe_prep.h"
#include "platform/storage.h"
#include "test_dealing_support.h"

namespace {

class DealingShoe : public DealingGame {
protected:
    static std::vector<std::string> lines(const std::string& text) {
        std::vector<std::string> out;
        std::string line;
        std::istringstream in(text);
        while (std::getline(in, line)) out.push_back(line);
        return out;
    }
    static bool ceremony_seen() {
        bool seen = false;
        for (plat::Instance* i : plat::engine().all()) {
            const std::string k = i->kind_name();
            if (i->alive() && i->active() && i->visible &&
                (k == "obj_shoe_rotate" || k == "obj_cut_card" || k == "obj_lace_card" || k == "obj_shoe_rotate_small" ||
                 k == "obj_burn_card" || k == "obj_burn_cardX"))
                seen = true;
        }
        return seen;
    }
};

TEST_F(DealingShoe, HiddenPreparationBuildsLacesAndBurnsTheShoeWithinAFewFrames) {
    open_sim({});
    bool seen = false;
    const bool ready = run_until(
        [&] {
            seen = seen || ceremony_seen();
            return shoe_ready();
        },
        12);
    ASSERT_TRUE(ready) << "with both options off the controller comes within a few frames";
    EXPECT_FALSE(seen) << "nothing of the ceremony is shown";
    EXPECT_EQ(count<core::obj_lace_card>() + count<core::obj_burn_cardX>() + count<core::obj_shoe_rotate>(), 0);

    // The lists.
    const core::CardList& laced = g::laced_shoe;
    ASSERT_EQ(laced.size(), 416u);
    std::map<std::string, int> per_code;
    for (const auto& c : laced) ++per_code[c];
    EXPECT_EQ(per_code.size(), 52u);
    for (const auto& [code, n] : per_code) EXPECT_EQ(n, 8) << code;
    EXPECT_EQ(g::cut_shoe, core::cut_for_lacing(g::shoe_list, static_cast<int>(g::separator)));
    EXPECT_GE(g::separator, 83);
    EXPECT_LE(g::separator, 332) << "the automatic cut";
    EXPECT_EQ(laced[0], g::cut_shoe[0]);
    EXPECT_EQ(laced[1], g::cut_shoe[1]);
    EXPECT_EQ(g::burn_val, core::burn_value(laced[0]));
    EXPECT_EQ(g::burn_count, g::burn_val);
    EXPECT_EQ(g::curr_card_num, g::burn_val + 1);
    EXPECT_EQ(g::cut_done, 0) << "a random cut is not the user's";

    // The dumps, all in the storage folder.
    const auto deck = lines(read_storage("A_standard_deck.txt"));
    ASSERT_EQ(deck.size(), 4u);
    EXPECT_EQ(deck[0], "s1,s2,s3,s4,s5,s6,s7,s8,s9,st,sj,sq,sk");
    EXPECT_EQ(read_storage("Shoe_list.txt"), core::dump_text_fixed(g::shoe_list));
    EXPECT_EQ(lines(read_storage("Shoe_list.txt")).size(), 32u);
    EXPECT_EQ(read_storage("Laced_Shoe.txt"), core::dump_text(laced));
    EXPECT_EQ(read_storage("Cut_shoe.txt"), core::dump_text(g::cut_shoe));
    EXPECT_EQ(read_storage("lace chunk (52 cards).txt"),
              core::dump_text_fixed(core::CardList(g::cut_shoe.end() - 52, g::cut_shoe.end())));
    EXPECT_EQ(lines(read_storage("0 - eight decks.txt")).size(), 8u * 5u) << "eight decks, each with its empty line";
    EXPECT_EQ(lines(read_storage("1 - eight shuffled decks.txt")).size(), 8u * 5u);
    for (const char* f : {"2 - Shoe list.txt", "3 - Shoe list shufled x14.txt", "4 - Shoe list random cut.txt",
                          "Cut_shoe_first.txt"})
        EXPECT_EQ(lines(read_storage(f)).size(), 33u) << f;
    EXPECT_EQ(read_storage("4 - Shoe list random cut.txt"), core::dump_text(g::shoe_list));

    // A second shoe replaces every dump rather than adding to it.
    plat::engine().restart_screen();
    ASSERT_TRUE(run_until(shoe_ready, 14));
    EXPECT_EQ(lines(read_storage("0 - eight decks.txt")).size(), 8u * 5u);
    EXPECT_EQ(read_storage("Laced_Shoe.txt"), core::dump_text(g::laced_shoe));
}

// The turned card burns its value, a ten or court card ten; the first hand starts after them.
TEST_F(DealingShoe, TheTurnedCardBurnsItsValueAndAZeroBurnsTen) {
    open_sim({});
    std::map<int, int> seen;  // burn count -> shoes
    for (int shoe = 0; shoe < 150 && (seen[10] == 0 || seen[1] == 0); ++shoe) {
        ASSERT_TRUE(run_until(shoe_ready, 14));
        const int value = core::card_value(g::laced_shoe[0]);
        const int burned = value == 0 ? 10 : value;
        EXPECT_EQ(g::burn_val, burned) << g::laced_shoe[0];
        EXPECT_EQ(g::curr_card_num, burned + 1);
        ++seen[burned];
        plat::engine().restart_screen();
        h.frame();
    }
    EXPECT_GT(seen[10], 0) << "no ten or court card turned";
    EXPECT_GT(seen[1], 0) << "no ace turned";
}

// The user's cut, with the shuffle option off: the shoe stays shown and waits; the cut follows the
// finger, is clamped to 83..333, and happens once.
TEST_F(DealingShoe, TheUsersCutWaitsIsClampedAndHappensOnce) {
    struct Row {
        double finger_x;
        double separator;
    };
    for (const Row& r : {Row{232.6, 83}, Row{240.4, 90}, Row{400, 250}, Row{483.7, 333}}) {
        SCOPED_TRACE(r.finger_x);
        SimOptions o;
        o.cutcards = 1;
        open_sim(o);
        h.frames(100);
        ASSERT_FALSE(shoe_ready()) << "the shoe waits for the cut";
        ASSERT_TRUE(plat::instance_exists<core::obj_cut_card>());
        EXPECT_TRUE(plat::instance_first<core::obj_shoe_rotate>()->visible);
        const double y = g::y0 + 100;
        h.tap(200, y);  // outside the shoe
        h.tap(r.finger_x, g::y0 + 300);  // below it
        h.frames(3);
        EXPECT_EQ(g::cut_done, 0);
        h.press(r.finger_x, y);
        h.frame();
        EXPECT_TRUE(plat::instance_first<core::obj_cut_card>()->visible);
        EXPECT_EQ(g::separator, r.separator);
        h.release(r.finger_x, y);
        h.frame();
        EXPECT_EQ(g::cut_done, 1);
        EXPECT_EQ(g::separator, r.separator);
        const core::CardList shoe = g::shoe_list;
        h.tap(300, y);  // a second release: nothing more
        EXPECT_EQ(g::separator, r.separator);
        ASSERT_TRUE(run_until(shoe_ready, 12));
        EXPECT_EQ(g::cut_shoe, core::cut_for_lacing(shoe, static_cast<int>(r.separator)));
        TearDown();
        SetUp();
    }
}

// Shown: the shoe shuffles, 52 lace cards go into it, the burned cards fly to their slots, and at
// the end every ceremony picture is gone while the controller, sequencer and closer stand.
TEST_F(DealingShoe, TheShownCeremonyRunsItsStepsAndClearsItself) {
    SimOptions o;
    o.shuffle = 1;
    open_sim(o);
    int most_lace = 0, most_burned = 0;
    uint64_t controller_at = 0;
    const uint64_t start = plat::engine().frame();
    ASSERT_TRUE(run_until(
        [&] {
            most_lace = std::max(most_lace, count<core::obj_lace_card>());
            most_burned = std::max(most_burned, count<core::obj_burn_cardX>());
            if (!controller_at && shoe_ready()) controller_at = plat::engine().frame();
            return controller_at != 0;
        },
        900));
    EXPECT_EQ(most_lace, 52);
    EXPECT_EQ(most_burned, g::burn_val);
    EXPECT_GT(controller_at - start, 300u) << "the shown ceremony takes its time";
    EXPECT_FALSE(ceremony_seen());
    EXPECT_EQ(count<core::obj_cut_lace_burn_ctrl>(), 1);
    EXPECT_EQ(count<core::obj_time_delays>(), 1);
    EXPECT_EQ(count<core::obj_clear_naturals>(), 1);
    EXPECT_EQ(g::curr_card_num, g::burn_val + 1);
    for (int i = 364; i < 416; ++i) {
        EXPECT_GE(g::lace_x[static_cast<size_t>(i)], 2);
        EXPECT_LE(g::lace_x[static_cast<size_t>(i)], i);
    }
}

}  // namespace
