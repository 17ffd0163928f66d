#include <gtest/gtest.h>

#include <string>

#include "core/rules/baccarat.h"

using core::CardList;

namespace {

// The Banker's drawing table after the Player's third card: rows are the Banker's two-card total
// 0..7, columns the value of the Player's third card 0..9; D draws, S stands.
constexpr const char* kBankerTable[8] = {
    "DDDDDDDDDD",  // 0
    "DDDDDDDDDD",  // 1
    "DDDDDDDDDD",  // 2
    "DDDDDDDDSD",  // 3
    "SSDDDDDDSS",  // 4
    "SSSSDDDDSS",  // 5
    "SSSSSSDDSS",  // 6
    "SSSSSSSSSS",  // 7
};

// A card of value v; suits and court ranks vary so no code is special.
std::string Card(int v, int variant = 0) {
    static const char* suits = "shdc";
    static const char* zeros = "tjqk";
    const char suit = suits[variant % 4];
    if (v == 0) return std::string{suit, zeros[(variant / 4) % 4]};
    return std::string{suit, static_cast<char>('0' + v)};
}

// Filler before and after a hand, so a hand read at the wrong position shows.
CardList AtOffset(int offset, const CardList& hand_cards) {
    CardList laced(static_cast<std::size_t>(offset), "xx");
    laced.insert(laced.end(), hand_cards.begin(), hand_cards.end());
    return laced;
}

}  // namespace

TEST(Baccarat, DrawingRuleFunctions) {
    for (int t = 0; t <= 9; ++t) {
        EXPECT_EQ(core::is_natural(t), t >= 8) << t;
        EXPECT_EQ(core::player_draws(t), t <= 5) << t;
        EXPECT_EQ(core::banker_draws_against_standing_player(t), t <= 5) << t;
    }
    for (int bt = 0; bt <= 9; ++bt)
        for (int p3 = 0; p3 <= 9; ++p3) {
            // Totals 8 and 9 are naturals and never reach the table; the Banker stands on them.
            const bool expect = bt <= 7 && kBankerTable[bt][p3] == 'D';
            EXPECT_EQ(core::banker_draws(bt, p3), expect) << "banker " << bt << " third " << p3;
        }
    EXPECT_EQ(core::decision_of(5, 4), 'P');
    EXPECT_EQ(core::decision_of(0, 9), 'B');
    EXPECT_EQ(core::decision_of(6, 6), 'T');
}

// Every pair of two-card totals, every Player third card and every Banker third card.
TEST(Baccarat, DealHandExhaustively) {
    for (int pt = 0; pt <= 9; ++pt)
        for (int bt = 0; bt <= 9; ++bt)
            for (int x = 0; x <= 9; ++x)
                for (int y = 0; y <= 9; ++y) {
                    const int pa = (3 * pt + 1) % 10, ba = (7 * bt + x) % 10;
                    const CardList cards = {Card(pa, x), Card(ba, y), Card((pt + 10 - pa) % 10, x + 1),
                                            Card((bt + 10 - ba) % 10, y + 2), Card(x, y + 3), Card(y, x + 2)};
                    const CardList laced = AtOffset(3, cards);
                    const auto h = core::deal_hand(laced, 3);
                    ASSERT_TRUE(h.has_value());
                    SCOPED_TRACE(::testing::Message() << "P " << pt << " B " << bt << " fifth " << x << " sixth " << y);

                    // Expected play, from the two-card totals.
                    int p = pt, b = bt, used = 4;
                    bool p_draws = false, b_draws = false;
                    const bool natural = pt >= 8 || bt >= 8;
                    if (!natural) {
                        if (pt <= 5) {
                            p_draws = true;
                            p = (pt + x) % 10;
                            b_draws = kBankerTable[bt][x] == 'D';
                        } else {
                            b_draws = bt <= 5;
                        }
                    }
                    int banker_card = p_draws ? y : x;  // the Banker takes the next card in line
                    if (b_draws) b = (bt + banker_card) % 10;
                    used += p_draws + b_draws;

                    EXPECT_EQ(h->natural, natural);
                    EXPECT_EQ(h->player_drew, p_draws);
                    EXPECT_EQ(h->banker_drew, b_draws);
                    EXPECT_EQ(h->cards_used, used);
                    EXPECT_EQ(h->p_total, p);
                    EXPECT_EQ(h->b_total, b);
                    EXPECT_EQ(h->decision, p > b ? 'P' : p < b ? 'B' : 'T');
                    // The cards in dealing order: P1, B1, P2, B2, then the third cards as drawn.
                    EXPECT_EQ(h->p1, cards[0]);
                    EXPECT_EQ(h->b1, cards[1]);
                    EXPECT_EQ(h->p2, cards[2]);
                    EXPECT_EQ(h->b2, cards[3]);
                    EXPECT_EQ(h->p3, p_draws ? cards[4] : "");
                    EXPECT_EQ(h->b3, b_draws ? cards[p_draws ? 5 : 4] : "");
                    EXPECT_EQ(h->p3_val, p_draws ? x : 0);
                    EXPECT_EQ(h->b3_val, b_draws ? banker_card : 0);
                    if (::testing::Test::HasFailure()) return;
                }
}

