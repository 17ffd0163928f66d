#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "core/rules/cards.h"

using core::CardList;

namespace {

// Each of the 52 codes exactly eight times.
::testing::AssertionResult IsFullShoe(const CardList& cards) {
    if (cards.size() != 416) return ::testing::AssertionFailure() << "size " << cards.size();
    std::map<std::string, int> counts;
    for (const auto& c : cards) ++counts[c];
    for (const auto& code : core::standard_deck())
        if (counts[code] != 8) return ::testing::AssertionFailure() << code << " occurs " << counts[code] << " times";
    if (counts.size() != 52) return ::testing::AssertionFailure() << counts.size() << " distinct codes";
    return ::testing::AssertionSuccess();
}

bool SameMultiset(CardList a, CardList b) {
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

// A shoe of 416 distinct labels "#0".."#415", so positions can be checked after a cut.
CardList Labelled(int n = 416) {
    CardList v;
    for (int i = 0; i < n; ++i) v.push_back("#" + std::to_string(i));
    return v;
}

CardList Slice(const CardList& v, int from, int to_inclusive) {
    return CardList(v.begin() + from, v.begin() + to_inclusive + 1);
}

CardList Concat(std::initializer_list<CardList> parts) {
    CardList out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

}  // namespace

TEST(Card, ValuesAndBurnCounts) {
    struct Case {
        const char* code;
        int value;
        int burn;
    };
    const Case cases[] = {
        {"s1", 1, 1}, {"h7", 7, 7}, {"d9", 9, 9}, {"c5", 5, 5}, {"st", 0, 10},
        {"hj", 0, 10}, {"dq", 0, 10}, {"ck", 0, 10},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(core::card_value(c.code), c.value) << c.code;
        EXPECT_EQ(core::burn_value(c.code), c.burn) << c.code;
        EXPECT_TRUE(core::is_card_code(c.code)) << c.code;
    }
    // The back and anything else is no card and worth nothing.
    for (const char* not_a_card : {"0", "", "x1", "s0", "sx", "s10", "S1"}) {
        EXPECT_FALSE(core::is_card_code(not_a_card)) << not_a_card;
        EXPECT_EQ(core::card_value(not_a_card), 0) << not_a_card;
    }
}

TEST(Card, StandardDeckOrderAndDump) {
    const CardList deck = core::standard_deck();
    ASSERT_EQ(deck.size(), 52u);
    EXPECT_EQ(std::set<std::string>(deck.begin(), deck.end()).size(), 52u);
    const std::string ranks = "123456789tjqk";
    const std::string suits = "shdc";
    for (int i = 0; i < 52; ++i) EXPECT_EQ(deck[i], (std::string{suits[i / 13], ranks[i % 13]})) << i;

    // The fixed layout: 4 lines of 13 with no comma at a line's end and no empty line after.
    const std::string text = core::dump_text_fixed(deck);
    EXPECT_EQ(text.substr(0, text.find('\n')), "s1,s2,s3,s4,s5,s6,s7,s8,s9,st,sj,sq,sk");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4);
    EXPECT_EQ(text.substr(text.size() - 4), ",ck\n");
    EXPECT_EQ(core::dump_text(deck), text + "\n");
}

TEST(Card, DumpLayoutOfOddLengths) {
    struct Case {
        int n;
        std::string dump, fixed;
    };
    const std::string line = "a0,a1,a2,a3,a4,a5,a6,a7,a8,a9,a10,a11,a12";
    const Case cases[] = {
        {0, "\n", ""},
        {1, "a0,\n", "a0,"},
        {13, line + "\n\n", line + "\n"},
        // Not a multiple of 13: the last line keeps its comma and the final break ends it.
        {14, line + "\na13,\n", line + "\na13,"},
    };
    for (const auto& c : cases) {
        CardList v;
        for (int i = 0; i < c.n; ++i) v.push_back("a" + std::to_string(i));
        EXPECT_EQ(core::dump_text(v), c.dump) << c.n;
        EXPECT_EQ(core::dump_text_fixed(v), c.fixed) << c.n;
    }
}

TEST(Shoe, DumpOfAFullShoeHas32LinesOf13) {
    plat::Rng rng(7);
    const CardList shoe = core::build_shoe(core::standard_deck(), rng).shoe;
    const std::string text = core::dump_text(shoe);
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
        lines.push_back(text.substr(start, nl - start));
    ASSERT_EQ(lines.size(), 33u);
    EXPECT_EQ(lines.back(), "");  // the empty line after a dumped list
    std::size_t k = 0;
    for (int l = 0; l < 32; ++l) {
        EXPECT_EQ(std::count(lines[l].begin(), lines[l].end(), ','), 12) << l;
        std::string expect;
        for (int j = 0; j < 13; ++j) expect += (j ? "," : "") + shoe[k++];
        EXPECT_EQ(lines[l], expect) << l;
    }
}

TEST(Shoe, EveryBuildStageHoldsEightFullDecks) {
    for (uint64_t seed : {1ull, 2ull, 12345ull, 0xdeadbeefull}) {
        plat::Rng rng(seed);
        const core::ShoeBuild b = core::build_shoe(core::standard_deck(), rng);
        ASSERT_EQ(b.decks_made.size(), 8u);
        for (const auto& d : b.decks_made) EXPECT_TRUE(SameMultiset(d, core::standard_deck()));
        // The standard deck ends up holding the last of the eight shuffles.
        EXPECT_EQ(b.deck, b.decks_made.back());
        // The deck order is a permutation of the decks made, and the join follows it.
        std::vector<CardList> a = b.decks_made, o = b.decks_order;
        std::sort(a.begin(), a.end());
        std::sort(o.begin(), o.end());
        EXPECT_EQ(a, o);
        EXPECT_EQ(b.joined, core::join_decks(b.decks_order));
        EXPECT_TRUE(IsFullShoe(b.joined));
        EXPECT_TRUE(IsFullShoe(b.shuffled));
        EXPECT_NE(b.shuffled, b.joined);
        EXPECT_GE(b.cut, 3);
        EXPECT_LE(b.cut, 363);
        EXPECT_EQ(b.shoe, core::random_cut_at(b.shuffled, b.cut));
        EXPECT_TRUE(IsFullShoe(b.shoe));

        const core::Laced l = core::cut_and_lace(b.shoe, core::draw_auto_separator(rng), rng);
        EXPECT_TRUE(IsFullShoe(l.cut_shoe));
        EXPECT_TRUE(IsFullShoe(l.laced));
        EXPECT_EQ(l.chunk.size(), 52u);
    }
}

TEST(Shoe, SameSeedSameShoeOtherSeedOtherShoe) {
    plat::Rng a(99), b(99), c(100);
    const core::PreparedShoe pa = core::prepare_shoe_random_cut(a);
    const core::PreparedShoe pb = core::prepare_shoe_random_cut(b);
    const core::PreparedShoe pc = core::prepare_shoe_random_cut(c);
    EXPECT_EQ(pa.laced.laced, pb.laced.laced);
    EXPECT_EQ(pa.laced.lace_x, pb.laced.lace_x);
    EXPECT_EQ(pa.build.cut, pb.build.cut);
    EXPECT_EQ(pa.laced.separator, pb.laced.separator);
    EXPECT_NE(pa.laced.laced, pc.laced.laced);
    // The generator moves on: the next shoe from the same generator differs from the first.
    EXPECT_NE(core::prepare_shoe_random_cut(a).laced.laced, pa.laced.laced);
}

TEST(Shoe, RandomCutRangeAndEnds) {
    const CardList v = Labelled();
    // c = 3: the three top cards go to the bottom; c = 363: the last 53 cards come first.
    EXPECT_EQ(core::random_cut_at(v, 3), Concat({Slice(v, 3, 415), Slice(v, 0, 2)}));
    EXPECT_EQ(core::random_cut_at(v, 363), Concat({Slice(v, 363, 415), Slice(v, 0, 362)}));
    // Out-of-range cuts are held to the ends of the range.
    EXPECT_EQ(core::random_cut_at(v, 0), core::random_cut_at(v, 3));
    EXPECT_EQ(core::random_cut_at(v, -5), core::random_cut_at(v, 3));
    EXPECT_EQ(core::random_cut_at(v, 415), core::random_cut_at(v, 363));

    plat::Rng rng(3);
    std::set<int> seen;
    for (int i = 0; i < 50000; ++i) {
        const int c = core::draw_random_cut(rng);
        ASSERT_GE(c, 3);
        ASSERT_LE(c, 363);
        seen.insert(c);
    }
    EXPECT_EQ(seen.size(), 361u);  // every cut in the range comes up
}

TEST(Shoe, CutForLacingAtBothEndsOfTheRange) {
    const CardList v = Labelled();
    struct Case {
        int separator, used;
        CardList expect;
    };
    const Case cases[] = {
        {83, 83, Concat({Slice(v, 135, 415), Slice(v, 0, 82), Slice(v, 83, 134)})},
        {333, 333, Concat({Slice(v, 385, 415), Slice(v, 0, 332), Slice(v, 333, 384)})},
        {200, 200, Concat({Slice(v, 252, 415), Slice(v, 0, 199), Slice(v, 200, 251)})},
        // Positions outside the shoe zone are held to its ends.
        {0, 83, {}},
        {82, 83, {}},
        {334, 333, {}},
        {10000, 333, {}},
    };
    for (const auto& c : cases) {
        const CardList expect = c.expect.empty() ? core::cut_for_lacing(v, c.used) : c.expect;
        EXPECT_EQ(core::cut_for_lacing(v, c.separator), expect) << c.separator;
        plat::Rng rng(1);
        EXPECT_EQ(core::cut_and_lace(v, c.separator, rng).separator, c.used) << c.separator;
    }
}

TEST(Shoe, SeparatorFromFingerAndAutomaticCut) {
    struct Case {
        double x;
        int separator;
    };
    // The finger is inside the shoe for 232 < x < 484; the whole part of x less 150, in 83..333.
    const Case cases[] = {{233.0, 83}, {232.5, 83}, {300.9, 150}, {483.0, 333}, {483.99, 333},
                          {1000.0, 333}, {-40.0, 83}};
    for (const auto& c : cases) EXPECT_EQ(core::separator_from_finger_x(c.x), c.separator) << c.x;

    plat::Rng rng(11);
    std::set<int> seen;
    for (int i = 0; i < 20000; ++i) {
        const int s = core::draw_auto_separator(rng);
        ASSERT_GE(s, 83);
        ASSERT_LE(s, 332);
        seen.insert(s);
    }
    EXPECT_EQ(seen.size(), 250u);
}

TEST(Shoe, LacingKeepsOrderAndTopTwoCards) {
    const CardList v = Labelled();
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        plat::Rng rng(seed);
        const core::Laced l = core::cut_and_lace(v, 83 + static_cast<int>(seed % 251), rng);
        ASSERT_EQ(l.laced.size(), 416u);
        ASSERT_EQ(l.chunk, Slice(l.cut_shoe, 364, 415));
        ASSERT_EQ(l.lace_x.size(), 52u);
        // The turned card and the first burned card are always the first two of the cut shoe.
        EXPECT_EQ(l.laced[0], l.cut_shoe[0]);
        EXPECT_EQ(l.laced[1], l.cut_shoe[1]);
        // Each draw lies in [2, current length]; replaying them rebuilds the laced shoe.
        CardList replay = Slice(l.cut_shoe, 0, 363);
        for (int n = 0; n < 52; ++n) {
            ASSERT_GE(l.lace_x[n], 2);
            ASSERT_LE(l.lace_x[n], 364 + n);
            replay.insert(replay.begin() + l.lace_x[n], l.chunk[n]);
        }
        EXPECT_EQ(replay, l.laced);
        // The 364 uncut cards keep their order; no chunk card is above position 2.
        const std::set<std::string> chunk(l.chunk.begin(), l.chunk.end());
        CardList rest;
        for (std::size_t i = 0; i < l.laced.size(); ++i) {
            if (chunk.count(l.laced[i])) {
                EXPECT_GE(i, 2u);
            } else {
                rest.push_back(l.laced[i]);
            }
        }
        EXPECT_EQ(rest, Slice(l.cut_shoe, 0, 363));
    }
}

