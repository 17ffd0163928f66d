#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/rules/bonfires.h"
#include "core/rules/eos.h"

using namespace core;

namespace {

// Runs of the given lengths in alternating colours, the first of colour `first`.
std::string runs_of(std::initializer_list<int> lengths, char first = 'P') {
    std::string s;
    char c = first;
    for (int n : lengths) {
        s.append(n, c);
        c = c == 'P' ? 'B' : 'P';
    }
    return s;
}

std::string alternating(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += i % 2 ? 'B' : 'P';
    return s;
}

scoreboard_state board_of(std::string_view letters) {
    scoreboard_state b;
    for (char ch : letters) enter_decision(b, *decision_from_letter(ch));
    return b;
}

// One shoe of one tracked mode.
struct shoe {
    scoreboard_state board;
    bonfire_state fires;
    shoe_record record;
    track_rules rules;

    explicit shoe(track_mode mode = track_mode::tracker, int can_restart = 0) : rules{mode, can_restart} {}

    std::vector<decision_step> play(std::string_view letters) {
        return replay(board, fires, record, rules, letters);
    }
    decision_step play(char letter) { return enter_and_track(board, fires, record, rules, *decision_from_letter(letter)); }
};

void light(bonfire_state& f, std::initializer_list<bonfire> which) {
    for (bonfire b : which) {
        if (b == bonfire::ox) f.ox_lit = 1;
        if (b == bonfire::sheep) f.sheep_lit = 1;
        if (b == bonfire::goat) f.goat_lit = 1;
        if (b == bonfire::bird) f.bird_lit = 1;
    }
}

std::vector<bonfire> lit_ones(const bonfire_state& f) {
    std::vector<bonfire> out;
    for (bonfire b : kBonfires)
        if (lit(f, b)) out.push_back(b);
    return out;
}

std::vector<bonfire> frozen_ones(const bonfire_state& f) {
    std::vector<bonfire> out;
    for (bonfire b : kBonfires)
        if (frozen(f, b)) out.push_back(b);
    return out;
}

const auto none = std::optional<bonfire>{};
constexpr auto ox = bonfire::ox;
constexpr auto sheep = bonfire::sheep;
constexpr auto goat = bonfire::goat;
constexpr auto bird = bonfire::bird;

}  // namespace

// Which metasequence the board completes, by the current run column. Boards are entered without
// tracking, then tracked once on fresh bonfires.
TEST(Bonfires, LightingTableByRunColumn) {
    struct row {
        std::initializer_list<int> runs;
        std::optional<bonfire> lights;
    };
    const row rows[] = {
        // c = 1: nothing lights
        {{1}, none}, {{5}, none},
        // c = 2
        {{1, 2}, ox}, {{2, 2}, bird}, {{3, 5}, bird}, {{1, 1}, none}, {{2, 1}, none},
        // c = 3
        {{2, 1, 2}, ox}, {{1, 1, 1}, sheep}, {{2, 1, 1}, goat}, {{1, 2, 2}, bird}, {{2, 2, 3}, bird},
        {{1, 2, 1}, none}, {{1, 1, 2}, none}, {{2, 2, 1}, none}, {{3, 1, 3}, ox},
        // c = 4 and on
        {{1, 2, 1, 2}, ox}, {{2, 1, 1, 1}, sheep}, {{1, 2, 1, 1}, goat}, {{1, 1, 2, 2}, bird},
        {{2, 2, 1, 1}, none},  // L S S at the end is Goat only after a single
        {{1, 1, 2, 1}, none}, {{2, 2, 2, 1}, none},
        {{2, 1, 2, 1, 1}, goat}, {{1, 2, 2, 1, 1}, none},  // c = 5: runs 2-5 decide
        {{1, 1, 1, 1, 1, 1, 1, 3, 1, 4}, ox},
    };
    for (const auto& r : rows) {
        const std::string letters = runs_of(r.runs);
        SCOPED_TRACE(letters);
        const scoreboard_state b = board_of(letters);
        bonfire_state f;
        shoe_record rec;
        const auto fx = track(b, f, rec, track_rules{});
        EXPECT_EQ(fx.matched, r.lights);
        EXPECT_EQ(lit_ones(f).size(), r.lights ? 1u : 0u);
        if (r.lights) {
            EXPECT_TRUE(fx.newly_lit);
            EXPECT_EQ(fx.animate, r.lights);
            EXPECT_TRUE(fx.restart_animals);
        }
    }
}