TEST(Baccarat, NamedHands) {
    struct Case {
        const char* what;
        CardList cards;  // P1, B1, P2, B2, then the next cards
        int p_total, b_total, used;
        char decision;
    };
    const Case cases[] = {
        {"natural 9 against 3 ends the hand", {"s9", "h1", "dk", "c2", "s5", "s5"}, 9, 3, 4, 'P'},
        {"natural 8 against 8 is a tie", {"s4", "h3", "d4", "c5", "s5", "s5"}, 8, 8, 4, 'T'},
        {"natural 9 against natural 8", {"s4", "h3", "d5", "c5", "s5", "s5"}, 9, 8, 4, 'P'},
        {"king and nine make a natural 9", {"sk", "h2", "d9", "c2", "s5", "s5"}, 9, 4, 4, 'P'},
        {"two court cards make 0", {"sq", "hj", "dk", "ct", "s1", "h1"}, 1, 1, 6, 'T'},
        {"6 against 7: both stand", {"s3", "h3", "d3", "c4", "s5", "s5"}, 6, 7, 4, 'B'},
        {"7 against 6: both stand", {"s3", "h3", "d4", "c3", "s5", "s5"}, 7, 6, 4, 'P'},
        {"7 against 5: the Banker draws", {"s3", "h2", "d4", "c3", "s3", "s5"}, 7, 8, 5, 'B'},
        {"Banker 3 stands on a third 8", {"s2", "h1", "d2", "c2", "s8", "s5"}, 2, 3, 5, 'B'},
        {"Banker 3 draws on a third 9", {"s2", "h1", "d2", "c2", "s9", "s5"}, 3, 8, 6, 'B'},
        {"Banker 4 stands on a third ten", {"s2", "h1", "d2", "c3", "st", "s5"}, 4, 4, 5, 'T'},
        {"Banker 3 draws on a third ten", {"s2", "h1", "d2", "c2", "sq", "s5"}, 4, 8, 6, 'B'},
        {"Banker 6 draws on a third 6", {"s1", "h3", "d1", "c3", "s6", "s3"}, 8, 9, 6, 'B'},
        {"Banker 6 stands on a third 5", {"s1", "h3", "d1", "c3", "s5", "s3"}, 7, 6, 5, 'P'},
        {"Banker 7 never draws", {"s1", "h3", "d1", "c4", "s7", "s3"}, 9, 7, 5, 'P'},
        {"Player 5 draws a 9 and has 4", {"s2", "h3", "d3", "c4", "s9", "s3"}, 4, 7, 5, 'B'},
    };
    for (const auto& c : cases) {
        const auto h = core::deal_hand(c.cards, 0);
        ASSERT_TRUE(h.has_value()) << c.what;
        EXPECT_EQ(h->p_total, c.p_total) << c.what;
        EXPECT_EQ(h->b_total, c.b_total) << c.what;
        EXPECT_EQ(h->cards_used, c.used) << c.what;
        EXPECT_EQ(h->decision, c.decision) << c.what;
    }
}

