// Checks that every file of a storage folder is whole, as the kill test needs after each kill: each
// file the app writes has the shape of a complete write (settings parse line by line, a balance is a
// number, a scorecard has its 31 labelled lines, a report its frame, a strip picture every chunk up
// to its end mark with the right checksums, a shoe dump all its cards), and no other file is there.
//
// Usage: check_store DIR [--temporaries-allowed] [--keys FILE] [--runs-whole] [--write-log LOG]
//   --temporaries-allowed  files of no known kind (temporaries of a write the kill interrupted)
//                          are not reported; without it they are, as after a restart none may
//                          remain.
//   --keys FILE            writes the "section/key" names of Bug.ini there, one a line, sorted.
//   --runs-whole           each scorecard text has its strip, its run's keys and a Number at or
//                          above its run, and a report's shoes all have their scorecard and strip
//                          (not for a folder where the history deleted a run: its report stays).
//   --write-log LOG        the money stored (the [Balance] keys of Bug.ini, the junket's two
//                          files) is the money after some prefix of the writes the app's log
//                          (--write-log of the app) asked for, with every write logged as done;
//                          and each table's is the last state its ledger stored, or, only while
//                          that state's write was still queued, an earlier one back to the last
//                          whose write was done.
// Prints one line per fault; exits 1 when there is any.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

int faults = 0;
void fault(const std::string& file, const std::string& what) {
    std::printf("%s: %s\n", file.c_str(), what.c_str());
    ++faults;
}

std::string read(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

std::vector<std::string> lines_of(const std::string& t) {
    std::vector<std::string> out;
    std::string l;
    std::istringstream in(t);
    while (std::getline(in, l)) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        out.push_back(l);
    }
    return out;
}

std::string trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