// Ox and Goat freeze as they light; Sheep at the first long current run after lighting; Bird at
// the first two singles in a row after lighting. Played decision by decision in the tracker.
TEST(Bonfires, FreezeRules) {
    struct row {
        const char* letters;
        std::vector<bonfire> lit, frozen;
    };
    const row rows[] = {
        {"PBB", {ox}, {ox}},
        {"PPBP", {goat}, {goat}},
        {"PBP", {sheep}, {}},              // S S S lights Sheep, still single
        {"PBPP", {sheep}, {sheep}},        // run 3 grows long
        {"PBPBP", {sheep}, {}},            // more singles keep it unfrozen
        {"PPBB", {bird}, {}},
        {"PPBBP", {bird}, {}},             // L, S is not two singles
        {"PPBBPB", {bird}, {bird}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.letters);
        shoe s;
        s.play(r.letters);
        EXPECT_EQ(lit_ones(s.fires), r.lit);
        EXPECT_EQ(frozen_ones(s.fires), r.frozen);
        EXPECT_EQ(s.fires.frozen_count, static_cast<int>(r.frozen.size()));
    }
}

TEST(Bonfires, EachBonfireFreezesOnceAndTheThirdFreezeIsRecorded) {
    shoe s;
    const auto steps = s.play("BPPBBPBBPB");
    // Ox froze on decision 3, Bird on 7 and Goat on 10, once each however often they match again.
    int freezes = 0;
    for (const auto& st : steps) freezes += static_cast<int>(st.tracking->frozen.size());
    EXPECT_EQ(freezes, 3);
    EXPECT_EQ(frozen_ones(s.fires), (std::vector<bonfire>{ox, goat, bird}));
    EXPECT_EQ(steps[6].tracking->frozen, (std::vector<bonfire>{bird}));
    EXPECT_EQ(steps[7].tracking->matched, ox);          // Ox matched again, no second freeze
    EXPECT_TRUE(steps[7].tracking->frozen.empty());
    EXPECT_EQ(steps[9].tracking->frozen, (std::vector<bonfire>{goat}));
    EXPECT_EQ(s.record.BVUHSS_ColBonfireFrozen, 7);
    EXPECT_EQ(s.record.BVUHSS_HandBonfireFrozen, 10);
}

// Exactly three lit: the fourth is called, every time the tracking runs while that holds.
TEST(Bonfires, CallWithExactlyThreeLit) {
    const scoreboard_state b = board_of("P");  // c = 1: nothing lights, freezes or is advised
    for (bonfire unlit : kBonfires) {
        SCOPED_TRACE(call_name(unlit));
        bonfire_state f;
        for (bonfire other : kBonfires)
            if (other != unlit) light(f, {other});
        shoe_record rec;
        for (int run = 0; run < 2; ++run) {
            const auto fx = track(b, f, rec, track_rules{});
            EXPECT_EQ(fx.calling, unlit);
        }
        EXPECT_EQ(f.bet_on, 1);
        EXPECT_EQ(f.last_bonfire, call_name(unlit));
        EXPECT_EQ(rec.BVUHSS_CallingBonfire, record_name(unlit));
        EXPECT_TRUE(f.recommended.empty());
    }
    for (std::initializer_list<bonfire> lit_set : {std::initializer_list<bonfire>{ox, goat},
                                                   std::initializer_list<bonfire>{ox, sheep, goat, bird}}) {
        bonfire_state f;
        light(f, lit_set);
        shoe_record rec;
        const auto fx = track(b, f, rec, track_rules{});
        EXPECT_FALSE(fx.calling);
        EXPECT_EQ(f.bet_on, 0);
        EXPECT_EQ(f.last_bonfire, "None");
        EXPECT_EQ(rec.BVUHSS_CallingBonfire, "None");
    }
}

