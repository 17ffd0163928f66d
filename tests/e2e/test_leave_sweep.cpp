// Leaving a money table at every frame of a hand, and of the screen's start and shoe ceremony, by
// every way out: Back, the back-to-menu button, the app menu's Home and Exit, the app's end, the
// exchange page then Home (eights), and iOS "Visit Our Site". Each departure must store exactly what
// the model gives for the frame that decided it: the money before the hand while the hand is open,
// less the side bet from the frame the dealing closes it as lost, plus the hand's net from the frame
// the hand settles; the next visit must show what was stored.
//
// The hand is forced: Player 2 + 3 draws a 4 (9), Banker K + 6 stands (6). Player wins, Banker
// loses, and the Player 9 side bet is lost (no natural): closed while the hand is dealt. The nets
// below are worked out from the pay tables, not taken from the code.
#include <array>
#include <filesystem>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/card_objects.h"
#include "core/dealing.h"
#include "eights/eights.h"
#include "platform/engine/system.h"
#include "platform/storage.h"
#include "platform/vars.h"
#include "shell/app_bar.h"
#include "shell/menus.h"
#include "shell/options.h"
#include "shell/routines.h"
#include "test_junket_fixture.h"
#include "tables/chips.h"
#include "tables/practice.h"
#include "tables/visit_ledger.h"

namespace {

using core::bet_spot;

// The money a table holds between visits: wallet, junket fund, eights chips by kind.
struct money {
    double wallet = 0, fund = 0;
    std::array<double, 4> chips{};
    bool operator==(const money&) const = default;
    money operator+(const money& o) const {
        money m = *this;
        m.wallet += o.wallet;
        m.fund += o.fund;
        for (size_t k = 0; k < 4; ++k) m.chips[k] += o.chips[k];
        return m;
    }
};
std::ostream& operator<<(std::ostream& os, const money& m) {
    os << "wallet " << std::fixed << m.wallet << " fund " << m.fund << " chips";
    for (double c : m.chips) os << ' ' << c;
    return os;
}

enum class way { back, home_button, menu_home, menu_exit, app_end, exchange_home, visit_site };
const char* way_name(way w) {
    switch (w) {
        case way::back: return "Back";
        case way::home_button: return "back-to-menu button";
        case way::menu_home: return "menu Home";
        case way::menu_exit: return "menu Exit";
        case way::app_end: return "app end";
        case way::exchange_home: return "exchange page then Home";
        case way::visit_site: return "iOS Visit Our Site";
    }
    return "";
}

enum class table { practice, casino, junket, eights };

// The forced hand's five cards, from the card the counter takes next.
void force_hand() {
    const auto c = static_cast<size_t>(g::curr_card_num);
    const char* codes[] = {"s2", "hk", "c3", "d6", "s4"};
    for (size_t i = 0; i < 5; ++i) g::laced_shoe[c + i] = codes[i];
}

class LeaveSweep : public JunketGame {
protected:
    // Thousands of departures each replace a few files: the storage folder goes to memory when the
    // machine has a memory file system, so the files' flushes to disk do not set the pace.
    void SetUp() override {
        JunketGame::SetUp();
        if (std::filesystem::is_directory("/dev/shm")) {
            std::filesystem::remove_all(storage);
            storage = "/dev/shm/baccarat-sweep-" + std::to_string(::getpid()) + "-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name();
            std::filesystem::remove_all(storage);
            std::filesystem::create_directories(storage);
            ASSERT_TRUE(plat::set_storage_dir(storage));
        }
    }

    table t = table::casino;
    int runs = 0;
    int hand_frames = 0, start_frames = 0;
    std::array<int, 3> phase_runs{};

    std::string mode() const {
        switch (t) {
            case table::practice: return "Advisory_Play";
            case table::casino: return "Normal_Play";
            case table::junket: return "Junket";
            case table::eights: return "Tambel";
        }
        return "";
    }
    std::string screen() const {
        switch (t) {
            case table::practice: return "AdvisoryPlay";
            case table::casino: return "NormalPlay";
            case table::junket: return "JunketPlay";
            case table::eights: return "TambelGame";
        }
        return "";
    }
    const char* deal_kind() const { return t == table::eights ? "obj_deal_button_L" : "obj_deal_button"; }
    const char* clear_kind() const {
        return t == table::eights ? "obj_clear_button_L" : t == table::junket ? "obj_clear_button_J" : "obj_clear_button";
    }
    bool stands(const char* kind) const {
        const plat::Kind* k = plat::engine().kind_by_name(kind);
        return k && plat::engine().first_of(k) != nullptr;
    }

    // ---- what each table keeps between visits ----
    // The first stored money (before the first visit) and the settings file around it.
    std::string ini_head() const {
        // Refresh dates set and not due: no top-up and no junket refresh during the sweep.
        char buf[256];
        std::snprintf(buf, sizeof buf,
                      "[Settings]\nAgreement = 1\nCutcards = 0\nShuffle = 0\n[Refresh]\nActual_normal = %.6f\n"
                      "Next_normal = %.6f\nActual = 177\nNext = %.6f\n",
                      now(), now() + 2, now() + 2);
        return buf;
    }
    void store_first_money() {
        std::string ini = ini_head();
        // The honor threshold out of reach: no level-up message opens over the table.
        if (t == table::casino) ini += "[Balance]\nNormal_Play = 800000\nNormal_Max = 1000000000000\n";
        if (t == table::eights) ini += "[Balance]\nTambel = 4167096\nc_888 = 2000\nc_8888 = 9\nc_88888 = 6\nc_888888 = 2\n";
        write_storage("Bug.ini", ini);
        if (t == table::junket) store_balances("2600000", "1000000000");
    }
    static double ini_number(const char* key, double def) {
        plat::IniFile ini;
        ini.open("Bug.ini");
        const double v = ini.read_real("Balance", key, def);
        ini.close();
        return v;
    }
    money stored() const {
        money m;
        switch (t) {
            case table::practice:
                // Never stored: the next visit starts with a fresh wallet.
                m.wallet = ini_number("Normal_Play", -1) == -1 ? tables::kPracticeWallet : -1;
                break;
            case table::casino: m.wallet = ini_number("Normal_Play", -1); break;
            case table::junket:
                m.wallet = std::stod("0" + read_storage(tables::kWalletFile));
                m.fund = std::stod("0" + read_storage(tables::kFundFile));
                break;
            case table::eights:
                m.wallet = ini_number("Tambel", -1);
                m.chips = {ini_number("c_888", -1), ini_number("c_8888", -1), ini_number("c_88888", -1),
                           ini_number("c_888888", -1)};
                break;
        }
        return m;
    }
    money shown() const {
        money m;
        m.wallet = g::balance;
        if (t == table::junket) m.fund = g::junket_balance;
        if (t == table::eights) {
            const auto h = eights::holdings();
            m.chips = {h[0], h[1], h[2], h[3]};
        }
        return m;
    }