TEST(Shoe, LacingSpreadsTheChunkOverTheShoe) {
    // Over many shoes the chunk lands both right under the top two cards and at the very bottom.
    bool at_two = false, at_end = false;
    const CardList v = Labelled();
    for (uint64_t seed = 1; seed <= 3000 && !(at_two && at_end); ++seed) {
        plat::Rng rng(seed);
        const core::Laced l = core::cut_and_lace(v, 200, rng);
        const std::set<std::string> chunk(l.chunk.begin(), l.chunk.end());
        at_two |= chunk.count(l.laced[2]) > 0;
        at_end |= chunk.count(l.laced[415]) > 0;
    }
    EXPECT_TRUE(at_two);
    EXPECT_TRUE(at_end);
}

TEST(Shoe, BurnSetsTheFirstHandPosition) {
    struct Case {
        const char* turned;
        int taken;
    };
    // A ten or court card burns 10 cards: the first hand starts at position 11. An ace burns one.
    const Case cases[] = {{"dq", 11}, {"st", 11}, {"hk", 11}, {"s1", 2}, {"c9", 10}, {"h5", 6}};
    for (const auto& c : cases) {
        CardList laced(416, "s2");
        laced[0] = c.turned;
        EXPECT_EQ(core::cards_taken_by_burn(laced), c.taken) << c.turned;
    }
    EXPECT_EQ(core::cards_taken_by_burn({}), 0);

    plat::Rng rng(5);
    const core::PreparedShoe p = core::prepare_shoe_random_cut(rng);
    EXPECT_EQ(p.first_hand_at, 1 + core::burn_value(p.laced.laced[0]));
}