// One decision short of the called metasequence: the advice is the current colour ("same") or
// the other one, for boards ending in either colour.
TEST(Bonfires, AdviceForEachCalledBonfire) {
    struct row {
        bonfire called;
        std::initializer_list<int> runs;
        bool same;  // advice is the current run's colour
    };
    const row rows[] = {
        {ox, {1, 2, 1, 1}, true},     // L S S -> L S L
        {sheep, {2, 1, 1}, false},    // S S -> S S S
        {goat, {1, 2, 1}, false},     // S L S -> S L S S
        {bird, {1, 2, 1}, true},      // L S -> L L
    };
    for (const auto& r : rows) {
        for (char first : {'P', 'B'}) {
            const scoreboard_state b = board_of(runs_of(r.runs, first));
            SCOPED_TRACE(std::string(call_name(r.called)) + " " + b.sequence);
            bonfire_state f;
            for (bonfire other : kBonfires)
                if (other != r.called) light(f, {other});
            shoe_record rec;
            const auto fx = track(b, f, rec, track_rules{});
            const std::string other = b.lastcolor == "P" ? "B" : "P";
            const std::string expected = r.same ? b.lastcolor : other;
            EXPECT_EQ(fx.advice, expected);
            EXPECT_EQ(f.recommended, expected);
            EXPECT_EQ(fx.sounds, (std::vector<method_sound>{method_sound::advice}));
            EXPECT_TRUE(fx.sync_advice_markers);
        }
    }
    // Not one short: no advice, but the standing markers still pulse in step.
    const scoreboard_state b = board_of(runs_of({1, 1}));
    bonfire_state f;
    light(f, {ox, sheep, goat});
    shoe_record rec;
    const auto fx = track(b, f, rec, track_rules{});
    EXPECT_EQ(fx.calling, bird);
    EXPECT_TRUE(fx.advice.empty());
    EXPECT_TRUE(fx.sounds.empty());
    EXPECT_TRUE(fx.sync_advice_markers);
}

// Ox, Bird then Goat light; Sheep is called and, the runs ending S S after a Banker decision,
// Player is advised. At the practice table a tie is tracked and keeps (and repeats) the advice;
// then Player wins, Banker loses.
TEST(Bonfires, OpportunityWonOrLostWithATieInBetween) {
    const std::string opening = "BPPBBPBBPB";
    struct row {
        char final_letter;
        bool won, lost;
    };
    for (const row r : {row{'P', true, false}, row{'B', false, true}}) {
        SCOPED_TRACE(r.final_letter);
        shoe s(track_mode::practice);
        const auto steps = s.play(opening);
        EXPECT_EQ(steps.back().tracking->calling, sheep);
        EXPECT_EQ(steps.back().tracking->advice, "P");
        EXPECT_EQ(s.fires.recommended, "P");

        const auto tie = s.play('T');
        ASSERT_TRUE(tie.tracking);
        EXPECT_FALSE(tie.tracking->won);
        EXPECT_FALSE(tie.tracking->lost);
        EXPECT_EQ(tie.tracking->matched, goat);            // the same match as before the tie
        EXPECT_FALSE(tie.tracking->newly_lit);
        EXPECT_EQ(tie.tracking->calling, sheep);
        EXPECT_EQ(tie.tracking->advice, "P");              // repeated, with its sound
        EXPECT_EQ(tie.tracking->sounds, (std::vector<method_sound>{method_sound::advice}));

        const auto last = s.play(r.final_letter);
        const auto& fx = *last.tracking;
        EXPECT_EQ(fx.won, r.won);
        EXPECT_EQ(fx.lost, r.lost);
        EXPECT_EQ(s.record.BVUHSS_FaliedAttempts, r.lost ? 1 : 0);
        EXPECT_EQ(s.fires.recommended, r.won ? "P" : "");  // a win leaves it; the shoe is over
        EXPECT_EQ(s.fires.game_over, r.won ? 1 : 0);
        EXPECT_EQ(s.fires.success, 0);  // the practice table never sets it
        if (r.won) {
            // The completing decision ends the tracking: Sheep never lights.
            EXPECT_EQ(s.fires.sheep_lit, 0);
            EXPECT_FALSE(fx.matched);
            EXPECT_EQ(fx.animate, sheep);
            EXPECT_EQ(fx.sounds, (std::vector<method_sound>{method_sound::won}));
        } else {
            EXPECT_EQ(fx.sounds.front(), method_sound::lost);
            EXPECT_EQ(fx.matched, ox);  // runs ... L S L
            EXPECT_TRUE(fx.advice.empty());
        }
    }
}