    // ---- the hand ----
    // What the hand moves once settled, and the side bet closed as lost while it is dealt.
    money net() const {
        money m;
        switch (t) {
            case table::practice:
                return m;  // nothing stored either way
            case table::casino: m.wallet = 25000 - 5000 - 1000; return m;
            case table::junket:
                // Table: Player 25,000 won, Tie 5,000 lost, Player 9 1,000 lost; rate 2 on each.
                m.wallet = 25000 - 5000 - 1000;
                m.fund = 50000 - 10000 - 2000;
                return m;
            case table::eights:
                // One 8,888 chip on Player (two back), one 888 on Banker and one 888 on Player 9 lost.
                m.wallet = 8888 - 888 - 888;
                m.chips = {-2, 1, 0, 0};
                return m;
        }
        return m;
    }
    money side_bet() const {
        money m;
        switch (t) {
            case table::practice: return m;
            case table::casino: m.wallet = -1000; return m;
            case table::junket:
                m.wallet = -1000;
                m.fund = -2000;
                return m;
            case table::eights:
                m.wallet = -888;
                m.chips = {-1, 0, 0, 0};
                return m;
        }
        return m;
    }

    void tap_spot_point(bet_spot s) {
        // A point well inside each spot's hit zone (the same zones at all four mats).
        const double px[] = {330, 540, 330, 540, 600, 600, 600};
        const double py[] = {466, 466, 521, 521, 577, 632, 689};
        h.tap(px[static_cast<int>(s)], g::y0 + py[static_cast<int>(s)]);
        h.frame();
    }
    void lay_stakes() {
        switch (t) {
            case table::practice:
            case table::casino:
                for (auto [sel, spot] : {std::pair{"obj_25K", bet_spot::player}, std::pair{"obj_5K", bet_spot::banker},
                                         std::pair{"obj_1K", bet_spot::p9}}) {
                    ASSERT_TRUE(h.tap_on(sel));
                    tap_spot_point(spot);
                }
                ASSERT_EQ(g::bet_total, 31000);
                break;
            case table::junket:
                for (auto [sel, spot] : {std::pair{"obj_J_disp_25K", bet_spot::player},
                                         std::pair{"obj_J_disp_5K", bet_spot::tie},
                                         std::pair{"obj_J_disp_1K", bet_spot::p9}}) {
                    ASSERT_TRUE(h.tap_on(sel));
                    h.frame();
                    tap_spot_point(spot);
                }
                ASSERT_EQ(g::bet_total, 31000);
                enter_rate("2");
                ASSERT_EQ(g::J_bet_total, 62000);
                if (g::show_junket == 1) { ASSERT_TRUE(h.tap_on("obj_show_junket")); }
                h.frame();
                break;
            case table::eights:
                for (auto [kind, spot] : {std::pair{"obj_8888", bet_spot::player}, std::pair{"obj_888", bet_spot::banker},
                                          std::pair{"obj_888", bet_spot::p9}}) {
                    ASSERT_TRUE(h.tap_on(kind));
                    h.frames(2);
                    tap_spot_point(spot);
                    h.frames(2);
                    // Eight or more chips held: the units prompt asks for one or eight.
                    if (plat::instance_exists<eights::obj_1unit>()) {
                        ASSERT_TRUE(h.tap_on("obj_1unit"));
                        h.frames(12);
                    }
                }
                ASSERT_EQ(g::bet_total, 8888 + 888 + 888);
                break;
        }
    }

    // ---- the ways out ----
    void tap_row(int k) {
        double zx, zy, zw, zh;
        shell::ob_submenu::row_zone(k, zx, zy, zw, zh);
        tap_gui(zx + zw / 2, zy + 48 * g::sc_mu);
    }
    // A release outside the menu closes it; it answers touches until it has eased out.
    void close_menu() {
        tap_gui(10, plat::engine().gui_h() / 2);
        ASSERT_TRUE(run_until([] { return !plat::instance_exists<shell::ob_submenu>(); }, 120));
    }
    bool until_screen(const std::string& name, int max_frames) {
        return run_until([&] { return plat::engine().screen_name() == name; }, max_frames);
    }
    // Boots (again, keeping the storage) as a desktop or an iPhone and runs to the start menu.
    void boot_keeping_storage(bool ios) {
        Start s;
        s.system = ios ? plat::SystemType::Ios : plat::SystemType::Desktop;
        s.agreed = false;  // the stored settings already hold the agreement
        boot(s);
        ASSERT_TRUE(run_until_screen("StartMenu", 300));
    }
    // The engine's frame count of the frame that decided what the last leave_by found: the frame
    // whose end changed the screen (Back and the back-to-menu button, which let the table run to
    // its end), the frame in which the app menu or the exchange page opened and froze the table, or
    // the frame of the app's end event.
    uint64_t decided = 0;
    // Leaves the screen by `w`. Returns once the departure's settlement has run (for Exit: once the
    // app has ended and started again).
    void leave_by(way w) {
        // A tap takes two frames: the menu or the page opens on its release.
        decided = plat::engine().frame() + (w == way::app_end ? 1 : 2);
        switch (w) {
            case way::back:
                h.back();
                ASSERT_TRUE(until_screen("StartMenu", 60)) << "Back did not leave";
                decided = screens.back().second;
                break;
            case way::home_button: {
                const plat::Instance* b = plat::instance_first<shell::obj_show_stats>();
                if (!b) {
                    // The table is not laid out yet (or frozen): there is no button to press; Back
                    // stands in.
                    h.back();
                } else {
                    ASSERT_TRUE(h.tap_on("obj_show_stats"));
                }
                ASSERT_TRUE(until_screen("StartMenu", 60)) << "the back-to-menu button did not leave";
                decided = screens.back().second;
                break;
            }
            case way::menu_home:
                tap_menu_button();
                h.frame();
                tap_row(0);
                ASSERT_TRUE(until_screen("StartMenu", 30)) << "Home did not leave";
                break;
            case way::exchange_home:
                if (plat::instance_exists<eights::ob_color_up>()) {
                    ASSERT_TRUE(h.tap_on("ob_color_up"));
                    h.frames(3);
                }
                tap_menu_button();
                h.frame();
                tap_row(0);
                ASSERT_TRUE(until_screen("StartMenu", 30)) << "Home over the exchange page did not leave";
                break;
            case way::menu_exit:
                tap_menu_button();
                h.frame();
                tap_row(4);
                ASSERT_TRUE(run_until([] { return plat::engine().ended(); }, 30)) << "Exit did not end the app";
                boot_keeping_storage(false);
                break;
            case way::app_end:
                // The app is closed with nothing frozen: only its end event settles.
                plat::engine().end_game();
                h.frame();
                ASSERT_TRUE(plat::engine().ended());
                boot_keeping_storage(false);
                break;
            case way::visit_site:
                tap_menu_button();
                h.frame();
                tap_row(4);
                h.frames(12);
                ASSERT_FALSE(plat::engine().ended());
                break;
        }
    }