TEST(Card, OneByteCodesRoundTripTheirTexts) {
    const CardList deck = core::standard_deck();
    const core::CardCodes codes = core::to_codes(deck);
    ASSERT_EQ(codes.size(), 52u);
    for (std::size_t i = 0; i < deck.size(); ++i) {
        EXPECT_EQ(codes[i].text(), deck[i]) << i;
        EXPECT_EQ(core::card_value(codes[i]), core::card_value(deck[i])) << deck[i];
        EXPECT_EQ(core::burn_value(codes[i]), core::burn_value(deck[i])) << deck[i];
        EXPECT_TRUE(codes[i].is_face()) << deck[i];
    }
    EXPECT_EQ(core::to_texts(codes), deck);
    EXPECT_EQ(codes, core::standard_deck_codes());
    EXPECT_EQ(core::dump_text(codes), core::dump_text(deck));
    EXPECT_EQ(core::dump_text_fixed(codes), core::dump_text_fixed(deck));
    // The back keeps its text; anything else is no card, worth nothing and shown as nothing.
    EXPECT_EQ(core::Card("0").text(), "0");
    EXPECT_FALSE(core::Card("0").is_face());
    for (const char* not_a_card : {"", "x1", "s0", "sx", "s10", "S1", "#3"}) {
        const core::Card c(not_a_card);
        EXPECT_TRUE(c.empty()) << not_a_card;
        EXPECT_EQ(c.text(), "") << not_a_card;
        EXPECT_EQ(core::card_value(c), 0) << not_a_card;
    }
}

