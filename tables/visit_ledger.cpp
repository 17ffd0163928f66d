/*
 * Keeps one ledger of a table's money and copies it outward into the global variables that mirror
 * it. Copying and checking share a single walk over the globals, so a figure added to that walk is
 * both written and compared. A visit starts by emptying the ledger and recording the current
 * screen's name, which later decides whether the ledger belongs to what is shown. Code that
 * changes the ledger must call the mirror afterwards, or the frame-end check, when switched on,
 * finds the globals out of step.
 */
#include "tables/visit_ledger.h"

#include <cstdio>
#include <cstdlib>

#include "platform/engine/engine.h"
#include "platform/storage.h"
#include "shell/globals.h"
#include "shell/startup.h"

namespace tables {
namespace {

using core::table_ledger;

std::string& visit_screen() {
    static std::string s;
    return s;
}

// The money globals of each kind, in spot order.
double* const kStakes[] = {&g::bet_player9, &g::bet_banker9, &g::bet_player8, &g::bet_banker8,
                           &g::bet_tie,     &g::bet_player,  &g::bet_banker};
// Indexed by spot like kStakes: entry i here, in the other spot tables and in the ledger's arrays
// must mean the same bet, or one bet's money lands in another's global.
double* const kReturns[] = {&g::p9_total,  &g::b9_total,     &g::p8_total,    &g::b8_total,
                            &g::tie_total, &g::player_total, &g::banker_total};
double* const kJunketStakes[] = {&g::J_bet_player9, &g::J_bet_banker9, &g::J_bet_player8, &g::J_bet_banker8,
                                 &g::J_bet_tie,     &g::J_bet_player,  &g::J_bet_banker};
double* const kHoldings[] = {&g::num_888_chips_bal, &g::num_8888_chips_bal, &g::num_88888_chips_bal,
                             &g::num_888888_chips_bal};
// Rows are spots and columns are chip kinds, matching l.chips[i][k]: row 4, column 1 is
// bet_tie_8888chips.
double* const kCounters[core::kSpotCount][core::kLedgerKinds] = {
    {&g::bet_player9_888chips, &g::bet_player9_8888chips, &g::bet_player9_88888chips, &g::bet_player9_888888chips},
    {&g::bet_banker9_888chips, &g::bet_banker9_8888chips, &g::bet_banker9_88888chips, &g::bet_banker9_888888chips},
    {&g::bet_player8_888chips, &g::bet_player8_8888chips, &g::bet_player8_88888chips, &g::bet_player8_888888chips},
    {&g::bet_banker8_888chips, &g::bet_banker8_8888chips, &g::bet_banker8_88888chips, &g::bet_banker8_888888chips},
    {&g::bet_tie_888chips, &g::bet_tie_8888chips, &g::bet_tie_88888chips, &g::bet_tie_888888chips},
    {&g::bet_player_888chips, &g::bet_player_8888chips, &g::bet_player_88888chips, &g::bet_player_888888chips},
    {&g::bet_banker_888chips, &g::bet_banker_8888chips, &g::bet_banker_88888chips, &g::bet_banker_888888chips}};

// The names of the globals above, made once (the check runs every frame and allocates nothing).
struct money_names {
    std::string stake[core::kSpotCount], ret[core::kSpotCount], j_stake[core::kSpotCount];
    std::string holding[core::kLedgerKinds], counter[core::kSpotCount][core::kLedgerKinds];
};
// Builds each name from its spot and kind at the same indexes as the pointer tables, so spot 4
// with kind 1 gives "bet_tie_8888chips". Reordering one side alone would make a mismatch report
// name the wrong global.
const money_names& names() {
    static const money_names n = [] {
        static const char* const spot[] = {"player9", "banker9", "player8", "banker8", "tie", "player", "banker"};
        static const char* const ret[] = {"p9_total",  "b9_total",     "p8_total",    "b8_total",
                                          "tie_total", "player_total", "banker_total"};
        static const char* const kind[] = {"888", "8888", "88888", "888888"};
        money_names m;
        for (size_t i = 0; i < core::kSpotCount; ++i) {
            m.stake[i] = std::string("bet_") + spot[i];
            m.ret[i] = ret[i];
            m.j_stake[i] = std::string("J_bet_") + spot[i];
            for (size_t k = 0; k < core::kLedgerKinds; ++k)
                m.counter[i][k] = std::string("bet_") + spot[i] + "_" + kind[k] + "chips";
        }
        for (size_t k = 0; k < core::kLedgerKinds; ++k) m.holding[k] = std::string("num_") + kind[k] + "_chips_bal";
        return m;
    }();
    return n;
}

// Walks every money global of the ledger's table with its name and the ledger's value; `fn` returns
// false to stop.
template <class Fn>
void each_money_global(const table_ledger& l, Fn&& fn) {
    static const std::string balance = "balance", bet_total = "bet_total", won = "balance_won",
                             fund = "junket_balance", j_total = "J_bet_total", comm = "house_comm";
    const money_names& n = names();
    if (!fn(g::balance, balance, l.wallet)) return;
    if (!fn(g::bet_total, bet_total, core::ledger_total_laid(l))) return;
    for (size_t i = 0; i < core::kSpotCount; ++i) {
        if (!fn(*kStakes[i], n.stake[i], l.stake[i])) return;
        if (!fn(*kReturns[i], n.ret[i], l.ret[i])) return;
    }
    // A ledger that doesn't count winnings skips this global and the walk goes on; only a false
    // from `fn` ends it. The fund and chip sections are skipped the same way, so globals a table
    // doesn't use are neither overwritten nor compared.
    if (l.counts_won && !fn(g::balance_won, won, l.won)) return;
    if (l.has_fund) {
        if (!fn(g::junket_balance, fund, l.fund)) return;
        // The junket stakes laid this hand: a side bet the dealing closed keeps its figure, as its
        // table stake does in the total.
        double total = 0;
        // The total builds up while the spots are visited, so J_bet_total can only follow the
        // loop.
        for (size_t i = 0; i < core::kSpotCount; ++i) {
            const double laid = core::ledger_junket_laid(l, static_cast<core::bet_spot>(i));
            total += laid;
            if (!fn(*kJunketStakes[i], n.j_stake[i], laid)) return;
        }
        if (!fn(g::J_bet_total, j_total, total)) return;
    }
    if (l.has_chips) {
        if (!fn(g::house_comm, comm, l.comm)) return;
        for (size_t k = 0; k < core::kLedgerKinds; ++k) {
            if (!fn(*kHoldings[k], n.holding[k], l.holdings[k])) return;
            for (size_t i = 0; i < core::kSpotCount; ++i)
                if (!fn(*kCounters[i][k], n.counter[i][k], l.chips[i][k])) return;
        }
    }
}

std::function<void(const std::string&)>& reporter() {
    static std::function<void(const std::string&)> r;
    return r;
}
bool& reported() {
    static bool r = false;
    return r;
}

}  // namespace

// Stricter than the mirror and the check, which also accept money that is only shown.
bool ledger_on_screen() { return ledger().loaded && plat::engine().screen_name() == visit_screen(); }

core::table_ledger& ledger() {
    static core::table_ledger l;
    return l;
}

// The engine must already be on the table's screen here, because its current name is stored as the
// visit's. Clearing the reported flag lets the check speak again in the new visit.
void begin_table_visit() {
    core::ledger_begin_visit(ledger());
    visit_screen() = plat::engine().screen_name();
    reported() = false;
}

void mirror_money() {
    const table_ledger& l = ledger();
    if (!l.loaded && !l.shown) return;
    // Returning true each time carries the copy through to the last global.
    each_money_global(l, [](double& g, const std::string&, double v) {
        g = v;
        return true;
    });
}

void ledger_lose_spot(int spot) {
    // Other spots are ignored without touching the ledger: 4, the tie in the tables above, returns
    // at once.
    if (spot < 0 || spot >= 4) return;
    core::ledger_lose(ledger(), static_cast<core::bet_spot>(spot));
    mirror_money();
}

std::string money_mismatch() {
    const table_ledger& l = ledger();
    // The visit's own screen, its money read or only shown (the casino's wallet while it loads,
    // the junket explainer).
    if (!(l.loaded || l.shown) || plat::engine().screen_name() != visit_screen()) return {};
    std::string out;
    each_money_global(l, [&out](double& g, const std::string& name, double v) {
        // Exact comparison works because the mirror assigns these same doubles, and totals are
        // added up again in the same order. The first difference fills the message and stops the
        // walk, so later ones stay unnamed.
        if (g == v) return true;
        char buf[160];
        std::snprintf(buf, sizeof buf, "%s: global %.2f, ledger %.2f", name.c_str(), g, v);
        out = buf;
        return false;
    });
    return out;
}

void set_money_check(std::function<void(const std::string&)> report) {
    reporter() = std::move(report);
    // A newly set reporter can fire even if the previous one already did in this visit.
    reported() = false;
    if (!reporter()) {
        plat::engine().set_frame_end_hook({});
        return;
    }
    // The hook captures nothing and looks the reporter up at each frame end.
    plat::engine().set_frame_end_hook([] {
        if (reported() || !reporter()) return;
        const std::string m = money_mismatch();
        if (m.empty()) return;
        // Set before the call, so the report isn't repeated on the next frame even if the reporter
        // leaves by an exception.
        reported() = true;
        reporter()("frame " + std::to_string(plat::engine().frame()) + " on " + plat::engine().screen_name() + ": " + m);
    });
}

// Wallet and fund get two decimals and holdings none: 1000, 0 and holdings 2, 0, 0, 1 for the
// casino give "ledger casino 1000.00 0.00 2 0 0 1".
void note_stored_money(const char* table, const core::stored_money& s) {
    char buf[256];
    std::snprintf(buf, sizeof buf, "ledger %s %.2f %.2f %.0f %.0f %.0f %.0f", table, s.wallet, s.fund, s.holdings[0],
                  s.holdings[1], s.holdings[2], s.holdings[3]);
    plat::write_log_note(buf);
}

// Each hook updates the ledger first and mirrors second; the other way round, the globals would
// keep the earlier figures.
void register_money_reads() {
    shell::MoneyReadHooks hooks;
    hooks.startup = [](const std::array<double, 4>& chips, double comm) {
        core::ledger_show_rest(ledger(), {chips[0], chips[1], chips[2], chips[3]}, comm);
        mirror_money();
    };
    hooks.start_menu = [](double won) {
        core::ledger_show_won(ledger(), won);
        mirror_money();
    };
    shell::set_money_read_hooks(std::move(hooks));
}

void money_check_from_environment() {
    const char* v = std::getenv("BACCARAT_MONEY_CHECK");
    // Only the exact text "1" turns the check on; an unset variable, "true" or "01" leaves the
    // frame hook as it was.
    if (!v || std::string(v) != "1") return;
    set_money_check([](const std::string& m) {
        std::fprintf(stderr, "money check failed: %s\n", m.c_str());
        std::abort();
    });
}

}  // namespace tables