    static std::string describe() {
        std::string out;
        for (plat::Instance* i : plat::engine().all())
            if (i->alive()) out += std::string(i->kind()->name) + (i->active() ? " " : "(f) ");
        return out;
    }
    // Opens the table as the next visit and runs until its deal button stands.
    void visit() {
        g::can_shuffle = 0;
        g::can_cutcards = 0;
        g::mode = mode();
        plat::engine().goto_screen(screen());
        h.frame();
        ASSERT_EQ(plat::engine().screen_name(), screen());
        ASSERT_TRUE(run_until([this] { return stands(deal_kind()); }, 1500))
            << "the table never stood: " << plat::engine().screen_name() << " " << describe();
        h.frames(2);
    }

    // The sweep of one way out over the frames of the hand: every `stride`-th frame from the deal
    // press to the next deal button.
    void sweep_hand(way w, int stride) {
        SCOPED_TRACE(way_name(w));
        boot_keeping_storage(w == way::visit_site);
        // A first play of the hand finds, counted from the deal press, the frame in which the
        // dealing closes the Player 9 side bet and the one in which the hand settles (its Clear
        // button made); the model stores the money before the hand until the first, less the side
        // bet until the second, and plus the hand's net from then on.
        visit();
        lay_stakes();
        force_hand();
        ASSERT_TRUE(h.tap_on(deal_kind()));
        const uint64_t first_deal = plat::engine().frame();
        uint64_t closes_after = 0, settles_after = 0;
        while (!stands(clear_kind())) {
            h.frame();
            if (closes_after == 0 && tables::ledger().lost[static_cast<size_t>(bet_spot::p9)] > 0) closes_after = plat::engine().frame() - first_deal;
            ASSERT_LT(plat::engine().frame() - first_deal, 2000u) << "the hand never settled";
        }
        settles_after = plat::engine().frame() - first_deal;
        if (t == table::eights) {
            // The eights table loses a side stake of a hand without a natural when it settles.
            EXPECT_EQ(closes_after, 0u);
            closes_after = settles_after;
        } else {
            ASSERT_GT(closes_after, 0u) << "the side bet was never closed; the hand settled after " << settles_after;
            ASSERT_LT(closes_after, settles_after);
        }
        leave_by(way::back);
        money before = stored();
        // 0: open; 1: the side bet closed; 2: settled. Never back to an earlier phase.
        int phase = 0, max_frames = 100000;
        for (int k = 0; k <= max_frames; k += stride) {
            SCOPED_TRACE("frame " + std::to_string(k));
            visit();
            ASSERT_EQ(shown(), before) << "the visit shows what was stored";
            lay_stakes();
            force_hand();
            ASSERT_TRUE(h.tap_on(deal_kind()));
            const uint64_t dealt = plat::engine().frame();
            // The user presses Clear as soon as it stands; the sweep ends at the next deal button.
            bool cleared = false;
            for (int f = 0; f < k; ++f) {
                if (!cleared && stands(clear_kind())) {
                    ASSERT_TRUE(h.tap_on(clear_kind()));
                    cleared = true;
                    f += 1;  // the tap took two frames
                    continue;
                }
                h.frame();
                if (cleared && stands(deal_kind())) {
                    max_frames = f;  // the last frame swept
                    break;
                }
            }
            leave_by(w);
            if (HasFatalFailure()) return;
            ++runs;
            const uint64_t after = decided - dealt;
            const int p = after >= settles_after ? 2 : after >= closes_after ? 1 : 0;
            const money model[] = {before, before + side_bet(), before + net()};
            ASSERT_EQ(stored(), model[p]) << "the departure decided " << after << " frames after the deal press; the side "
                                          << "bet closes after " << closes_after << ", the hand settles after "
                                          << settles_after;
            EXPECT_GE(p, phase);
            phase = p;
            ++phase_runs[static_cast<size_t>(p)];
            if (w == way::visit_site) {
                // The table goes on: the hand is played out and paid, and a later departure stores it.
                close_menu();
                auto over = [this] { return stands(deal_kind()) && g::bet_total == 0; };
                ASSERT_TRUE(run_until([&] { return stands(clear_kind()) || over(); }, 600));
                if (stands(clear_kind())) {
                    ASSERT_TRUE(h.tap_on(clear_kind()));
                    ASSERT_TRUE(run_until(over, 600)) << describe() << " bet_total " << g::bet_total;
                }
                h.frames(2);
                if (t != table::practice) {
                    EXPECT_EQ(shown(), before + net()) << "the hand played out after the departure is paid";
                }
                leave_by(way::back);
                EXPECT_EQ(stored(), before + net());
            }
            before = stored();
        }
        EXPECT_EQ(phase, 2) << "the sweep reached the settled hand";
        hand_frames = max_frames + 1;
    }

