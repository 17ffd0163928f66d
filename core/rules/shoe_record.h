// What the tracking learns about a shoe, kept for the ultra-high-speed simulator's scorecard.
// The record is not reset per shoe: it is reset at start-up and after each written scorecard, so
// between those the tracked modes keep filling the same record.
#pragma once
#include <string>

#include "core/rules/scoreboard.h"

namespace core {

struct shoe_record {
    std::string BVUHSS_SRA = "No";            // "Yes" once the shoe was rejected
    std::string BVUHSS_1stBonfire = "None";   // first three metasequences to light: "Ox", "Sheep", "Goat", "Bird"
    std::string BVUHSS_2ndBonfire = "None";
    std::string BVUHSS_3rdBonfire = "None";
    int BVUHSS_ColBonfireFrozen = 0;          // run column at the third freeze
    int BVUHSS_HandBonfireFrozen = 0;         // decision count at the third freeze
    std::string BVUHSS_CallingBonfire = "None";
    int BVUHSS_FaliedAttempts = 0;            // lost opportunities and missed end-of-shoe bets
    int BVUHSS_Won_Attempt = 0;               // filled by the scorecard writer
    int BVUHSS_PLRU_Hand = 0;                 // filled by the scorecard writer
    int BVUHSS_Tot_Col = 0;                   // runs in the shoe (count_runs)
    int BVUHSS_Num_Oxen = 0;                  // occurrences of each metasequence
    int BVUHSS_Num_Sheep = 0;
    int BVUHSS_Num_Goats = 0;
    int BVUHSS_Num_Birds = 0;
    int BVUHSS_Num_1decisions = 0;            // runs of length 1, 2, and 3 or more (count_runs)
    int BVUHSS_Num_2decisions = 0;
    int BVUHSS_Num_3Mdecisions = 0;
    std::string current_bonfire = "none";     // latest metasequence matched, and the one before it
    std::string previous_bonfire = "none";

    bool operator==(const shoe_record&) const = default;
};

// Every field back to its start value.
void reset_shoe_record(shoe_record& r);

// The board's share of the scorecard: runs in the shoe and how many are of length 1, 2 and 3+.
void count_runs(shoe_record& r, const scoreboard_state& board);

}  // namespace core