// The in-place build on codes draws exactly what the staged build does: the same laced shoe, cuts
// and lacing draws, and the generator left at the same point, seed after seed.
TEST(Shoe, CodesBuildMatchesTheStagedBuild) {
    core::ShoeCodes fast;
    for (uint64_t seed = 1; seed <= 300; ++seed) {
        plat::Rng a(seed), b(seed);
        const core::PreparedShoe staged = core::prepare_shoe_random_cut(a);
        core::prepare_shoe_codes(fast, b);
        ASSERT_EQ(core::to_texts(fast.laced), staged.laced.laced) << seed;
        ASSERT_EQ(fast.cut, staged.build.cut) << seed;
        ASSERT_EQ(fast.separator, staged.laced.separator) << seed;
        ASSERT_EQ(std::vector<int>(fast.lace_x.begin(), fast.lace_x.end()), staged.laced.lace_x) << seed;
        ASSERT_EQ(fast.first_hand_at, staged.first_hand_at) << seed;
        ASSERT_EQ(a.next_u64(), b.next_u64()) << seed;
        // The stage functions agree on codes too.
        const core::CardCodes shoe = core::to_codes(staged.build.shoe);
        ASSERT_EQ(core::random_cut_at(core::to_codes(staged.build.shuffled), staged.build.cut), shoe) << seed;
        ASSERT_EQ(core::to_texts(core::cut_for_lacing(shoe, staged.laced.separator)), staged.laced.cut_shoe) << seed;
    }
}