    // Leaving at every `stride`-th frame from the screen's start to its deal button, with the shoe
    // ceremony shown: the stored money never changes.
    void sweep_start(way w, int stride) {
        SCOPED_TRACE(way_name(w));
        boot_keeping_storage(w == way::visit_site);
        const money first = stored();
        int last = 100000;
        for (int k = 0; k <= last; k += stride) {
            SCOPED_TRACE("start frame " + std::to_string(k));
            g::can_shuffle = 1;
            g::can_cutcards = 0;
            g::mode = mode();
            plat::engine().goto_screen(screen());
            h.frame();
            for (int f = 0; f < k; ++f) {
                if (stands(deal_kind())) {
                    last = f;
                    break;
                }
                h.frame();
            }
            leave_by(w);
            ++runs;
            EXPECT_EQ(stored(), first);
            if (w == way::visit_site) {
                close_menu();
                leave_by(way::back);
                EXPECT_EQ(stored(), first);
            }
        }
        start_frames = last + 1;
        visit();
        EXPECT_EQ(shown(), first) << "the next visit shows what was stored";
    }

    void sweep(table which, std::vector<way> ways, int hand_stride, int start_stride) {
        t = which;
        boot_to_start_menu();
        store_first_money();
        for (way w : ways) {
            sweep_hand(w, hand_stride);
            if (HasFatalFailure()) return;
        }
        for (way w : ways) {
            sweep_start(w, start_stride);
            if (HasFatalFailure()) return;
        }
        std::printf("[ sweep ] %s: %zu ways out, %d runs; hand %d frames (stride %d; departures open %d, "
                    "side bet closed %d, settled %d), start %d frames (stride %d)\n",
                    screen().c_str(), ways.size(), runs, hand_frames, hand_stride, phase_runs[0], phase_runs[1],
                    phase_runs[2], start_frames, start_stride);
    }

#ifdef __SANITIZE_ADDRESS__
    static constexpr int kHandStride = 9, kStartStride = 13;
#else
    static constexpr int kHandStride = 1, kStartStride = 3;
#endif
};

const std::vector<way> kWays = {way::back,      way::home_button, way::menu_home,
                                way::menu_exit, way::app_end,     way::visit_site};

TEST_F(LeaveSweep, CasinoTable) { sweep(table::casino, kWays, kHandStride, kStartStride); }
TEST_F(LeaveSweep, PracticeTable) { sweep(table::practice, kWays, kHandStride, kStartStride); }
TEST_F(LeaveSweep, JunketTable) { sweep(table::junket, kWays, kHandStride, kStartStride); }
TEST_F(LeaveSweep, EightsTable) {
    std::vector<way> ways = kWays;
    ways.push_back(way::exchange_home);
    sweep(table::eights, ways, kHandStride, kStartStride);
}

// ---------------- the faults found, one by one ----------------

class MoneyFault : public LeaveSweep {
protected:
    // Boots, stores the first money of table `which` and opens it.
    void open(table which, bool ios = false) {
        t = which;
        boot_to_start_menu();
        store_first_money();
        boot_keeping_storage(ios);
        visit();
        before = stored();
    }
    // Deals the forced hand and runs until its Clear button stands.
    void deal_to_clear() {
        force_hand();
        ASSERT_TRUE(h.tap_on(deal_kind()));
        ASSERT_TRUE(run_until([this] { return stands(clear_kind()); }, 600)) << "the hand never ended";
    }
    // Runs until the hand is over and the next deal button stands.
    void play_out() {
        auto over = [this] { return stands(deal_kind()) && g::bet_total == 0; };
        ASSERT_TRUE(run_until([&] { return stands(clear_kind()) || over(); }, 600));
        if (stands(clear_kind())) { ASSERT_TRUE(h.tap_on(clear_kind())); }
        ASSERT_TRUE(run_until(over, 600));
    }
    money before;
};

TEST_F(MoneyFault, CasinoMenuHomeDuringThePayoutStoresTheWinningsOnce) {
    open(table::casino);
    // 0 to 25 frames after Clear the winnings were lost, 30 to 38 frames after the stake was paid twice.
    for (int after : {0, 5, 12, 20, 25, 30, 34, 38}) {
        SCOPED_TRACE("frames after Clear " + std::to_string(after));
        const money start = stored();
        lay_stakes();
        deal_to_clear();
        ASSERT_TRUE(h.tap_on(clear_kind()));
        h.frames(after);
        leave_by(way::menu_home);
        EXPECT_EQ(stored(), start + net());
        visit();
        EXPECT_EQ(shown(), start + net());
    }
}

TEST_F(MoneyFault, CasinoLeavingJustAfterTheClearPressBanksTheHand) {
    open(table::casino);
    for (int after = 0; after <= 8; ++after) {
        SCOPED_TRACE("frames after Clear " + std::to_string(after));
        const money start = stored();
        lay_stakes();
        deal_to_clear();
        ASSERT_TRUE(h.tap_on(clear_kind()));
        h.frames(after);
        leave_by(way::back);
        EXPECT_EQ(stored(), start + net()) << "the settled hand's stakes came back in place of its returns";
        visit();
    }
}

TEST_F(MoneyFault, CasinoBackOverTheHonorMessageStoresTheHandOnce) {
    t = table::casino;
    boot_to_start_menu();
    for (int after : {0, 1, 2, 4, 8}) {
        SCOPED_TRACE("frames after the message " + std::to_string(after));
        // The hand's returns (+50,000) lift the net winnings over 2,000,000: level 2, whose message
        // opens over the payout and freezes it.
        write_storage("Bug.ini", ini_head() + "[Balance]\nNormal_Play = 800000\nNormal_Max = 0\n"
                                              "Balance_Won = 1985000\n[General]\nNormal_Level = 1\n");
        boot_keeping_storage(false);
        visit();
        const money start = stored();
        lay_stakes();
        deal_to_clear();
        ASSERT_TRUE(h.tap_on(clear_kind()));
        ASSERT_TRUE(run_until([] { return plat::instance_exists<shell::ob_message>(); }, 120)) << "no level-up message";
        h.frames(after);
        leave_by(way::back);
        EXPECT_EQ(stored(), start + net());
    }
}

TEST_F(MoneyFault, StakesOfAnEarlierVisitNeverReachTheCasinoWallet) {
    open(table::casino);
    const money casino = stored();
    // A practice visit leaves its stakes on the table.
    t = table::practice;
    visit();
    lay_stakes();
    leave_by(way::back);
    // A banked casino hand leaves its stakes recorded.
    t = table::casino;
    visit();
    lay_stakes();
    deal_to_clear();
    leave_by(way::back);
    const money banked = casino + net();
    ASSERT_EQ(stored(), banked);
    for (int k = 0; k < 120; k += 7) {
        SCOPED_TRACE("ceremony frame " + std::to_string(k));
        g::can_shuffle = 1;
        g::mode = "Normal_Play";
        plat::engine().goto_screen("NormalPlay");
        h.frames(k + 1);
        leave_by(way::back);
        EXPECT_EQ(stored(), banked);
    }
}

TEST_F(MoneyFault, CasinoExitInTheFirstFramesKeepsTheStoredWallet) {
    open(table::casino);
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE("frame " + std::to_string(k));
        g::mode = "Normal_Play";
        plat::engine().goto_screen("NormalPlay");
        h.frames(k);  // k = 0: the menu button's press ends the start menu, its release opens the menu
        leave_by(way::menu_exit);
        EXPECT_EQ(stored(), before) << "the wallet was stored before it was loaded";
    }
}

