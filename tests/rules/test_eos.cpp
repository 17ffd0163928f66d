/*
 * Checks the advice given at the end of a shoe and what follows from it. The lengths of the last
 * four runs on the scoreboard and the name of the last bonfire select up to three bets, which are
 * written into the slots of an eos_state. The final decision is then judged against those slots,
 * and the win or loss step updates the bonfire state or shoe record and returns the effects to
 * play. The same eos_state passes through these steps, so the tests preload it with stale values
 * to show which fields each step overwrites and which it leaves alone.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/rules/eos.h"

using namespace core;

namespace {

// A board whose runs have the given shape ('S' one decision, 'L' two or three), after `prefix`
// runs of other lengths, ending with a run of colour `last`.
scoreboard_state board_of_shape(std::string_view shape, char last, std::initializer_list<int> prefix = {}) {
    std::vector<int> lengths(prefix);
    // Long runs alternate between two and three decisions, so both lengths are exercised as 'L':
    // "SLSL" becomes runs of 1, 2, 1 and 3.
    int long_len = 2;
    for (char ch : shape) {
        lengths.push_back(ch == 'S' ? 1 : long_len);
        long_len = long_len == 2 ? 3 : 2;
    }
    // Runs alternate in colour, so the first matches the last only when their number is odd. Four
    // runs ending in B start with P; with a prefix of three there are seven, and they start with
    // B.
    char colour = (lengths.size() % 2 == 1) ? last : (last == 'P' ? 'B' : 'P');
    scoreboard_state b;
    for (int n : lengths) {
        for (int i = 0; i < n; ++i) enter_decision(b, *decision_from_letter(colour));
        colour = colour == 'P' ? 'B' : 'P';
    }
    return b;
}

// Only the calling bonfire is set; the other fields keep their defaults.
bonfire_state calling(const char* last_bonfire) {
    bonfire_state f;
    f.last_bonfire = last_bonfire;
    return f;
}

// Tie has no colour and comes back unchanged.
std::string swap_colours(const std::string& bet) {
    if (bet == "Red") return "Blue";
    if (bet == "Blue") return "Red";
    return bet;
}

}  // namespace

// Every row of the advice table, for each calling bonfire, written for a current run of Banker
// ("Red" is the current colour) and checked for a Player run with the colours swapped, at c = 4
// and further into the shoe.
TEST(EndOfShoe, AdviceTableForEveryShapeAndCallingBonfire) {
    using bets = std::vector<std::string>;
    struct row {
        const char* shape;
        bets ox, sheep, goat, bird;
    };
    // The order inside a cell matters, because it is compared with the slots from EOS1 onward. An
    // empty cell means that the count is cleared, not that the call is ignored.
    const row rows[] = {
        {"SSSS", {}, {}, {"Red"}, {}},
        {"LSSS", {}, {}, {"Red"}, {}},
        {"SSSL", {"Blue"}, {}, {"Red", "Blue", "Tie"}, {}},
        {"LSSL", {"Blue"}, {}, {"Red", "Blue", "Tie"}, {}},
        {"SSLS", {"Tie"}, {}, {"Blue", "Tie"}, {"Red"}},
        {"LSLS", {}, {"Blue"}, {"Blue", "Tie"}, {"Red"}},
        {"SSLL", {"Blue"}, {}, {}, {}},
        {"LSLL", {}, {}, {}, {}},
        {"SLSL", {}, {}, {}, {}},
        {"SLSS", {"Red"}, {"Blue", "Tie"}, {}, {}},
        {"LLSS", {"Red"}, {"Blue", "Tie"}, {"Red"}, {}},
        {"LLSL", {}, {}, {"Blue", "Red", "Tie"}, {}},
        {"SLLS", {"Tie"}, {"Blue"}, {}, {}},
        {"LLLS", {"Tie"}, {"Blue"}, {}, {}},
        {"SLLL", {"Blue"}, {}, {}, {}},
        {"LLLL", {"Blue"}, {}, {}, {}},
    };
    for (const auto& r : rows) {
        const std::pair<const char*, const bets*> cells[] = {
            {"OX", &r.ox}, {"SHEEP", &r.sheep}, {"GOAT", &r.goat}, {"BIRD", &r.bird}};
        for (const auto& [caller, expected_red] : cells) {
            for (char last : {'B', 'P'}) {
                // The prefix puts three earlier runs before the shape, one of them four decisions
                // long. The expected advice stays the same, since only the last four runs count.
                for (auto prefix : {std::initializer_list<int>{}, std::initializer_list<int>{4, 1, 2}}) {
                    const scoreboard_state b = board_of_shape(r.shape, last, prefix);
                    SCOPED_TRACE(std::string(r.shape) + " " + caller + " " + b.sequence);
                    // Confirms that the helper built the intended shape, so a later mismatch
                    // points at the advice and not at the board.
                    ASSERT_EQ(last_four_shape(b), r.shape);
                    bets expected = *expected_red;
                    if (last == 'P')
                        for (auto& bet : expected) bet = swap_colours(bet);
                    eos_state e;
                    e.EOS_solutions = 3;  // a zero cell must clear the count but keep the slots
                    e.EOS1 = e.EOS2 = e.EOS3 = "N";
                    const auto out = compute_eos_advice(e, b, calling(caller));
                    EXPECT_TRUE(out.changed);
                    EXPECT_EQ(e.EOS_solutions, static_cast<int>(expected.size()));
                    EXPECT_EQ(advised_bets(e), expected);
                    const std::string slots[] = {e.EOS1, e.EOS2, e.EOS3};
                    // Slots past the count must still hold the "N" they started with; for a
                    // one-bet cell these are EOS2 and EOS3.
                    for (size_t i = expected.size(); i < 3; ++i) EXPECT_EQ(slots[i], "N");
                }
            }
        }
    }
}

// With no calling bonfire only LSLL and SLSL touch the advice (the count goes to 0).
TEST(EndOfShoe, WithoutACallingBonfireOnlyTwoShapesAct) {
    for (const char* shape : {"SSSS", "SSLS", "LSLL", "SLSL", "LLLL"}) {
        SCOPED_TRACE(shape);
        const scoreboard_state b = board_of_shape(shape, 'B');
        eos_state e;
        e.EOS_solutions = 2;
        e.EOS1 = "Red";
        e.EOS2 = "Tie";
        // These two shapes clear the count without looking at the caller, but they leave the old
        // bets in the slots. The count, not the slot text, therefore tells how many bets are
        // current.
        const bool acts = std::string_view(shape) == "LSLL" || std::string_view(shape) == "SLSL";
        EXPECT_EQ(compute_eos_advice(e, b, calling("None")).changed, acts);
        EXPECT_EQ(e.EOS_solutions, acts ? 0 : 2);
        EXPECT_EQ(e.EOS1, "Red");
        EXPECT_EQ(e.EOS2, "Tie");
    }
    // From a fresh shoe that means no advice at all, and every final decision is lost.
    eos_state e;
    compute_eos_advice(e, board_of_shape("SSLS", 'P'), calling("None"));
    EXPECT_EQ(e.EOS_solutions, 0);
    EXPECT_EQ(e.EOS1, "N");
    for (const char* final_decision : {"P", "B", "T"}) {
        // Judging writes the result flags into the state, so each decision starts from its own
        // copy.
        eos_state judged = e;
        EXPECT_EQ(judge_final_decision(judged, final_decision), eos_verdict::lost);
    }
}

// With fewer than four runs the missing runs are neither single nor long: nothing matches.
TEST(EndOfShoe, FewerThanFourRunsGiveNoAdvice) {
    for (const char* letters : {"", "P", "PPP", "PB", "PBB", "PBP", "PPBP", "PBBP"}) {
        SCOPED_TRACE(letters);
        scoreboard_state b;
        for (char ch : std::string_view(letters)) enter_decision(b, *decision_from_letter(ch));
        // Guards the letter lists: "PBBP" is four decisions but only three runs, so it still
        // belongs here.
        ASSERT_LT(b.curr_col, 4);
        for (const char* caller : {"OX", "SHEEP", "GOAT", "BIRD", "None"}) {
            eos_state e;
            // A bet is loaded first so that an untouched state can be told from one that was
            // cleared.
            e.EOS_solutions = 1;
            e.EOS1 = "Tie";
            const auto out = compute_eos_advice(e, b, calling(caller));
            EXPECT_TRUE(out.shape.empty());
            EXPECT_FALSE(out.changed);
            EXPECT_EQ(e.EOS_solutions, 1);
            EXPECT_EQ(e.EOS1, "Tie");
        }
    }
}

TEST(EndOfShoe, JudgementOfTheFinalDecision) {
    struct row {
        const char* curr_win;
        const char *eos1, *eos2, *eos3;
        eos_verdict verdict;
    };
    // Banker wins on Red, Player on Blue and a tie on Tie, in whichever slot the bet stands. The
    // count is left at its default, so these verdicts come from the slots alone.
    const row rows[] = {
        {"B", "N", "Red", "N", eos_verdict::won},
        {"B", "Blue", "N", "N", eos_verdict::lost},
        {"P", "Red", "N", "Blue", eos_verdict::won},
        {"P", "Red", "Tie", "N", eos_verdict::lost},
        {"T", "Red", "Blue", "Tie", eos_verdict::won},
        {"T", "Red", "Blue", "N", eos_verdict::lost},
        {"P", "N", "N", "N", eos_verdict::lost},
        {"T", "none", "none", "none", eos_verdict::lost},
        {"N", "Red", "Blue", "Tie", eos_verdict::not_judged},  // no decision yet: try again later
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.curr_win) + " " + r.eos1 + " " + r.eos2 + " " + r.eos3);
        eos_state e;
        e.EOS1 = r.eos1;
        e.EOS2 = r.eos2;
        e.EOS3 = r.eos3;
        EXPECT_EQ(judge_final_decision(e, r.curr_win), r.verdict);
        EXPECT_EQ(e.EOS_won, r.verdict == eos_verdict::won ? 1 : 0);
        // An unjudged decision leaves both flags at 0, which keeps it distinct from a loss.
        EXPECT_EQ(e.EOS_not_completed, r.verdict == eos_verdict::lost ? 1 : 0);
    }
}

// Runs ... S S S L with Goat calling and Banker's run: Red, Blue, Tie; a final Tie wins.
TEST(EndOfShoe, GoatCallThreeBetsAndAFinalTieWins) {
    // The run lengths are 2, 1, 1, 1 and 2, giving BB P B P BB. The current run is Banker's, so
    // Red comes first.
    const scoreboard_state b = board_of_shape("SSSL", 'B', {2});
    eos_state e;
    compute_eos_advice(e, b, calling("GOAT"));
    EXPECT_EQ(advised_bets(e), (std::vector<std::string>{"Red", "Blue", "Tie"}));
    EXPECT_EQ(judge_final_decision(e, "T"), eos_verdict::won);
}

TEST(EndOfShoe, WinByMode) {
    struct row {
        track_mode mode;
        int success;
        alarm_request alarm;
        method_sound sound;
    };
    // Practice is the one mode here that leaves success at 0, and the ultra simulator the one with
    // its own winning sound.
    const row rows[] = {
        {track_mode::tracker, 1, {"obj_tracker_ctrl", 0, 90}, method_sound::won},
        {track_mode::practice, 0, {"obj_advisory_ctrl", 4, 90}, method_sound::won},
        {track_mode::shoe_simulator, 1, {"obj_sim_ctrl_new", 11, 120}, method_sound::won},
        {track_mode::ultra_simulator, 1, {"obj_bvuhss_ctrl", 11, 5}, method_sound::won_ultra},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.mode));
        eos_state e;
        e.EOS_won = 1;
        // Both flags start at 1 to show that a win clears the not-completed flag and keeps the won
        // flag.
        e.EOS_not_completed = 1;
        bonfire_state f = calling("SHEEP");
        const auto fx = eos_won(e, f, track_rules{r.mode, 0});
        EXPECT_TRUE(fx.won);
        EXPECT_EQ(fx.alarm, r.alarm);
        EXPECT_EQ(fx.sounds, (std::vector<method_sound>{r.sound}));
        EXPECT_EQ(fx.animate, bonfire::sheep);
        EXPECT_TRUE(fx.restart_animals);
        EXPECT_EQ(fx.show_advice_panel, r.mode == track_mode::practice);
        EXPECT_EQ(fx.stop_bet_hints, r.mode == track_mode::tracker);
        EXPECT_EQ(f.game_over, 1);
        EXPECT_EQ(f.success, r.success);
        EXPECT_EQ(e.EOS_not_completed, 0);
        EXPECT_EQ(e.EOS_won, 1);
    }
    // No calling bonfire: no animal moves.
    eos_state e;
    bonfire_state f;
    const auto fx = eos_won(e, f, track_rules{});
    EXPECT_FALSE(fx.animate);
    EXPECT_FALSE(fx.restart_animals);
}

TEST(EndOfShoe, LossCountsAFailedAttemptAndDropsThePendingAdvice) {
    eos_state e;
    // The flags start as in the win test, yet a loss does the reverse: the won flag is cleared and
    // the not-completed flag stays.
    e.EOS_won = 1;
    e.EOS_not_completed = 1;
    bonfire_state f = calling("BIRD");
    f.recommended = "B";
    shoe_record rec;
    // Starting from 2 shows that the loss adds one to the attempts already recorded instead of
    // setting the value to 1.
    rec.BVUHSS_FaliedAttempts = 2;
    const auto fx = eos_lost(e, f, rec, track_rules{track_mode::shoe_simulator, 0});
    EXPECT_TRUE(fx.lost);
    EXPECT_TRUE(fx.next_bet_hidden);
    EXPECT_EQ(fx.sounds, (std::vector<method_sound>{method_sound::lost}));
    EXPECT_FALSE(fx.alarm);
    EXPECT_EQ(rec.BVUHSS_FaliedAttempts, 3);
    EXPECT_EQ(f.recommended, "");
    EXPECT_EQ(f.game_over, 0);
    EXPECT_EQ(e.EOS_won, 0);
    EXPECT_EQ(e.EOS_not_completed, 1);
}

TEST(EndOfShoe, ResetValues) {
    eos_state e;
    e.EOS_solutions = 2;
    e.EOS1 = "Red";
    e.EOS_processed = 1;
    e.EOS_won = 1;
    // The empty-slot text depends on the mode: "none" for the ultra simulator and "N" for the
    // tracker. EOS3 was never filled, yet it is rewritten too.
    reset_eos_advice(e, track_mode::ultra_simulator);
    EXPECT_EQ(e.EOS_solutions, 0);
    EXPECT_EQ(e.EOS1, "none");
    EXPECT_EQ(e.EOS3, "none");
    EXPECT_EQ(e.EOS_processed, 0);
    EXPECT_EQ(e.EOS_won, 1);  // the judgement flags have their own reset
    reset_eos_judgement(e);
    EXPECT_EQ(e.EOS_won, 0);
    reset_eos_advice(e, track_mode::tracker);
    EXPECT_EQ(e.EOS1, "N");
}