TEST(Baccarat, NeverReadsPastTheShoe) {
    const CardList ten(10, "s4");  // every hand of these is a natural 8 tie of four cards
    struct Case {
        int taken;
        bool can;
    };
    const Case cases[] = {{0, true}, {4, true}, {5, false}, {6, false}, {10, false}, {11, false}, {-1, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(core::can_deal_hand(ten, c.taken), c.can) << c.taken;
        // A hand needs up to six cards; with fewer left none starts, even one that would take four.
        EXPECT_EQ(core::deal_hand(ten, c.taken).has_value(), c.can) << c.taken;
    }
    EXPECT_FALSE(core::deal_hand({}, 0).has_value());
    EXPECT_EQ(core::kMaxCardsPerHand, 6);
}

TEST(Baccarat, CutCardComesOutWithCard402) {
    struct Case {
        int taken, used;
        bool cut;
    };
    const Case cases[] = {
        {397, 4, false},  // cards 398..401
        {398, 4, true},   // card 402 is the Banker's second
        {401, 6, true},   // card 402 opens the hand
        {396, 6, true},   // card 402 is the Banker's third
        {396, 5, false},
        {402, 6, false},  // already out
    };
    for (const auto& c : cases) EXPECT_EQ(core::brings_out_cut_card(c.taken, c.used), c.cut) << c.taken << "+" << c.used;
}

TEST(Baccarat, WorstCaseShoeEndsAtCard413) {
    // All court cards: a ten turned burns ten cards, and every hand is 0 against 0 with both third
    // cards, six cards each. Hand 66 (index 65) starts with card 402, and one more hand follows.
    const CardList courts(416, "hk");
    const core::DealtShoe s = core::deal_shoe(courts);
    EXPECT_EQ(s.first_card_at, 11);
    ASSERT_EQ(s.hands.size(), 67u);
    EXPECT_EQ(s.cut_hand, 65);
    EXPECT_EQ(s.first_card_at + 6 * s.cut_hand + 1, 402);
    EXPECT_EQ(s.cards_taken, 413);
    for (const auto& h : s.hands) EXPECT_EQ(h.cards_used, 6);
}

TEST(Baccarat, SeededShoesEndOneHandAfterTheCutCard) {
    for (uint64_t seed = 1; seed <= 300; ++seed) {
        plat::Rng rng(seed);
        const core::PreparedShoe p = core::prepare_shoe_random_cut(rng);
        const core::DealtShoe s = core::deal_shoe(p.laced.laced);
        ASSERT_EQ(s.first_card_at, p.first_hand_at);
        ASSERT_GE(s.cut_hand, 0) << seed;
        ASSERT_EQ(s.cut_hand + 2, static_cast<int>(s.hands.size())) << seed;
        int taken = s.first_card_at;
        for (int i = 0; i < s.cut_hand; ++i) taken += s.hands[i].cards_used;
        EXPECT_LT(taken, 402) << seed;
        EXPECT_GE(taken + s.hands[s.cut_hand].cards_used, 402) << seed;
        EXPECT_LE(s.cards_taken, 413) << seed;
    }
}

TEST(Baccarat, ShortListStopsBeforeItsEnd) {
    const CardList fifty(50, "s3");  // a 3 turned burns three; every hand is 6 against 6, four cards
    const core::DealtShoe s = core::deal_shoe(fifty);
    EXPECT_EQ(s.first_card_at, 4);
    EXPECT_EQ(s.cut_hand, -1);
    EXPECT_LE(s.cards_taken, 50);
    EXPECT_FALSE(core::can_deal_hand(fifty, s.cards_taken));
}

// Over a million hands dealt from seeded shoes, each to its last hand, the decisions fall where the
// game's odds put them: Banker 45.86%, Player 44.62%, Tie 9.52%.
TEST(Baccarat, DecisionFrequenciesOverAMillionHands) {
#if defined(__SANITIZE_ADDRESS__)
    constexpr long kHands = 200'000;
    constexpr double kTolerance = 0.45;  // 0.2 points at a million, widened by sqrt(5)
#else
    constexpr long kHands = 1'000'000;
    constexpr double kTolerance = 0.2;
#endif
    long banker = 0, player = 0, tie = 0, hands = 0;
    plat::Rng rng(20240601);
    while (hands < kHands) {
        const core::PreparedShoe p = core::prepare_shoe_random_cut(rng);
        const core::DealtShoe s = core::deal_shoe(p.laced.laced);
        ASSERT_LE(s.cards_taken, 416);
        for (const auto& h : s.hands) {
            banker += h.decision == 'B';
            player += h.decision == 'P';
            tie += h.decision == 'T';
        }
        hands += static_cast<long>(s.hands.size());
    }
    const double b = 100.0 * banker / hands, pl = 100.0 * player / hands, t = 100.0 * tie / hands;
    RecordProperty("banker_pct", std::to_string(b));
    RecordProperty("player_pct", std::to_string(pl));
    RecordProperty("tie_pct", std::to_string(t));
    std::printf("[ freq     ] %ld hands: Banker %.3f%%  Player %.3f%%  Tie %.3f%%\n", hands, b, pl, t);
    EXPECT_NEAR(b, 45.86, kTolerance);
    EXPECT_NEAR(pl, 44.62, kTolerance);
    EXPECT_NEAR(t, 9.52, kTolerance);
}

// Dealing from the one-byte codes gives hand for hand what dealing from the texts gives.
TEST(Baccarat, CodesDealTheSameShoeAsTexts) {
    core::ShoeCodes codes;
    core::DealtShoe reused;
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        plat::Rng a(seed), b(seed);
        const core::PreparedShoe p = core::prepare_shoe_random_cut(a);
        core::prepare_shoe_codes(codes, b);
        const core::DealtShoe texts = core::deal_shoe(p.laced.laced);
        core::deal_shoe(codes.laced, reused);
        ASSERT_EQ(reused.hands.size(), texts.hands.size()) << seed;
        EXPECT_EQ(reused.first_card_at, texts.first_card_at) << seed;
        EXPECT_EQ(reused.cut_hand, texts.cut_hand) << seed;
        EXPECT_EQ(reused.cards_taken, texts.cards_taken) << seed;
        int at = texts.first_card_at;
        for (std::size_t i = 0; i < texts.hands.size(); ++i) {
            const core::Hand& t = texts.hands[i];
            const core::Hand& c = reused.hands[i];
            // Against the texts themselves, card by card in the dealing order.
            EXPECT_EQ(t.p1, p.laced.laced[at]);
            EXPECT_EQ(t.b1, p.laced.laced[at + 1]);
            EXPECT_TRUE(t.p1 == c.p1 && t.b1 == c.b1 && t.p2 == c.p2 && t.b2 == c.b2 && t.p3 == c.p3 &&
                        t.b3 == c.b3 && t.p_total == c.p_total && t.b_total == c.b_total &&
                        t.decision == c.decision && t.cards_used == c.cards_used)
                << "seed " << seed << " hand " << i;
            EXPECT_EQ(t.p3.empty(), !t.player_drew);
            at += t.cards_used;
        }
    }
}