TEST_F(MoneyFault, ANaturalSideBetClosedAsLostIsNeverRefunded) {
    for (table which : {table::casino, table::junket}) {
        SCOPED_TRACE(which == table::casino ? "casino" : "junket");
        open(which);
        lay_stakes();
        force_hand();
        ASSERT_TRUE(h.tap_on(deal_kind()));
        // The side bet is closed (its stake taken off the spot) before the hand is settled.
        ASSERT_TRUE(run_until([] { return g::bet_player9 == 0; }, 600));
        ASSERT_FALSE(stands(clear_kind()));
        leave_by(way::menu_home);
        EXPECT_EQ(stored(), before + side_bet());
    }
}

TEST_F(MoneyFault, JunketLeftBeforeItsFilesAreReadWritesNothing) {
    open(table::junket);
    for (way w : {way::back, way::menu_home, way::menu_exit}) {
        for (int k = 0; k < 60; k += 4) {
            SCOPED_TRACE(std::string(way_name(w)) + " at frame " + std::to_string(k));
            // The first visit of an app run, before the shoe is cut: the table has read nothing.
            boot_keeping_storage(false);
            g::can_shuffle = 1;
            g::mode = "Junket";
            plat::engine().goto_screen("JunketPlay");
            h.frames(k + 1);
            ASSERT_FALSE(plat::instance_exists<tables::obj_junket_ctrl>());
            leave_by(w);
            EXPECT_EQ(stored(), before) << "the fund file was wiped";
        }
    }
}

TEST_F(MoneyFault, JunketStakesLaidAfterARateTakeTheirJunketStakeThenAndComeBackExactly) {
    open(table::junket);
    // 1,000,000 on Player at rate 38, then 1,000,000 on Tie, a re-rate at 38 and CLEAR BETS: the
    // fund is back where it was (it had created 38,000,000).
    stake_player("obj_J_disp_1KK");
    enter_rate("38");
    if (g::show_junket == 1) { ASSERT_TRUE(h.tap_on("obj_show_junket")); }  // the panel covers the mat
    h.frame();
    stake_tie("obj_J_disp_1KK");
    ASSERT_EQ(g::bet_total, 2000000);
    EXPECT_EQ(g::J_bet_total, 76000000) << "the later stake is a junket stake at the rate in force";
    enter_rate("38");
    if (g::show_junket == 1) { ASSERT_TRUE(h.tap_on("obj_show_junket")); }
    h.frame();
    ASSERT_TRUE(h.tap_on("ob_clear_bets_J"));
    h.frames(2);
    EXPECT_EQ(g::junket_balance, before.fund);
    EXPECT_EQ(g::balance, before.wallet);
    leave_by(way::back);
    EXPECT_EQ(stored(), before);
}

TEST_F(MoneyFault, JunketPayoutGivesTheFundOnlyWhatItsStakesWon) {
    open(table::junket);
    // 1,000 on Player at rate 38 (38,000 from the fund), then 1,000,000 more on Player at the same
    // rate (38,000,000 more). Player wins 1 to 1: the fund gets 2 x 38,038,000 back.
    stake_player("obj_J_disp_1K");
    enter_rate("38");
    if (g::show_junket == 1) { ASSERT_TRUE(h.tap_on("obj_show_junket")); }
    h.frame();
    stake_player("obj_J_disp_1KK");
    ASSERT_EQ(g::bet_total, 1001000);
    deal_to_clear();
    play_out();
    money want = before;
    want.wallet += 1001000;
    want.fund += 38038000;
    EXPECT_EQ(shown(), want);
    EXPECT_EQ(stored(), want);
}

TEST_F(MoneyFault, JunketClearBetsWorksOnEveryHand) {
    open(table::junket);
    for (int hand = 1; hand <= 3; ++hand) {
        SCOPED_TRACE("hand " + std::to_string(hand));
        const money start = shown();
        stake_player("obj_J_disp_5K");
        ASSERT_EQ(g::bet_total, 5000);
        ASSERT_TRUE(h.tap_on("ob_clear_bets_J"));
        h.frames(2);
        EXPECT_EQ(g::bet_total, 0) << "CLEAR BETS did nothing";
        EXPECT_EQ(shown(), start);
        lay_stakes();
        deal_to_clear();
        play_out();
        EXPECT_EQ(shown(), start + net());
    }
}

TEST_F(MoneyFault, JunketRateClearBetsAndNewShoeAreLockedFromTheDealPress) {
    open(table::junket);
    lay_stakes();
    force_hand();
    ASSERT_TRUE(h.tap_on(deal_kind()));
    ASSERT_TRUE(run_until([] { return g::bet_player9 == 0; }, 600));  // the side bet is lost
    ASSERT_FALSE(stands(clear_kind()));
    tap_rate_board();
    h.frames(3);
    EXPECT_EQ(keypad(), nullptr) << "the rate opened during the hand";
    if (g::show_junket == 1) { ASSERT_TRUE(h.tap_on("obj_show_junket")); }
    h.frame();
    ASSERT_TRUE(h.tap_on("ob_clear_bets_J"));
    h.frame();
    const size_t screens_before = screens.size();
    ASSERT_TRUE(h.tap_on("obj_new_shoe_button"));
    h.frames(3);
    EXPECT_EQ(screens.size(), screens_before) << "NEW SHOE restarted the table mid-hand";
    play_out();
    EXPECT_EQ(shown(), before + net());
    leave_by(way::back);
    EXPECT_EQ(stored(), before + net());
}

