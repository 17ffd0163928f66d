#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/rules/bonfires.h"
#include "core/rules/shoe_record.h"

using namespace core;

namespace {

struct shoe {
    scoreboard_state board;
    bonfire_state fires;
    track_rules rules;
    explicit shoe(track_mode mode = track_mode::tracker) : rules{mode, 0} {}
    void play(shoe_record& record, std::string_view letters) { replay(board, fires, record, rules, letters); }
};

std::string alternating(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += i % 2 ? 'B' : 'P';
    return s;
}

}  // namespace

TEST(ShoeRecord, ResetGivesTheStartValues) {
    shoe_record r;
    r.BVUHSS_SRA = "Yes";
    r.BVUHSS_2ndBonfire = "Bird";
    r.BVUHSS_Num_Goats = 3;
    r.BVUHSS_FaliedAttempts = 9;
    r.current_bonfire = "Ox";
    reset_shoe_record(r);
    EXPECT_EQ(r.BVUHSS_SRA, "No");
    for (const auto* place : {&r.BVUHSS_1stBonfire, &r.BVUHSS_2ndBonfire, &r.BVUHSS_3rdBonfire,
                              &r.BVUHSS_CallingBonfire})
        EXPECT_EQ(*place, "None");
    EXPECT_EQ(r.BVUHSS_Num_Goats, 0);
    EXPECT_EQ(r.BVUHSS_FaliedAttempts, 0);
    EXPECT_EQ(r.current_bonfire, "none");
    EXPECT_EQ(r.previous_bonfire, "none");
    EXPECT_EQ(r, shoe_record{});
}

// A dealt shoe (ties tracked) won on its first opportunity. The winning decision completes
// Sheep, which therefore takes no place and adds no occurrence.
TEST(ShoeRecord, FilledByAReplayedDealtShoe) {
    shoe_record r;
    shoe s(track_mode::shoe_simulator);
    s.play(r, "BPPBBPBBPB" "T" "P");
    EXPECT_EQ(s.fires.success, 1);
    count_runs(r, s.board);

    shoe_record expected;
    expected.BVUHSS_1stBonfire = "Ox";     // S L at c = 2
    expected.BVUHSS_2ndBonfire = "Bird";   // runs 2-3 L L at c = 3
    expected.BVUHSS_3rdBonfire = "Goat";   // runs 4-7 S L S S
    expected.BVUHSS_ColBonfireFrozen = 7;
    expected.BVUHSS_HandBonfireFrozen = 10;
    expected.BVUHSS_CallingBonfire = "Sheep";
    expected.BVUHSS_Num_Oxen = 2;          // lit, then matched again after Bird
    expected.BVUHSS_Num_Birds = 1;
    expected.BVUHSS_Num_Goats = 1;         // the tie's re-match of Goat does not count
    expected.current_bonfire = "Goat";
    expected.previous_bonfire = "Goat";
    expected.BVUHSS_Tot_Col = 8;           // runs 1 2 2 1 2 1 1 1
    expected.BVUHSS_Num_1decisions = 5;
    expected.BVUHSS_Num_2decisions = 3;
    EXPECT_EQ(r, expected);
}

TEST(ShoeRecord, RejectedShoeAndRunCounts) {
    shoe_record r;
    shoe s(track_mode::ultra_simulator);
    s.play(r, alternating(24) + "PPP");
    count_runs(r, s.board);
    EXPECT_EQ(r.BVUHSS_SRA, "Yes");
    EXPECT_EQ(r.BVUHSS_1stBonfire, "Sheep");
    EXPECT_EQ(r.BVUHSS_2ndBonfire, "None");
    EXPECT_EQ(r.BVUHSS_Num_Sheep, 1);
    EXPECT_EQ(r.BVUHSS_CallingBonfire, "None");
    EXPECT_EQ(r.BVUHSS_Tot_Col, 25);
    EXPECT_EQ(r.BVUHSS_Num_1decisions, 24);
    EXPECT_EQ(r.BVUHSS_Num_2decisions, 0);
    EXPECT_EQ(r.BVUHSS_Num_3Mdecisions, 1);
}

// The record is not reset between shoes, and a first lighting may only take the places its run
// column allows: the first at c = 2, the first two at c = 3, any at c = 4 or later. A lighting
// that finds no place is not counted.
TEST(ShoeRecord, PlacesLeftFromAnEarlierShoeLimitNewLightings) {
    struct row {
        const char* first;
        const char* second;
        const char* letters;  // ends on the first lighting of its metasequence
        const char* lit;
        const char* places[3];
        int count;
    };
    const row rows[] = {
        {"None", "None", "PBB", "Ox", {"Ox", "None", "None"}, 1},
        {"Sheep", "None", "PBB", "Ox", {"Sheep", "None", "None"}, 0},         // c = 2
        {"Sheep", "None", "PPBP", "Goat", {"Sheep", "Goat", "None"}, 1},      // c = 3
        {"Sheep", "Bird", "PPBP", "Goat", {"Sheep", "Bird", "None"}, 0},      // c = 3
        {"Sheep", "Bird", "PBBPB", "Goat", {"Sheep", "Bird", "Goat"}, 1},     // c = 4
    };
    for (const auto& row_ : rows) {
        SCOPED_TRACE(std::string(row_.first) + " " + row_.second + " " + row_.letters);
        shoe_record r;
        r.BVUHSS_1stBonfire = row_.first;
        r.BVUHSS_2ndBonfire = row_.second;
        shoe s;
        s.play(r, row_.letters);
        EXPECT_EQ(r.BVUHSS_1stBonfire, row_.places[0]);
        EXPECT_EQ(r.BVUHSS_2ndBonfire, row_.places[1]);
        EXPECT_EQ(r.BVUHSS_3rdBonfire, row_.places[2]);
        const int count = std::string_view(row_.lit) == "Ox" ? r.BVUHSS_Num_Oxen : r.BVUHSS_Num_Goats;
        EXPECT_EQ(count, row_.count);
        EXPECT_EQ(r.current_bonfire, row_.lit);
    }
}

// Two shoes in a row without a reset in between: the places and counts of the first shoe stay,
// so the second shoe's Bird at c = 2 finds the first place taken and is not counted, and its
// first Ox (lit afresh in this shoe) takes the second place beside the first shoe's Ox.
TEST(ShoeRecord, PlacesAndCountsCarryOverFromShoeToShoe) {
    shoe_record r;
    shoe first;
    first.play(r, "PBB");
    EXPECT_EQ(r.BVUHSS_1stBonfire, "Ox");
    EXPECT_EQ(r.BVUHSS_Num_Oxen, 1);

    shoe second;  // fresh board and bonfires, same record
    second.play(r, "PPBB");
    EXPECT_EQ(second.fires.bird_lit, 1);
    EXPECT_EQ(r.BVUHSS_2ndBonfire, "None");
    EXPECT_EQ(r.BVUHSS_Num_Birds, 0);
    EXPECT_EQ(r.previous_bonfire, "Ox");
    second.play(r, "PBB");  // runs 2 2 1 2: L S L
    EXPECT_EQ(r.BVUHSS_2ndBonfire, "Ox");
    EXPECT_EQ(r.BVUHSS_Num_Oxen, 2);
    EXPECT_EQ(r.current_bonfire, "Ox");
    EXPECT_EQ(r.previous_bonfire, "Bird");
}