// In the tracker a tie is not tracked at all; the advice waits for the next Player or Banker.
TEST(Bonfires, TrackerLeavesTiesUntrackedAndTheAdvicePending) {
    shoe s;
    s.play("BPPBBPBBPB");
    const auto tie = s.play('T');
    EXPECT_FALSE(tie.tracking);
    EXPECT_EQ(s.fires.recommended, "P");
    const auto win = s.play('P');
    EXPECT_TRUE(win.tracking->won);
    EXPECT_EQ(s.fires.success, 1);
    EXPECT_EQ(win.tracking->alarm, (alarm_request{"obj_tracker_ctrl", 0, 90}));
    EXPECT_TRUE(win.tracking->stop_bet_hints);
}

TEST(Bonfires, WinningOpportunityByMode) {
    struct row {
        track_mode mode;
        int success;
        alarm_request alarm;
        method_sound sound;
        bool advice_sound;
    };
    const row rows[] = {
        {track_mode::tracker, 1, {"obj_tracker_ctrl", 0, 90}, method_sound::won, true},
        {track_mode::practice, 0, {"obj_advisory_ctrl", 4, 90}, method_sound::won, true},
        {track_mode::shoe_simulator, 1, {"obj_sim_ctrl_new", 11, 120}, method_sound::won, true},
        {track_mode::ultra_simulator, 1, {"obj_bvuhss_ctrl", 11, 15}, method_sound::won_ultra, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.mode));
        shoe s(r.mode);
        const auto steps = s.play("BPPBBPBBPB");
        EXPECT_EQ(steps.back().tracking->advice, "P");
        EXPECT_EQ(!steps.back().tracking->sounds.empty(), r.advice_sound);
        const auto fx = *s.play('P').tracking;
        EXPECT_TRUE(fx.won);
        EXPECT_EQ(s.fires.success, r.success);
        EXPECT_EQ(s.fires.game_over, 1);
        EXPECT_EQ(fx.alarm, r.alarm);
        EXPECT_EQ(fx.sounds, (std::vector<method_sound>{r.sound}));
        EXPECT_EQ(fx.show_advice_panel, r.mode == track_mode::practice);
        EXPECT_EQ(fx.stamp_sec_lapsed, r.mode == track_mode::ultra_simulator);
    }
}