// One 888 chip on Player 8; Player 2 + 3 draws a 3 (8), Banker K + 6 stands: Player 8 with three
// cards is no natural, so the side bet is lost.
void force_player_eight_of_three_cards() {
    const auto c = static_cast<size_t>(g::curr_card_num);
    const char* codes[] = {"s2", "hk", "c3", "d6", "s3"};
    for (size_t i = 0; i < 5; ++i) g::laced_shoe[c + i] = codes[i];
}

TEST_F(MoneyFault, EightsLostNaturalStakeLeftThroughTheMenuOrTheExchangeIsNotPaid) {
    for (way w : {way::menu_home, way::exchange_home, way::menu_exit}) {
        SCOPED_TRACE(way_name(w));
        open(table::eights);
        ASSERT_TRUE(h.tap_on("obj_888"));
        h.frames(2);
        tap_spot_point(bet_spot::p8);
        h.frames(2);
        if (plat::instance_exists<eights::obj_1unit>()) {
            ASSERT_TRUE(h.tap_on("obj_1unit"));
            h.frames(12);
        }
        ASSERT_EQ(g::bet_total, 888);
        force_player_eight_of_three_cards();
        ASSERT_TRUE(h.tap_on(deal_kind()));
        ASSERT_TRUE(run_until([this] { return stands(clear_kind()); }, 600));
        leave_by(w);
        money want = before;
        want.wallet -= 888;
        want.chips[0] -= 1;
        EXPECT_EQ(stored(), want);
    }
}

TEST_F(MoneyFault, EightsHandGoesOnAfterVisitOurSiteAndIsPaidWithItsMarkersGone) {
    open(table::eights, true);
    lay_stakes();
    force_hand();
    ASSERT_TRUE(h.tap_on(deal_kind()));
    h.frames(20);  // cards on the table, the hand not settled
    ASSERT_FALSE(stands(clear_kind()));
    leave_by(way::visit_site);
    EXPECT_EQ(stored(), before);
    close_menu();
    play_out();
    h.frames(10);  // the won markers' flight to the wallet
    EXPECT_EQ(shown(), before + net()) << "the hand was not paid";
    EXPECT_EQ(plat::instance_number<eights::obj_tambel_chip_parent>(), 0) << "chip markers left on the spots";
    leave_by(way::back);
    EXPECT_EQ(stored(), before + net());
}

TEST_F(MoneyFault, EightsSecondClearPressLeavesNoMarkers) {
    open(table::eights);
    lay_stakes();
    deal_to_clear();
    ASSERT_TRUE(h.tap_on(clear_kind()));
    h.frames(2);
    ASSERT_TRUE(h.tap_on(clear_kind()));
    play_out();
    h.frames(10);  // the won markers' flight to the wallet
    EXPECT_EQ(plat::instance_number<eights::obj_tambel_chip_parent>(), 0) << "won chip markers stranded";
    EXPECT_EQ(plat::instance_number<eights::obj_eights_badge>(), 0) << "won badges stranded";
    EXPECT_EQ(shown(), before + net());
}

// ---------------- the start menu after a departure ----------------

// Where the hand stands when the user leaves: stakes laid; dealt (at the casino and junket tables
// with the Player 9 side bet closed as lost); settled, its Clear button standing.
enum class moment { betting, dealt, settled };
const char* moment_name(moment m) {
    switch (m) {
        case moment::betting: return "stakes laid";
        case moment::dealt: return "dealt";
        case moment::settled: return "settled, Clear standing";
    }
    return "";
}

class StartMenuAfterLeaving : public MoneyFault {
protected:
    static std::vector<std::string> spot_names(const std::string& prefix, const std::string& suffix) {
        std::vector<std::string> out;
        for (const char* s : {"player9", "banker9", "player8", "banker8", "tie", "player", "banker"})
            out.push_back(prefix + s + suffix);
        return out;
    }
    // The globals that hold a stake or a return of the table left: every one must read 0 at the
    // start menu (the junket stake texts "$0").
    std::vector<std::string> zero_names() const {
        std::vector<std::string> n = spot_names("bet_", "");
        for (const char* r : {"bet_total", "p9_total", "b9_total", "p8_total", "b8_total", "tie_total", "player_total",
                              "banker_total"})
            n.push_back(r);
        if (t == table::junket) {
            for (const std::string& j : spot_names("J_bet_", "")) n.push_back(j);
            for (const char* j : {"J_bet_total", "multiplier", "multiplier_used", "last_multiplier", "current_amt"})
                n.push_back(j);
        }
        if (t == table::casino) n.push_back("current_amt");
        if (t == table::eights)
            for (const char* k : {"_888chips", "_8888chips", "_88888chips", "_888888chips"})
                for (const std::string& c : spot_names("bet_", k)) n.push_back(c);
        return n;
    }
    std::vector<std::string> dollar_zero_names() const {
        std::vector<std::string> n;
        if (t != table::junket) return n;
        for (const std::string& s : spot_names("bet_", "_str")) n.push_back(s);
        for (const std::string& s : spot_names("J_bet_", "_str")) n.push_back(s);
        n.push_back("bet_total_str");
        n.push_back("J_bet_total_str");
        return n;
    }

    // Lays the stakes, plays the hand to `m` and returns what a departure then must store.
    money play_to(moment m, const money& start) {
        lay_stakes();
        if (m == moment::betting) return start;
        force_hand();
        EXPECT_TRUE(h.tap_on(deal_kind()));
        if (m == moment::dealt) {
            if (t == table::eights) {
                // The eights table closes its natural spots only after the hand's Clear button
                // stands: twenty frames in, the cards are out and every stake is still open.
                h.frames(20);
                EXPECT_FALSE(stands(clear_kind())) << "the hand was already settled";
                return start;
            }
            EXPECT_TRUE(run_until([] { return g::bet_player9 == 0; }, 600)) << "the side bet was never closed";
            EXPECT_FALSE(stands(clear_kind())) << "the hand was already settled";
            return start + side_bet();
        }
        EXPECT_TRUE(run_until([this] { return stands(clear_kind()); }, 600)) << "the hand never ended";
        return start + net();
    }

    void check_start_menu(const money& want) {
        ASSERT_EQ(plat::engine().screen_name(), "StartMenu");
        EXPECT_EQ(stored(), want);
        EXPECT_EQ(shown(), want) << "the start menu shows other money than was stored";
        for (const std::string& n : zero_names()) EXPECT_EQ(plat::vars().text(n), "0") << n;
        for (const std::string& n : dollar_zero_names()) EXPECT_EQ(plat::vars().text(n), "$0") << n;
        if (t == table::casino) {
            EXPECT_EQ(g::balance_won, ini_number("Balance_Won", -1)) << "Balance_Won";
        }
    }
};