bool is_number(const std::string& s) {
    if (s.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(v);
}

void check_ini(const std::string& name, const std::string& text, std::set<std::string>* keys) {
    if (text.empty()) return fault(name, "empty");
    if (text.back() != '\n') fault(name, "does not end with a line break (cut short?)");
    std::string section;
    int n = 0;
    for (const std::string& raw : lines_of(text)) {
        ++n;
        const std::string l = trim(raw);
        if (l.empty() || l[0] == ';' || l[0] == '#') continue;
        if (l.front() == '[') {
            if (l.back() != ']') fault(name, "line " + std::to_string(n) + ": a cut section header");
            section = l.substr(1, l.size() - 2);
            continue;
        }
        const size_t eq = l.find('=');
        if (eq == std::string::npos) {
            fault(name, "line " + std::to_string(n) + ": not a key = value line: " + l);
            continue;
        }
        const std::string k = trim(l.substr(0, eq)), v = trim(l.substr(eq + 1));
        if (name == "Bug.ini" && !is_number(v)) fault(name, "line " + std::to_string(n) + ": " + k + " is not a number: " + v);
        if (keys) keys->insert(section + "/" + k);
    }
}

void check_balance(const std::string& name, const std::string& text) {
    if (!is_number(trim(text)) || text.find_first_not_of("0123456789.eE+- \n") != std::string::npos)
        fault(name, "not a balance: \"" + text.substr(0, 40) + "\"");
}

const char* const kScorecardLabels[] = {
    "SRA=", "1st Bonfire=", "2nd Bonfire=", "3rd Bonfire=", "Column 3rd Bonfire Frozen=",
    "Hand at 3rd Bonfire Frozen=", "Calling Bonfire=", "Failed Attempts=", "Success at Attempt=",
    "Success at Hand=", "Total Columns=", "Number of Oxen=", "Number of Sheep=", "Number of Goats=",
    "Number of Birds=", "Number of 1 decision=", "Number of 2 decisions=", "Number of 3 or more decisions=",
    "Number of Player Wins=", "Number of Banker Wins=", "Number of Ties=", "Number of Player Natural 9s=",
    "Number of Player Natural 8s=", "Number of Banker Natural 9s=", "Number of Banker Natural 8s=",
    "EOS reached?=", "EOS solutions=", "EOS solution1=", "EOS solution2=", "EOS solution3=", "Cycles: "};

void check_scorecard(const std::string& name, const std::string& text) {
    const auto lines = lines_of(text);
    if (lines.size() != 31 || text.back() != '\n')
        return fault(name, "a scorecard of " + std::to_string(lines.size()) + " lines, not 31");
    for (size_t i = 0; i < 31; ++i)
        if (lines[i].rfind(kScorecardLabels[i], 0) != 0) fault(name, "line " + std::to_string(i + 1) + " is not " + kScorecardLabels[i]);
    if (!is_number(lines[30].substr(8))) fault(name, "no shoe count on the last line");
}

void check_report(const std::string& name, const std::string& text) {
    const std::string mark = "[ADVERTISEMENT]";
    const auto lines = lines_of(text);
    if (text.rfind(mark + "\n\n", 0) != 0 || text.size() < mark.size() ||
        text.compare(text.size() - mark.size(), mark.size(), mark) != 0 || (lines.size() != 18 && lines.size() != 19))
        fault(name, "a report of " + std::to_string(lines.size()) + " lines without its frame (cut short?)");
}

uint32_t crc32(const unsigned char* p, size_t n) {
    static uint32_t table[256];
    static bool made = false;
    if (!made) {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
        made = true;
    }
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void check_png(const std::string& name, const std::string& s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    if (s.size() < 8 || s.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return fault(name, "not a PNG (" + std::to_string(s.size()) + " bytes)");
    size_t at = 8;
    while (true) {
        if (at + 12 > s.size()) return fault(name, "cut short at byte " + std::to_string(at) + " of " + std::to_string(s.size()));
        const uint32_t len = (uint32_t(p[at]) << 24) | (uint32_t(p[at + 1]) << 16) | (uint32_t(p[at + 2]) << 8) | p[at + 3];
        if (len > s.size() || at + 12 + len > s.size()) return fault(name, "cut short inside a chunk");
        const uint32_t crc = (uint32_t(p[at + 8 + len]) << 24) | (uint32_t(p[at + 9 + len]) << 16) |
                             (uint32_t(p[at + 10 + len]) << 8) | p[at + 11 + len];
        if (crc32(p + at + 4, len + 4) != crc) return fault(name, "a chunk with a wrong checksum");
        const bool end = s.compare(at + 4, 4, "IEND") == 0;
        at += 12 + len;
        if (end) break;
    }
    if (at != s.size()) fault(name, "bytes after the end mark");
}

void check_dump(const std::string& name, const std::string& text, size_t cards) {
    size_t n = 0;
    std::string tok;
    auto flush = [&] {
        if (!tok.empty()) ++n;
        tok.clear();
    };
    for (char c : text) {
        if (c == ',' || c == '\n' || c == '\r') flush();
        else if (std::isalnum(static_cast<unsigned char>(c))) tok += c;
        else return fault(name, "a byte that is no card code");
    }
    flush();
    if (n != cards) fault(name, std::to_string(n) + " cards, not " + std::to_string(cards));
}

// Digits without a leading zero, a whole positive number.
bool run_number(const std::string& s) {
    return !s.empty() && s[0] != '0' && s.find_first_not_of("0123456789") == std::string::npos;
}
// "Scorecard_C_R" + ext with both numbers whole and positive.
bool scorecard_named(const std::string& name, const std::string& ext) {
    const std::string head = "Scorecard_";
    if (name.rfind(head, 0) != 0 || name.size() <= head.size() + ext.size() ||
        name.compare(name.size() - ext.size(), ext.size(), ext) != 0)
        return false;
    const std::string mid = name.substr(head.size(), name.size() - head.size() - ext.size());
    const size_t u = mid.find('_');
    return u != std::string::npos && run_number(mid.substr(0, u)) && run_number(mid.substr(u + 1));
}
bool report_named(const std::string& name) {
    const std::string tail = "_Report.txt";
    return name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0 &&
           run_number(name.substr(0, name.size() - tail.size()));
}

// ---- a run's files (--runs-whole) ----

// Every scorecard text has its strip and its run's keys, Number is not below any run on disk, and a
// report counts only shoes whose scorecard and strip are there.
void check_runs(const fs::path& dir, const std::set<std::string>& names, const std::string& bug_ini) {
    std::map<std::string, std::string> keys;
    std::string section;
    for (const std::string& raw : lines_of(bug_ini)) {
        const std::string l = trim(raw);
        if (!l.empty() && l.front() == '[' && l.back() == ']') section = l.substr(1, l.size() - 2);
        const size_t eq = l.find('=');
        if (eq != std::string::npos) keys[section + "/" + trim(l.substr(0, eq))] = trim(l.substr(eq + 1));
    }
    const double number = keys.count("Viewer/Number") ? std::atof(keys["Viewer/Number"].c_str()) : 0;
    for (const std::string& n : names) {
        if (!scorecard_named(n, ".txt")) continue;
        const std::string mid = n.substr(10, n.size() - 14);
        const std::string run = mid.substr(mid.find('_') + 1);
        if (!names.count(n.substr(0, n.size() - 4) + ".PNG")) fault(n, "a scorecard without its strip");
        for (const char* k : {"Cycles_", "Date_"})
            if (!keys.count("Brixel Simulator/" + std::string(k) + run)) fault(n, std::string("a scorecard without its key ") + k + run);
        if (std::atof(run.c_str()) > number) fault(n, "a run above Number (" + keys["Viewer/Number"] + ")");
    }
    for (const std::string& n : names) {
        if (!report_named(n)) continue;
        const std::string run = n.substr(0, n.size() - 11);
        const auto lines = lines_of(read(dir / n));
        const std::string head = "Number of Shoes = ";
        if (lines.size() < 4 || lines[3].rfind(head, 0) != 0) continue;  // its shape is check_report's
        const long shoes = std::atol(lines[3].c_str() + head.size());
        for (long c = 1; c <= shoes; ++c)
            for (const char* ext : {".txt", ".PNG"}) {
                const std::string card = "Scorecard_" + std::to_string(c) + "_" + run + ext;
                if (!names.count(card)) fault(n, "a report of " + std::to_string(shoes) + " shoes without " + card);
            }
    }
}

// ---- the money against the log of the writes (--write-log) ----

// The money a folder holds: the [Balance] keys of Bug.ini and the two junket balance files, as text.
using Files = std::map<std::string, std::string>;
using Money = std::map<std::string, std::string>;

Money money_of(const Files& files) {
    Money m;
    for (const char* f : {"global_balance.dat", "junket_balance.dat"}) {
        const auto it = files.find(f);
        m[f] = it == files.end() ? "<none>" : trim(lines_of(it->second).empty() ? "" : lines_of(it->second)[0]);
    }
    const auto ini = files.find("Bug.ini");
    if (ini == files.end()) return m;
    std::string section;
    for (const std::string& raw : lines_of(ini->second)) {
        const std::string l = trim(raw);
        if (!l.empty() && l.front() == '[' && l.back() == ']') section = l.substr(1, l.size() - 2);
        const size_t eq = l.find('=');
        if (section == "Balance" && eq != std::string::npos) m[trim(l.substr(0, eq))] = trim(l.substr(eq + 1));
    }
    return m;
}

std::string money_text(const Money& m) {
    std::string out;
    for (const auto& [k, v] : m) out += (out.empty() ? "" : " ") + k + "=" + v;
    return out;
}

// Reads "NAME LENGTH\nTEXT\n" records (LENGTH -1: no text) from the log at `at`; false at a cut.
bool read_log_files(const std::string& log, size_t& at, size_t count, std::vector<std::pair<std::string, std::string>>& out,
                    std::vector<bool>& known) {
    for (size_t i = 0; i < count; ++i) {
        const size_t nl = log.find('\n', at);
        if (nl == std::string::npos) return false;
        const std::string head = log.substr(at, nl - at);
        const size_t sp = head.rfind(' ');
        if (sp == std::string::npos) return false;
        const long len = std::atol(head.c_str() + sp + 1);
        at = nl + 1;
        std::string text;
        if (len >= 0) {
            if (at + static_cast<size_t>(len) + 1 > log.size()) return false;
            text = log.substr(at, static_cast<size_t>(len));
            at += static_cast<size_t>(len) + 1;
        }
        out.emplace_back(head.substr(0, sp), text);
        known.push_back(len >= 0);
    }
    return true;
}

// A state of a table's ledger that a store asked for: the number of asks logged before it (its write
// is the last of them), the wallet, the junket fund and the eights holdings.
struct ledger_state {
    long seq = 0;
    std::string table;
    double wallet = 0, fund = 0;
    std::array<double, 4> chips{};
};

// The table's money as the folder holds it, in the form of a ledger state (absent keys read as -1).
ledger_state stored_state(const std::string& table, const Money& m) {
    auto num = [&m](const char* k) {
        const auto it = m.find(k);
        return it == m.end() || it->second == "<none>" || it->second.empty() ? -1.0 : std::atof(it->second.c_str());
    };
    ledger_state s;
    s.table = table;
    if (table == "casino") s.wallet = num("Normal_Play");
    if (table == "junket") {
        s.wallet = num("global_balance.dat");
        s.fund = num("junket_balance.dat");
    }
    if (table == "eights") {
        s.wallet = num("Tambel");
        s.chips = {num("c_888"), num("c_8888"), num("c_88888"), num("c_888888")};
    }
    return s;
}

bool same_money(const ledger_state& a, const ledger_state& b) {
    auto near = [](double x, double y) { return std::fabs(x - y) < 0.005; };
    if (!near(a.wallet, b.wallet) || !near(a.fund, b.fund)) return false;
    for (size_t k = 0; k < 4; ++k)
        if (!near(a.chips[k], b.chips[k])) return false;
    return true;
}

std::string state_text(const ledger_state& s) {
    char buf[200];
    std::snprintf(buf, sizeof buf, "wallet %.2f fund %.2f chips %.0f %.0f %.0f %.0f", s.wallet, s.fund, s.chips[0],
                  s.chips[1], s.chips[2], s.chips[3]);
    return buf;
}

// Each table's stored money must be the last state its ledger stored (wallet, fund, holdings), or,
// only while that state's write was still queued at the end (its ask not logged as done), an
// earlier one back to the last whose write was done (or the folder's money before the session):
// never one the ledger did not go through. Prints how many tables stand behind their last state.
void check_ledger_states(const std::map<std::string, std::vector<ledger_state>>& all, const Money& base,
                         const Money& stored, long last_done, long asked) {
    int behind = 0;
    for (const auto& [table, list] : all) {
        const ledger_state now = stored_state(table, stored);
        // Candidates from the last state back to the last one whose write was done.
        bool found = false;
        size_t back = 0;
        for (size_t i = list.size(); i-- > 0;) {
            if (same_money(list[i], now)) {
                found = true;
                back = list.size() - 1 - i;
                break;
            }
            if (list[i].seq <= last_done) break;  // done: nothing older may stand
            if (i == 0 && same_money(stored_state(table, base), now)) {
                found = true;
                back = list.size();
            }
        }
        if (!found) {
            fault("money", table + ": stored " + state_text(now) + ", a state its ledger did not stand in last; last " +
                               state_text(list.back()) + " (its write " + std::to_string(list.back().seq) + " of " +
                               std::to_string(asked) + " asked, " + std::to_string(last_done) + " done)");
            continue;
        }
        if (back > 0) ++behind;
    }
    std::printf("ledger: %d of %zu tables stored a state before their last, whose write was still queued\n", behind,
                all.size());
}

// The folder's money must be the money after some prefix of the asked writes: at least every write
// logged as done, at most every write asked. A wallet and fund from two different moments match
// no prefix. Prints how far behind the last asked state the folder stands.
void check_money(const fs::path& dir, const std::string& log_path) {
    const std::string log = read(log_path);
    size_t at = 0;
    Files files;
    std::vector<Money> states;
    std::set<std::pair<std::string, std::string>> pairs;
    std::map<std::string, std::vector<ledger_state>> ledger_states;
    long last_done = 0;
    while (at < log.size()) {
        const size_t nl = log.find('\n', at);
        if (nl == std::string::npos) break;
        const size_t start = at;
        std::istringstream head(log.substr(at, nl - at));
        std::string word;
        long a = 0, n = 0;
        head >> word >> a;
        at = nl + 1;
        if (word == "done") {
            last_done = std::max(last_done, a);
            continue;
        }
        if (word == "note") {
            // "note junket WALLET FUND": a pair the two balance files are meant to stand for.
            // "note ledger TABLE WALLET FUND C888 C8888 C88888 C888888": a state of the table's
            // ledger that the write asked last stores.
            std::istringstream line(log.substr(start, nl - start));
            std::string what, wallet, fund;
            line >> what >> what;
            if (what == "ledger") {
                ledger_state st;
                st.seq = static_cast<long>(states.size()) - 1;
                line >> st.table >> st.wallet >> st.fund;
                for (double& c : st.chips) line >> c;
                if (line) ledger_states[st.table].push_back(st);
                continue;
            }
            line >> wallet >> fund;
            if (what == "junket") pairs.insert({wallet, fund});
            continue;
        }
        if (word == "base") n = a;
        else if (!(head >> n)) break;
        std::vector<std::pair<std::string, std::string>> got;
        std::vector<bool> known;
        if (!read_log_files(log, at, static_cast<size_t>(n), got, known)) break;
        for (size_t i = 0; i < got.size(); ++i)
            if (known[i]) files[got[i].first] = got[i].second;
        states.push_back(money_of(files));
    }
    if (states.empty()) return fault(log_path, "no base record in the write log");
    // The junket's pair: the one the folder held at the start, or one the session meant to store.
    const Money& base = states.front();
    pairs.insert({base.at("global_balance.dat"), base.at("junket_balance.dat")});
    Files now;
    for (const char* f : {"Bug.ini", "global_balance.dat", "junket_balance.dat"})
        if (fs::exists(dir / f)) now[f] = read(dir / f);
    const Money stored = money_of(now);
    if (!pairs.count({stored.at("global_balance.dat"), stored.at("junket_balance.dat")}))
        fault("money", "a junket wallet and fund that never stood together: " + stored.at("global_balance.dat") + " and " +
                           stored.at("junket_balance.dat"));
    const long asked = static_cast<long>(states.size()) - 1;
    check_ledger_states(ledger_states, base, stored, last_done, asked);
    // states[k] follows the k-th ask; the asks are done in order.
    for (long k = asked; k >= last_done; --k)
        if (states[static_cast<size_t>(k)] == stored) {
            std::printf("money: the stored state is %ld writes behind the last asked (%ld asked, %ld done)\n",
                        asked - k, asked, last_done);
            return;
        }
    long older = -1;
    for (long k = last_done - 1; k >= 0 && older < 0; --k)
        if (states[static_cast<size_t>(k)] == stored) older = k;
    fault("money", (older >= 0 ? "a state older than a write done (" + std::to_string(older) + " of " +
                                     std::to_string(last_done) + " done)"
                               : std::string("a state the session never asked for")) +
                       ": " + money_text(stored) + "; last asked: " + money_text(states.back()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: check_store DIR [--temporaries-allowed] [--keys FILE] [--runs-whole] [--write-log LOG]\n");
        return 2;
    }
    const fs::path dir = argv[1];
    bool temporaries_allowed = false, runs_whole = false;
    std::string keys_file, write_log;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--temporaries-allowed") temporaries_allowed = true;
        else if (a == "--keys" && i + 1 < argc) keys_file = argv[++i];
        else if (a == "--write-log" && i + 1 < argc) write_log = argv[++i];
        else if (a == "--runs-whole") runs_whole = true;
        else return std::fprintf(stderr, "unknown option %s\n", a.c_str()), 2;
    }
    const std::set<std::string> dumps52 = {"A_standard_deck.txt", "lace chunk (52 cards).txt"};
    const std::set<std::string> dumps416 = {"0 - eight decks.txt", "1 - eight shuffled decks.txt", "2 - Shoe list.txt",
                                            "3 - Shoe list shufled x14.txt", "4 - Shoe list random cut.txt",
                                            "Shoe_list.txt", "Cut_shoe_first.txt", "Cut_shoe.txt", "Laced_Shoe.txt"};
    std::set<std::string> keys, run_files;
    std::string bug_ini;
    std::error_code ec;
    int files = 0;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        const std::string name = e.path().filename().string();
        if (!e.is_regular_file() || e.is_symlink()) {
            fault(name, "not a plain file");
            continue;
        }
        ++files;
        const std::string text = read(e.path());
        if (scorecard_named(name, ".txt") || scorecard_named(name, ".PNG") || report_named(name)) run_files.insert(name);
        if (name == "Bug.ini") bug_ini = text;
        // The lock of the running copy: an empty file that stays.
        if (name == ".lock") {
            if (!text.empty()) fault(name, "the lock file holds text");
        } else if (name == "Bug.ini") check_ini(name, text, &keys);
        else if (name == "links.ini") check_ini(name, text, nullptr);
        else if (name == "global_balance.dat" || name == "junket_balance.dat") check_balance(name, text);
        else if (scorecard_named(name, ".txt")) check_scorecard(name, text);
        else if (report_named(name)) check_report(name, text);
        else if (scorecard_named(name, ".PNG")) check_png(name, text);
        else if (dumps52.count(name)) check_dump(name, text, 52);
        else if (dumps416.count(name)) check_dump(name, text, 416);
        // Any other file is a temporary of an interrupted write (whatever its name): allowed right
        // after a kill, a fault once the app has started again.
        else if (!temporaries_allowed) fault(name, "a stray file (" + std::to_string(text.size()) + " bytes)");
    }
    if (ec) fault(dir.string(), "cannot list: " + ec.message());
    if (runs_whole) check_runs(dir, run_files, bug_ini);
    if (!write_log.empty()) check_money(dir, write_log);
    if (!keys_file.empty()) {
        std::ofstream k(keys_file);
        for (const auto& s : keys) k << s << '\n';
    }
    std::printf("%d files checked, %d faults\n", files, faults);
    return faults ? 1 : 0;
}