// Twenty-five decisions, ties included, with fewer than three bonfires frozen. All singles light
// Sheep and freeze nothing.
TEST(Bonfires, RejectionAtTwentyFiveDecisions) {
    struct row {
        track_mode mode;
        int can_restart;
        std::string letters;
        bool rejected;
        std::optional<alarm_request> alarm;
    };
    const std::string first24 = alternating(24);
    const row rows[] = {
        {track_mode::tracker, 0, first24, false, {}},
        {track_mode::tracker, 0, first24 + "P", true, {}},
        {track_mode::tracker, 1, first24 + "P", true, alarm_request{"obj_tracker_ctrl", 1, 120}},
        {track_mode::practice, 0, first24 + "P", true, {}},
        {track_mode::practice, 1, first24 + "P", true, alarm_request{"obj_advisory_ctrl", 6, 120}},
        {track_mode::shoe_simulator, 0, first24 + "P", true, alarm_request{"obj_sim_ctrl_new", 11, 120}},
        {track_mode::ultra_simulator, 0, first24 + "P", true, alarm_request{"obj_bvuhss_ctrl", 11, 15}},
        // The 25th decision a tie: the dealt modes track it and reject...
        {track_mode::practice, 0, first24 + "T", true, {}},
        {track_mode::ultra_simulator, 0, first24 + "T", true, alarm_request{"obj_bvuhss_ctrl", 11, 15}},
        // ...the tracker does not, until its next Player or Banker entry.
        {track_mode::tracker, 0, first24 + "T", false, {}},
        {track_mode::tracker, 0, first24 + "TP", true, {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(static_cast<int>(r.mode)) + " " + r.letters);
        shoe s(r.mode, r.can_restart);
        const auto steps = s.play(r.letters);
        EXPECT_EQ(s.fires.sheep_lit, 1);
        EXPECT_EQ(s.fires.frozen_count, 0);
        for (size_t i = 0; i + 1 < steps.size(); ++i)
            if (steps[i].tracking) {
                EXPECT_FALSE(steps[i].tracking->rejected) << i;
            }
        const auto& last = steps.back().tracking;
        EXPECT_EQ(last.has_value() && last->rejected, r.rejected);
        EXPECT_EQ(s.fires.game_over, r.rejected ? 1 : 0);
        EXPECT_EQ(s.record.BVUHSS_SRA, r.rejected ? "Yes" : "No");
        if (r.rejected) {
            EXPECT_EQ(last->alarm, r.alarm);
            EXPECT_EQ(last->sounds, (std::vector<method_sound>{method_sound::rejected}));
        }
    }
}

// With the restart option off the rejected shoe stays open and the advice step still runs;
// with it on the tracking stops at the rejection. (No real shoe rejects while one decision short
// of the call, so the bonfires are set by hand: three lit, two frozen.)
TEST(Bonfires, AdviceAfterARejectionOnlyWithTheRestartOptionOff) {
    const scoreboard_state b = board_of(alternating(22) + "PPB");  // 25 decisions, runs end L S
    for (int can_restart : {0, 1}) {
        for (track_mode mode : {track_mode::tracker, track_mode::practice}) {
            SCOPED_TRACE(std::to_string(can_restart) + " " + std::to_string(static_cast<int>(mode)));
            bonfire_state f;
            light(f, {ox, goat, sheep});
            f.ox_frozen = f.goat_frozen = 1;
            f.frozen_count = 2;
            shoe_record rec;
            const auto fx = track(b, f, rec, track_rules{mode, can_restart});
            EXPECT_TRUE(fx.rejected);
            EXPECT_EQ(fx.calling, bird);
            EXPECT_EQ(fx.advice, can_restart ? "" : "B");
            EXPECT_EQ(f.recommended, can_restart ? "" : "B");
            EXPECT_EQ(fx.alarm.has_value(), can_restart == 1);
        }
    }
}

// A metasequence matched again counts one more occurrence only when another one matched in
// between; a re-match straight after itself (a longer run, or a tie at a dealt table) does not.
TEST(Bonfires, OccurrencesOfAReMatchedBonfire) {
    struct row {
        track_mode mode;
        const char* letters;
        int birds, oxen;
        std::string current, previous;
    };
    const row rows[] = {
        {track_mode::tracker, "PPBB", 1, 0, "Bird", "none"},
        {track_mode::tracker, "PPBBPBB", 1, 1, "Ox", "Bird"},        // Ox lights after Bird
        {track_mode::tracker, "PPBBPBBPP", 2, 1, "Bird", "Ox"},      // Bird again after Ox: counted
        {track_mode::tracker, "PPBBPBBPPP", 2, 1, "Bird", "Bird"},   // Bird after Bird: not
        {track_mode::practice, "PPBBPBBPPT", 2, 1, "Bird", "Bird"},  // nor after a tie
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.letters);
        shoe s(r.mode);
        s.play(r.letters);
        EXPECT_EQ(s.record.BVUHSS_Num_Birds, r.birds);
        EXPECT_EQ(s.record.BVUHSS_Num_Oxen, r.oxen);
        EXPECT_EQ(s.record.current_bonfire, r.current);
        EXPECT_EQ(s.record.previous_bonfire, r.previous);
    }
    // A lit bonfire matched with nothing matched before it in the record (the record was reset
    // since it lit) is not counted either.
    shoe s;
    s.fires.bird_lit = 1;
    s.board = board_of("PPBB");
    track(s.board, s.fires, s.record, s.rules);
    EXPECT_EQ(s.record.BVUHSS_Num_Birds, 0);
    EXPECT_EQ(s.record.current_bonfire, "Bird");
}