// The junket's panel is a view of its own over the table: left open by any way out (Home from the
// app menu shows it again as the menu closes), it must not stay over the start menu, which would
// then draw a magnified room in it every frame.
TEST_F(StartMenuAfterLeaving, TheJunketPanelDoesNotOutliveItsTable) {
    open(table::junket);
    for (way w : {way::back, way::home_button, way::menu_home}) {
        SCOPED_TRACE(way_name(w));
        ASSERT_TRUE(run_until([] { return plat::instance_exists<tables::obj_show_junket>(); }, 600));
        open_panel();
        ASSERT_TRUE(plat::engine().views[2].visible);
        leave_by(w);
        if (HasFatalFailure()) return;
        ASSERT_EQ(plat::engine().screen_name(), "StartMenu");
        h.frames(2);
        EXPECT_FALSE(plat::engine().views[2].visible);
        visit();
    }
}

TEST_F(StartMenuAfterLeaving, ShowsTheStoredMoneyAndNoStakesWhereverTheHandStood) {
    for (table which : {table::casino, table::junket, table::eights}) {
        SCOPED_TRACE(which == table::casino ? "casino" : which == table::junket ? "junket" : "eights");
        open(which);
        bool on_table = true;
        for (way w : {way::back, way::home_button, way::menu_home}) {
            for (moment m : {moment::betting, moment::dealt, moment::settled}) {
                SCOPED_TRACE(std::string(way_name(w)) + ", " + moment_name(m));
                if (!on_table) visit();
                on_table = false;
                const money want = play_to(m, stored());
                if (HasFatalFailure()) return;
                leave_by(w);
                if (HasFatalFailure()) return;
                check_start_menu(want);
                // The next visit shows the same money.
                visit();
                EXPECT_EQ(shown(), want) << "the next visit";
                on_table = true;
            }
        }
    }
}

}  // namespace

// ---------------- more hands, each departure against an exact model ----------------

namespace {

// A hand of the sweep below: its four cards (Player, Banker, Player, Banker; both sides stand on
// two cards, so no side bet is closed by the dealing), the stakes laid before the deal, and what
// the settled hand adds to the stored money, worked out from the pay tables by hand.
struct stake_at {
    const char* selector;
    bet_spot spot;
};
struct hand_case {
    const char* name;
    table t;
    std::array<const char*, 4> cards;
    std::vector<stake_at> stakes;
    double net_wallet, net_fund;
    const char* rate = nullptr;     // junket: a rate before the deal ...
    const char* re_rate = nullptr;  // ... and a second one that replaces it
    stake_at during_deal{nullptr, bet_spot::player};  // laid between the deal press and the first card
    std::array<double, 4> net_chips{};                // eights: the chips the hand adds, by kind
};

// How the table is left at the chosen frame.
enum class leave_path { back, menu_held_open, options_then_home, about_then_home };
const char* path_name(leave_path p) {
    switch (p) {
        case leave_path::back: return "Back";
        case leave_path::menu_held_open: return "menu held open 40 frames, then Home";
        case leave_path::options_then_home: return "Options row, then Home";
        case leave_path::about_then_home: return "About row, then Home";
    }
    return "";
}

class LeaveHands : public LeaveSweep {
protected:
    void lay(const stake_at& s) {
        ASSERT_TRUE(h.tap_on(s.selector)) << s.selector;
        h.frame();
        tap_spot_point(s.spot);
        // Eights: with eight or more chips held the units prompt asks for one or eight.
        if (t == table::eights) {
            h.frames(2);
            if (plat::instance_exists<eights::obj_1unit>()) {
                ASSERT_TRUE(h.tap_on("obj_1unit"));
                h.frames(12);
            }
        }
    }
    // Leaves by `p`; the engine's frame count of the frame that decided what the departure found:
    // the frame whose end changed the screen (Back, which lets the table run to its end), or the
    // frame in which the app menu opened and froze the table.
    uint64_t leave(leave_path p) {
        uint64_t decided = 0;
        switch (p) {
            case leave_path::back:
                leave_by(way::back);
                return screens.empty() ? 0 : screens.back().second;
            case leave_path::menu_held_open:
                decided = plat::engine().frame() + 1;
                tap_menu_button();
                h.frames(40);  // the table stands frozen under the menu
                tap_row(0);
                break;
            case leave_path::options_then_home:
            case leave_path::about_then_home:
                // The row's page stands 20 frames over the frozen table; then the menu's Home.
                decided = plat::engine().frame() + 1;
                for (int row : {p == leave_path::options_then_home ? 1 : 2, 0}) {
                    tap_menu_button();
                    h.frame();
                    tap_row(row);
                    if (row != 0) h.frames(20);
                }
                break;
        }
        EXPECT_TRUE(until_screen("StartMenu", 60)) << path_name(p) << " did not leave";
        return decided;
    }

    // Lays the case's stakes and rates, forces its cards and presses Deal (and lays the stake of
    // the deal's window); the engine's frame count then.
    uint64_t play_to_deal(const hand_case& c) {
        for (const stake_at& s : c.stakes) lay(s);
        if (c.rate) enter_rate(c.rate);
        if (c.re_rate) enter_rate(c.re_rate);
        if (g::show_junket == 1) {
            EXPECT_TRUE(h.tap_on("obj_show_junket"));
            h.frame();
        }
        const auto at = static_cast<size_t>(g::curr_card_num);
        for (size_t i = 0; i < 4; ++i) g::laced_shoe[at + i] = c.cards[i];
        EXPECT_TRUE(h.tap_on(deal_kind()));
        const uint64_t dealt = plat::engine().frame();
        if (c.during_deal.selector) {
            lay(c.during_deal);
            EXPECT_TRUE(stands(deal_kind())) << "the stake was laid after the first card";
        }
        return dealt;
    }

