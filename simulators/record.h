// The record of every ultra-high-speed shoe: the scorecard text (31 lines of a label and a value),
// the run's keys in Bug.ini, the run's tallies (rejected shoes, missed end-of-shoe bets and the
// opportunity histogram) and, after the run's last shoe, the run report. The history viewer reads
// and deletes the same files, so their names are made here and nowhere else.
//
// Every file name is built from whole numbers only and lives in the storage folder.
#pragma once
#include <functional>
#include <string>
#include <vector>

// The run's number (names its files and keys), the rejected shoes of the run, the opportunity of
// the shoe just recorded, the opportunity of a shoe won by a Tie on its last hand, shoes won.
#define RECORD_NUMBERS(X) X(four_digits) X(SRA_counted) X(orvik_opp) X(eos_tie_msg) X(plru_completed)
// The names of the shoe's picture, its scorecard text and the run's report.
#define RECORD_STRINGS(X) X(img_filename) X(data_filename) X(summ1_filename)

namespace g {
#define BACCARAT_NUM(n) inline double n = 0;
#define BACCARAT_STR(n) inline std::string n;
RECORD_NUMBERS(BACCARAT_NUM)
RECORD_STRINGS(BACCARAT_STR)
#undef BACCARAT_NUM
#undef BACCARAT_STR
}  // namespace g

namespace simulators {

// The highest shoe number of a run: the largest run the picker offers.
inline constexpr int kMaxCycles = 38;

// A whole number from a global, 0 for anything negative or not finite, so that a name never
// carries a sign, a point or an exponent.
long long whole_number(double v);

std::string scorecard_name(double cycle, double run);  // "Scorecard_3_12.txt"
std::string strip_name(double cycle, double run);      // "Scorecard_3_12.PNG"
std::string report_name(double run);                   // "12_Report.txt"

// A histogram count as the report shows it: at least two characters, a single digit led by a blank.
std::string count_text(double n);

// The scorecard text of the shoe as the globals stand (record, board, counts, end-of-shoe advice).
std::string scorecard_text();
// The run report as the run's tallies stand, dated `now` (a date-time value).
std::string report_text(double now);

// Records the decided shoe (the whole record in its order: opportunity, histogram, report at the
// run's last shoe, run lengths, file names, scorecard text, the run's keys, Number at the run's
// first recorded shoe, the record's reset). The caller removes the rejection message, takes the
// picture and stores the shoe with it (store_recorded_shoe); until then nothing is written.
void script_record_shoe();
// Stores the shoe recorded last: its strip, its scorecard text, the run's keys and, after the run's
// last shoe, the report, all as one unit. Once per recorded shoe. The strip's PNG bytes are made by
// `png` when the unit is written (by the storage's writer thread, off the frame); none when `png`
// is empty or makes no bytes.
void store_recorded_shoe(std::function<std::string()> png);

// Clears the run's tallies, as every way into a new run does.
void clear_run_tallies();

// Deletes the scorecard texts and pictures of a run (cycles 1 to 38) when its first scorecard text
// exists; false, with nothing deleted, when it does not. Its report and keys stay. A marker file
// stands while the deletion runs, so that a deletion cut short by a kill is finished by the next
// listing (finish_interrupted_deletions) and no unreachable files stay behind.
bool delete_run_scorecards(double run);
std::string deletion_marker_name(double run);  // "12_Deleting.txt"

// The runs the storage folder holds, from one listing of it.
struct stored_runs {
    std::vector<long long> listed;  // runs whose first scorecard text exists, newest first
    long long highest = 0;          // the highest run any of the run files names (0 for none)
    std::vector<long long> deleting;  // runs whose deletion was cut short
};
// Run numbers read from file names go up to this; larger numbers are no run of this app.
inline constexpr long long kMaxRunNumber = 999999999999999LL;
stored_runs scan_stored_runs();
// Completes the deletions whose marker is still there; true when there was any.
bool finish_interrupted_deletions(const stored_runs& runs);
// The number for a new run: above both the latest recorded run (`viewernumber`) and every run that
// has files in the folder, so a lost or lowered Number in Bug.ini never makes a run overwrite
// another.
double next_run_number(double viewernumber);

void register_record_globals();

}  // namespace simulators