// The fixed shoe below, worked by hand (tracker; runs written as lengths, S = 1, L = 2+):
//   #  in  runs             c  tracking
//   1  P   1                1  -
//   2  B   1 1              2  -
//   3  B   1 2              2  S L: Ox lights (1st place), freezes            frozen 1
//   4  P   1 2 1            3  -
//   5  B   1 2 1 1          4  S L S S: Goat lights (2nd), freezes             frozen 2
//   6  P   1 2 1 1 1        5  S S S: Sheep lights (3rd); three lit: Bird called
//   7  T                       not tracked
//   8  P   1 2 1 1 2        5  run 5 long: Sheep freezes (third freeze: col 5, decision 8); Bird called
//   9  B   .. 2 1           6  Bird called; runs 5-6 L S: advise the same colour, Banker
//  10  P   .. 2 1 1         7  Player came: lost (failed 1); runs 4-7 S L S S: Goat again after
//                              Sheep, counted (Goats 2); Bird called
//  11  T                       not tracked
//  12  P   .. 2 1 2         7  runs 5-7 L S L: Ox again after Goat, counted (Oxen 2); Bird called
//  13  B   .. 2 1 2 1       8  runs 7-8 L S: advise Banker
//  14  T                       not tracked; the advice stays
//  15  B                    8  Banker came: won; success, alarm 0 of the tracker in 90 frames
TEST(Bonfires, HandWorkedShoeReplaysToTheSameStates) {
    struct step {
        std::optional<bonfire> matched;
        std::vector<bonfire> frozen;
        std::optional<bonfire> calling;
        const char* advice;
        bool lost, won, tracked;
    };
    const std::string letters = "PBBPBPTPBPTPBTB";
    const step expected[] = {
        {none, {}, none, "", false, false, true},
        {none, {}, none, "", false, false, true},
        {ox, {ox}, none, "", false, false, true},
        {none, {}, none, "", false, false, true},
        {goat, {goat}, none, "", false, false, true},
        {sheep, {}, bird, "", false, false, true},
        {none, {}, none, "", false, false, false},
        {none, {sheep}, bird, "", false, false, true},
        {none, {}, bird, "B", false, false, true},
        {goat, {}, bird, "", true, false, true},
        {none, {}, none, "", false, false, false},
        {ox, {}, bird, "", false, false, true},
        {none, {}, bird, "B", false, false, true},
        {none, {}, none, "", false, false, false},
        {none, {}, none, "", false, true, true},
    };
    shoe s;
    const auto steps = s.play(letters);
    ASSERT_EQ(steps.size(), letters.size());
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("decision " + std::to_string(i + 1));
        const auto& e = expected[i];
        ASSERT_EQ(steps[i].tracking.has_value(), e.tracked);
        if (!e.tracked) continue;
        const auto& fx = *steps[i].tracking;
        EXPECT_EQ(fx.matched, e.matched);
        EXPECT_EQ(fx.frozen, e.frozen);
        EXPECT_EQ(fx.calling, e.calling);
        EXPECT_EQ(fx.advice, e.advice);
        EXPECT_EQ(fx.lost, e.lost);
        EXPECT_EQ(fx.won, e.won);
        EXPECT_FALSE(fx.rejected);
    }
    EXPECT_EQ(lit_ones(s.fires), (std::vector<bonfire>{ox, sheep, goat}));
    EXPECT_EQ(frozen_ones(s.fires), (std::vector<bonfire>{ox, sheep, goat}));
    EXPECT_EQ(s.fires.bet_on, 1);
    EXPECT_EQ(s.fires.last_bonfire, "BIRD");
    EXPECT_EQ(s.fires.game_over, 1);
    EXPECT_EQ(s.fires.success, 1);
    EXPECT_EQ(steps.back().tracking->alarm, (alarm_request{"obj_tracker_ctrl", 0, 90}));

    shoe_record r;
    r.BVUHSS_1stBonfire = "Ox";
    r.BVUHSS_2ndBonfire = "Goat";
    r.BVUHSS_3rdBonfire = "Sheep";
    r.BVUHSS_ColBonfireFrozen = 5;
    r.BVUHSS_HandBonfireFrozen = 8;
    r.BVUHSS_CallingBonfire = "Bird";
    r.BVUHSS_FaliedAttempts = 1;
    r.BVUHSS_Num_Oxen = 2;
    r.BVUHSS_Num_Sheep = 1;
    r.BVUHSS_Num_Goats = 2;
    r.current_bonfire = "Ox";
    r.previous_bonfire = "Goat";
    EXPECT_EQ(s.record, r);
}