namespace {
uint64_t Fnv1a(const std::string& s) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}
}  // namespace

// A seed makes the same shoe, release after release: the dumped stages (joined, shuffled, random
// cut, cut for lacing, laced), the first line of the laced shoe and every decision dealt from it,
// as they came out before the rules worked on codes. The codes path deals the same decisions.
TEST(Baccarat, SeededShoesStayTheSameShoes) {
    struct Case {
        uint64_t seed;
        uint64_t dumps_digest;
        const char* laced_first_line;
        const char* decisions;
    };
    const Case cases[] = {
        {1, 0xd41695030b7c1a61ull, "h2,d1,s9,s5,c5,s4,dj,s6,s2,h5,hq,ck,c8",
         "PPPBBBPBBPTTBPBPPBPPBPPPBTPPTPBPBBPBBPPBTBBBBPBPPBBPBBBBPBPPPTBBPBPPBPTPBBBPBBBBBBBPP"},
        {7, 0x964de3681a63c899ull, "cj,d1,sq,cq,s5,s2,d3,ct,c3,s5,s5,c6,hk",
         "BPPPTTPBPBBBBPBPPBBBBPPTPBBPPBPPBBPBBPBPPBPPBPTBTBPBPBBBPBPPPBBBPBTPPBPBTPTTBPBBBP"},
        {20240611, 0xdb388ea186bfbcb9ull, "d6,c3,ht,s4,hq,sj,h2,hq,c2,s1,dq,hk,s8",
         "PPBBBBTPPPPBPBBPPPBPPPPBPPBBBPBPPBTBTBPPPBPBPTBPTBBPPBPPPBPPBBBTBBPBPBBPBBPPBBBPB"},
    };
    for (const auto& c : cases) {
        plat::Rng rng(c.seed);
        const core::PreparedShoe p = core::prepare_shoe_random_cut(rng);
        const std::string dumps = core::dump_text(p.build.joined) + core::dump_text(p.build.shuffled) +
                                  core::dump_text(p.build.shoe) + core::dump_text(p.laced.cut_shoe) +
                                  core::dump_text(p.laced.laced);
        EXPECT_EQ(Fnv1a(dumps), c.dumps_digest) << c.seed;
        EXPECT_EQ(core::dump_text(p.laced.laced).substr(0, 38), c.laced_first_line) << c.seed;
        std::string texts, codes;
        for (const auto& h : core::deal_shoe(p.laced.laced).hands) texts += h.decision;
        EXPECT_EQ(texts, c.decisions) << c.seed;

        plat::Rng again(c.seed);
        core::ShoeCodes shoe;
        core::prepare_shoe_codes(shoe, again);
        EXPECT_EQ(core::dump_text(shoe.laced).substr(0, 38), c.laced_first_line) << c.seed;
        for (const auto& h : core::deal_shoe(shoe.laced).hands) codes += h.decision;
        EXPECT_EQ(codes, c.decisions) << c.seed;
    }
}