    // Leaves the table at every `stride`-th frame from the deal press to the next deal button. The
    // model: the stored money is the money before the hand until the frame in which the hand's
    // Clear button is made (the hand settled), and that money plus the hand's net from then on; a
    // first play of the hand finds that frame.
    void sweep_exact(const hand_case& c, leave_path p, int stride) {
        SCOPED_TRACE(std::string(c.name) + ", " + path_name(p));
        open_runs = settled_runs = 0;
        t = c.t;
        boot_to_start_menu();
        store_first_money();
        boot_keeping_storage(false);
        money before = stored();
        money net;
        net.wallet = c.net_wallet;
        net.fund = c.net_fund;
        net.chips = c.net_chips;
        visit();
        const uint64_t first_deal = play_to_deal(c);
        ASSERT_TRUE(run_until([this] { return stands(clear_kind()); }, 600)) << "the hand never ended";
        const uint64_t settles_after = plat::engine().frame() - first_deal;
        leave_by(way::back);
        ASSERT_EQ(stored(), before + net) << "the settled hand";
        before = stored();
        int last = 100000;
        for (int k = 0; k <= last; k += stride) {
            SCOPED_TRACE("frame " + std::to_string(k));
            visit();
            ASSERT_EQ(shown(), before);
            const uint64_t dealt = play_to_deal(c);
            if (HasFatalFailure()) return;
            bool cleared = false;
            for (int f = 0; f < k; ++f) {
                if (!cleared && stands(clear_kind())) {
                    ASSERT_TRUE(h.tap_on(clear_kind()));
                    cleared = true;
                    f += 1;
                    continue;
                }
                h.frame();
                if (cleared && stands(deal_kind())) {
                    last = f;
                    break;
                }
            }
            const uint64_t decided = leave(p);
            if (HasFatalFailure()) return;
            const bool settled = decided - dealt >= settles_after;
            ++(settled ? settled_runs : open_runs);
            ASSERT_EQ(stored(), settled ? before + net : before)
                << "stored at the departure, " << decided - dealt << " frames after the deal press; the hand settles "
                << settles_after << " frames after it";
            before = stored();
        }
        std::printf("[ hands ] %s, %s: %d departures open, %d settled (stride %d)\n", c.name, path_name(p), open_runs,
                    settled_runs, stride);
        EXPECT_GT(open_runs, 0);
        EXPECT_GT(settled_runs, 0);
    }
    int open_runs = 0, settled_runs = 0;
};

#ifdef __SANITIZE_ADDRESS__
constexpr int kExactStride = 11, kPathStride = 29;
#else
constexpr int kExactStride = 1, kPathStride = 7;
#endif

const std::vector<hand_case>& exact_hands() {
    static const std::vector<hand_case> cases = {
        // Player natural 9 over 5: Player 9 pays 7 to 1 (+7,000), Player 8 is lost (-1,000), Player
        // wins 1 to 1 (+5,000).
        {"casino natural with side bets won", table::casino, {"s4", "h2", "c5", "d3"},
         {{"obj_1K", bet_spot::p9}, {"obj_1K", bet_spot::p8}, {"obj_5K", bet_spot::player}}, 7000 - 1000 + 5000, 0},
        // Banker 7 over Player 6: Banker pays 0.95 to 1 (+4,750), Player is lost (-1,000).
        {"casino Banker win", table::casino, {"s6", "h3", "ck", "d4"},
         {{"obj_5K", bet_spot::banker}, {"obj_1K", bet_spot::player}}, 4750 - 1000, 0},
        // 7 all: Tie pays 8 to 1 (+8,000); the Player and Banker stakes come back whole.
        {"casino tie pushing Player and Banker", table::casino, {"s7", "h3", "ck", "d4"},
         {{"obj_5K", bet_spot::player}, {"obj_1K", bet_spot::banker}, {"obj_1K", bet_spot::tie}}, 8000, 0},
        // Player 9 over 6 (no natural: 2 + 7 against K + 6). Rate 2, then 3: the junket stakes at 3.
        // Player 25,000 + 1,000 laid during the deal (junket 78,000) wins; Tie 5,000 (junket 15,000)
        // is lost.
        {"junket re-rate and a stake laid during the deal", table::junket, {"s2", "hk", "c7", "d6"},
         {{"obj_J_disp_25K", bet_spot::player}, {"obj_J_disp_5K", bet_spot::tie}}, 26000 - 5000, 78000 - 15000,
         "2", "3", {"obj_J_disp_1K", bet_spot::player}},
        // Player 7 over Banker 6: one 8,888 chip on Player wins 1 to 1 (two come back), one 888 chip
        // on Banker is lost.
        {"eights Player win", table::eights, {"s7", "hk", "ck", "d6"},
         {{"obj_8888", bet_spot::player}, {"obj_888", bet_spot::banker}}, 8888 - 888, 0, nullptr, nullptr,
         {nullptr, bet_spot::player}, {-1, 1, 0, 0}},
    };
    return cases;
}

TEST_F(LeaveHands, EveryFrameOfEachHandStoresTheModelsMoney) {
    for (const hand_case& c : exact_hands()) {
        sweep_exact(c, leave_path::back, kExactStride);
        if (HasFatalFailure()) return;
    }
}

TEST_F(LeaveHands, MenuHeldOpenOptionsAndAboutStoreTheModelsMoney) {
    for (leave_path p : {leave_path::menu_held_open, leave_path::options_then_home, leave_path::about_then_home}) {
        for (const hand_case& c : exact_hands()) {
            sweep_exact(c, p, kPathStride);
            if (HasFatalFailure()) return;
        }
    }
}

}  // namespace

namespace {

// A kill between the settlement and the payout keeps the hand: the settled hand is stored in the
// frame its Clear button is made, and the payout's credit stores nothing new.
TEST_F(MoneyFault, ASettledHandIsStoredBeforeItsClearIsPressed) {
    for (table which : {table::casino, table::junket, table::eights}) {
        SCOPED_TRACE(static_cast<int>(which));
        open(which);
        const money start = stored();
        lay_stakes();
        if (HasFatalFailure()) return;
        force_hand();
        ASSERT_TRUE(h.tap_on(deal_kind()));
        // Every frame of the open hand stores nothing new, less the side bet once it is closed.
        while (!stands(clear_kind())) {
            const money s = stored();
            EXPECT_TRUE(s == start || s == start + side_bet()) << "stored mid-hand " << s;
            h.frame();
            ASSERT_LT(plat::engine().screen_frame(), 5000u);
        }
        EXPECT_EQ(stored(), start + net()) << "the settled hand, as the frame its Clear button stands";
        play_out();
        EXPECT_EQ(stored(), start + net()) << "the payout stores the same";
    }
}

}  // namespace