// The undo replays the tracking: lost opportunities are counted again from zero, and taking
// back the winning decision reopens the shoe with its advice pending.
TEST(Bonfires, UndoReplaysTheTracking) {
    {
        shoe s;
        s.record.BVUHSS_FaliedAttempts = 7;  // from earlier shoes
        s.play("BPPBBPBBPB" "B" "P");         // opportunity lost on decision 11
        eos_state eos;
        const auto steps = undo_last_entry(s.board, s.fires, eos, s.record, s.rules);
        ASSERT_EQ(steps.size(), 11u);
        EXPECT_TRUE(steps[10].tracking->lost);
        EXPECT_EQ(s.record.BVUHSS_FaliedAttempts, 1);
        EXPECT_EQ(s.board.sequence, "BPPBBPBBPBB");
        EXPECT_EQ(s.board.sequence_retained, "BPPBBPBBPBBP");
    }
    {
        shoe s;
        s.play("BPPBBPBBPB" "T" "P");  // won
        ASSERT_EQ(s.fires.success, 1);
        eos_state eos;
        eos.EOS_won = eos.EOS_not_completed = 1;
        eos.EOS_solutions = 2;
        const auto steps = undo_last_entry(s.board, s.fires, eos, s.record, s.rules);
        EXPECT_EQ(steps.size(), 11u);
        EXPECT_FALSE(steps.back().tracking);  // the tie, untracked as when entered
        EXPECT_EQ(s.fires.game_over, 0);
        EXPECT_EQ(s.fires.success, 0);
        EXPECT_EQ(s.fires.recommended, "P");
        EXPECT_EQ(eos, eos_state{});
        // The state is that of a shoe played up to there.
        shoe fresh;
        fresh.play("BPPBBPBBPBT");
        EXPECT_EQ(s.fires, fresh.fires);
    }
}

TEST(Bonfires, ResetPerModeAndNames) {
    bonfire_state f;
    light(f, {ox, sheep});
    f.success = 1;
    f.EOS_reached = "Yes";
    f.recommended = "P";
    for (track_mode mode : {track_mode::tracker, track_mode::practice, track_mode::ultra_simulator}) {
        bonfire_state g = f;
        reset_bonfires(g, mode);
        EXPECT_EQ(g.ox_lit, 0);
        EXPECT_EQ(g.recommended, "");
        EXPECT_EQ(g.last_bonfire, "None");
        EXPECT_EQ(g.success, mode == track_mode::tracker ? 0 : 1);
        EXPECT_EQ(g.EOS_reached, mode == track_mode::ultra_simulator ? "No" : "Yes");
    }
    EXPECT_EQ(track_mode_from_name("Tracker"), track_mode::tracker);
    EXPECT_EQ(track_mode_from_name("Advisory_Play"), track_mode::practice);
    EXPECT_EQ(track_mode_from_name("Simulator"), track_mode::shoe_simulator);
    EXPECT_EQ(track_mode_from_name("Brixel"), track_mode::ultra_simulator);
    EXPECT_FALSE(track_mode_from_name("Normal_Play"));
    EXPECT_EQ(bonfire_from_call_name("GOAT"), goat);
    EXPECT_FALSE(bonfire_from_call_name("None"));
}

TEST(Bonfires, LastHandIsNotedAndMarkersPulseWithOxOnceLit) {
    shoe s;
    s.play("PB");
    const auto fx = track(s.board, s.fires, s.record, s.rules, true);
    EXPECT_TRUE(fx.eos_reached);
    EXPECT_EQ(s.fires.EOS_reached, "Yes");
    EXPECT_EQ(pulse_animal(s.fires), sheep);
    s.play("B");
    EXPECT_EQ(pulse_animal(s.fires), ox);
}
