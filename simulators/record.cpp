#include "simulators/record.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "core/card_objects.h"
#include "core/dealing.h"
#include "core/tracking.h"
#include "platform/datetime.h"
#include "platform/ini.h"
#include "platform/storage.h"
#include "platform/vars.h"
#include "shell/globals.h"
#include "shell/rules/settings.h"
#include "shell/rules/texts.h"
#include "shell/start_menu.h"

namespace simulators {
namespace {

#define BACCARAT_ADDR(n) &g::n,
double* const kAttempt[10] = {MENU_ATTEMPTS(BACCARAT_ADDR, )};
double* const kAttemptB[10] = {MENU_ATTEMPTS(BACCARAT_ADDR, B)};
double* const kAttemptP[10] = {MENU_ATTEMPTS(BACCARAT_ADDR, P)};
std::string* const kAttemptStr[10] = {MENU_ATTEMPTS(BACCARAT_ADDR, _str)};
#undef BACCARAT_ADDR

std::string num(double v) { return std::to_string(static_cast<long long>(std::llround(std::isfinite(v) ? v : 0))); }
std::string num(int v) { return std::to_string(v); }

const char* const kOrdinals[10] = {" 1st", " 2nd", " 3rd", " 4th", " 5th", " 6th", " 7th", " 8th", " 9th", "10th"};

}  // namespace

long long whole_number(double v) {
    if (!std::isfinite(v) || v <= 0) return 0;
    if (v > 1e15) return 1000000000000000LL;
    return std::llround(v);
}

std::string scorecard_name(double cycle, double run) {
    return "Scorecard_" + std::to_string(whole_number(cycle)) + "_" + std::to_string(whole_number(run)) + ".txt";
}
std::string strip_name(double cycle, double run) {
    return "Scorecard_" + std::to_string(whole_number(cycle)) + "_" + std::to_string(whole_number(run)) + ".PNG";
}
std::string report_name(double run) { return std::to_string(whole_number(run)) + "_Report.txt"; }
std::string deletion_marker_name(double run) { return std::to_string(whole_number(run)) + "_Deleting.txt"; }

namespace {

// A whole number written as plain decimal digits (no sign, no leading zero), up to kMaxRunNumber.
bool parse_count(const std::string& s, long long& out) {
    if (s.empty() || s.size() > 15 || s[0] == '0') return false;
    long long v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return v >= 1 && v <= kMaxRunNumber;
}

// The run a file name of a run belongs to, and the shoe for the scorecards (0 for the report and
// the deletion marker); false for any other file.
bool run_of_file(const std::string& name, long long& run, long long& cycle) {
    cycle = 0;
    const auto ends = [&](const std::string& tail) {
        return name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
    };
    for (const char* tail : {"_Report.txt", "_Deleting.txt"})
        if (ends(tail)) return parse_count(name.substr(0, name.size() - std::string(tail).size()), run);
    const std::string head = "Scorecard_";
    if (name.rfind(head, 0) != 0) return false;
    std::string rest;
    if (ends(".txt")) rest = name.substr(head.size(), name.size() - head.size() - 4);
    else if (ends(".PNG")) rest = name.substr(head.size(), name.size() - head.size() - 4);
    else return false;
    const size_t sep = rest.find('_');
    if (sep == std::string::npos) return false;
    return parse_count(rest.substr(0, sep), cycle) && parse_count(rest.substr(sep + 1), run);
}

}  // namespace

stored_runs scan_stored_runs() {
    stored_runs out;
    std::set<long long> deleting;
    for (const std::string& name : plat::file_list()) {
        long long run = 0, cycle = 0;
        if (!run_of_file(name, run, cycle)) continue;
        out.highest = std::max(out.highest, run);
        if (name == scorecard_name(1, static_cast<double>(run))) out.listed.push_back(run);
        if (name == deletion_marker_name(static_cast<double>(run))) deleting.insert(run);
    }
    std::sort(out.listed.begin(), out.listed.end(), std::greater<>());
    out.deleting.assign(deleting.begin(), deleting.end());
    return out;
}

double next_run_number(double viewernumber) {
    const long long recorded = whole_number(viewernumber);
    const stored_runs runs = scan_stored_runs();
    const long long next = std::max(recorded, runs.highest) + 1;
    if (next <= kMaxRunNumber) return static_cast<double>(next);
    // Only planted files reach the top of the range: take the lowest number no file uses.
    std::set<long long> used;
    for (const std::string& name : plat::file_list()) {
        long long run = 0, cycle = 0;
        if (run_of_file(name, run, cycle)) used.insert(run);
    }
    long long n = 1;
    while (used.count(n) != 0) ++n;
    return static_cast<double>(n);
}

std::string count_text(double n) {
    std::string s = num(n);
    if (s.size() < 2) s = " " + s;
    return s;
}

std::string scorecard_text() {
    const core::shoe_record& r = g::record;
    const std::pair<const char*, std::string> lines[] = {
        {"SRA=", r.BVUHSS_SRA},
        {"1st Bonfire=", r.BVUHSS_1stBonfire},
        {"2nd Bonfire=", r.BVUHSS_2ndBonfire},
        {"3rd Bonfire=", r.BVUHSS_3rdBonfire},
        {"Column 3rd Bonfire Frozen=", num(r.BVUHSS_ColBonfireFrozen)},
        {"Hand at 3rd Bonfire Frozen=", num(r.BVUHSS_HandBonfireFrozen)},
        {"Calling Bonfire=", r.BVUHSS_CallingBonfire},
        {"Failed Attempts=", num(r.BVUHSS_FaliedAttempts)},
        {"Success at Attempt=", num(r.BVUHSS_Won_Attempt)},
        {"Success at Hand=", num(r.BVUHSS_PLRU_Hand)},
        {"Total Columns=", num(r.BVUHSS_Tot_Col)},
        {"Number of Oxen=", num(r.BVUHSS_Num_Oxen)},
        {"Number of Sheep=", num(r.BVUHSS_Num_Sheep)},
        {"Number of Goats=", num(r.BVUHSS_Num_Goats)},
        {"Number of Birds=", num(r.BVUHSS_Num_Birds)},
        {"Number of 1 decision=", num(r.BVUHSS_Num_1decisions)},
        {"Number of 2 decisions=", num(r.BVUHSS_Num_2decisions)},
        {"Number of 3 or more decisions=", num(r.BVUHSS_Num_3Mdecisions)},
        {"Number of Player Wins=", num(g::P_wins_count)},
        {"Number of Banker Wins=", num(g::B_wins_count)},
        {"Number of Ties=", num(g::board.tie_count)},
        {"Number of Player Natural 9s=", num(g::P9_count)},
        {"Number of Player Natural 8s=", num(g::P8_count)},
        {"Number of Banker Natural 9s=", num(g::B9_count)},
        {"Number of Banker Natural 8s=", num(g::B8_count)},
        {"EOS reached?=", g::fires.EOS_reached},
        {"EOS solutions=", num(g::eos.EOS_solutions)},
        {"EOS solution1=", g::eos.EOS1},
        {"EOS solution2=", g::eos.EOS2},
        {"EOS solution3=", g::eos.EOS3},
        {"Cycles: ", num(g::sim_cycles)},
    };
    std::string out;
    for (const auto& [label, value] : lines) out += std::string(label) + value + "\n";
    return out;
}

std::string report_text(double now) {
    std::string out = "[ADVERTISEMENT]\n\n";
    out += shell::convert_dates(now) + "\n";
    out += "Number of Shoes = " + num(g::sim_cycles) + "\n";
    out += "Number of SRAs shoes = " + num(g::SRA_counted) + "\n";
    out += "Pella Ruon not completed = " + num(g::EOS_reached_count) + "\n";
    for (int i = 0; i < 10; ++i)
        out += std::string(kOrdinals[i]) + " Opportunity = " + *kAttemptStr[i] + ",   " + num(*kAttemptB[i]) +
               " Banker, " + num(*kAttemptP[i]) + " Player\n";
    if (g::eos_tie_msg > 0)
        out += "Very Rare Pella Ruon completed on Last Hand Tie = 1 at Opportunity n\xC2\xBA " + num(g::eos_tie_msg) +
               "\n";
    out += "\n[ADVERTISEMENT]";
    return out;
}

namespace {
// The files of the shoe just recorded, waiting for its strip.
struct recorded_shoe {
    bool armed = false;
    std::string scorecard, report;  // the report only at the run's last shoe
    long run = 0;
    double cycles = 0, date = 0;
    double number = 0;  // Number, at the run's first recorded shoe (0: unchanged)
};
recorded_shoe& pending() {
    static recorded_shoe p;
    return p;
}
}  // namespace

void store_recorded_shoe(std::function<std::string()> png) {
    recorded_shoe& p = pending();
    if (!p.armed) return;
    p.armed = false;
    // The strip, the scorecard text, the run's keys and at the last shoe the report: one unit, so a
    // kill leaves the shoe recorded whole or not at all, and a report never counts a shoe whose
    // files are not there. The keys' text is taken now, over whatever Bug.ini holds at this frame.
    std::vector<plat::SetFile> files;
    if (png) files.push_back(plat::SetFile{g::img_filename, {}, std::move(png)});
    files.push_back(plat::SetFile{g::data_filename, p.scorecard, nullptr});
    if (!p.report.empty()) files.push_back(plat::SetFile{g::summ1_filename, p.report, nullptr});
    plat::IniFile ini;
    ini.open(shell::kSettingsFile);
    shell::write_run_setting(ini, shell::key::Cycles, p.run, p.cycles);
    shell::write_run_setting(ini, shell::key::Date, p.run, p.date);
    if (p.number > 0) shell::write_setting(ini, shell::key::Number, p.number);
    // A failed write is told by the storage layer (stderr and the app's notice); the run goes on.
    (void)ini.close_with(std::move(files));
}

void script_record_shoe() {
    core::shoe_record& r = g::record;
    const int seq_count = g::board.seq_count;
    // 1. The opportunity at which the shoe was won (0 for a rejected shoe or a missed last bet).
    if (r.BVUHSS_SRA == "No") {
        r.BVUHSS_Won_Attempt = r.BVUHSS_FaliedAttempts + 1;
        r.BVUHSS_PLRU_Hand = seq_count;
    } else {
        r.BVUHSS_Won_Attempt = 0;
        r.BVUHSS_FaliedAttempts = 0;
        r.BVUHSS_PLRU_Hand = 0;
        g::SRA_counted += 1;
    }
    if (g::eos.EOS_won == 1) {
        r.BVUHSS_Won_Attempt = r.BVUHSS_FaliedAttempts + 1;
        r.BVUHSS_PLRU_Hand = seq_count;
    }
    if (g::eos.EOS_not_completed == 1) {
        r.BVUHSS_FaliedAttempts = 0;
        g::EOS_reached_count += 1;
        r.BVUHSS_Won_Attempt = 0;
    }
    g::orvik_opp = r.BVUHSS_Won_Attempt;
    const std::string& win = g::board.curr_win;
    if (win == "T" && g::success == 1 && r.BVUHSS_SRA == "No") g::eos_tie_msg = g::orvik_opp;
    // 2. The histogram row of the opportunity; a tie counts for neither side.
    const int n = r.BVUHSS_Won_Attempt;
    if (n >= 1 && n <= 10) {
        const auto i = static_cast<size_t>(n - 1);
        *kAttempt[i] += 1;
        *kAttemptStr[i] = count_text(*kAttempt[i]);
        if (win == "P") *kAttemptP[i] += 1;
        else if (win == "B") *kAttemptB[i] += 1;
    }
    if (n >= 1) g::plru_completed += 1;
    // 3. The run's report after its last shoe (stored with the shoe's other files, see below).
    g::summ1_filename = report_name(g::four_digits);
    pending() = recorded_shoe{};
    recorded_shoe& p = pending();
    p.armed = true;
    if (g::cycles_done == g::sim_cycles) p.report = report_text(plat::date_now());
    // 4. Runs of length 1, 2 and 3 or more (and the column count) from the board.
    core::count_runs(r, g::board);
    // 5. The shoe's file names.
    g::seq_num = std::to_string(whole_number(g::cycles_done));
    g::img_filename = strip_name(g::cycles_done, g::four_digits);
    g::data_filename = scorecard_name(g::cycles_done, g::four_digits);
    // 7. The scorecard text.
    p.scorecard = scorecard_text();
    // 8. The run's shoe count and the time of its latest recorded shoe.
    p.run = static_cast<long>(whole_number(g::four_digits));
    p.cycles = g::sim_cycles;
    p.date = plat::date_now();
    // 9. The run's place in the history, once per run.
    // The run's number may lie above viewernumber + 1 when the folder held later runs than Number
    // said (next_run_number); Number then takes the run's own number, so it never falls behind.
    if (g::firstfile == 0) {
        const double number = std::max(g::viewernumber + 1, static_cast<double>(p.run));
        p.number = number;
        g::viewernumber = number;
        g::firstfile = 1;
    }
    // 10. A clean record for the next shoe.
    core::script_initializer();
}

void clear_run_tallies() {
    for (int i = 0; i < 10; ++i) {
        *kAttempt[i] = 0;
        *kAttemptB[i] = 0;
        *kAttemptP[i] = 0;
        *kAttemptStr[i] = " 0";
    }
    g::EOS_reached_count = 0;
    g::plru_completed = 0;
}

namespace {
// The deletion itself: the first scorecard text first (the run leaves the list at once), then the
// rest, then the marker.
void delete_run_files(double run) {
    plat::file_delete(scorecard_name(1, run));
    for (int c = 1; c <= kMaxCycles; ++c) {
        plat::file_delete(scorecard_name(c, run));
        plat::file_delete(strip_name(c, run));
    }
    plat::file_delete(deletion_marker_name(run));
}
}  // namespace

bool delete_run_scorecards(double run) {
    if (!plat::file_exists(scorecard_name(1, run))) return false;
    // Without its marker a deletion cut short could leave scorecards no screen reaches; if the
    // marker cannot be written the run is deleted all the same.
    (void)plat::file_write(deletion_marker_name(run), "");
    delete_run_files(run);
    return true;
}

bool finish_interrupted_deletions(const stored_runs& runs) {
    for (long long run : runs.deleting) delete_run_files(static_cast<double>(run));
    return !runs.deleting.empty();
}

void register_record_globals() {
    auto& v = plat::vars();
#define BACCARAT_REG(n) v.add(#n, &g::n);
    RECORD_NUMBERS(BACCARAT_REG)
    RECORD_STRINGS(BACCARAT_REG)
#undef BACCARAT_REG
}

}  // namespace simulators
