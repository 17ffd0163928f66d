// The junket table's first visit, its explainer, its files and the three-day wallet refresh.
#include "picture_check.h"
#include "test_junket_fixture.h"


#include "core/scoreboard_panel.h"

namespace {

using tables::kFundFile;
using tables::kWalletFile;

// Opens the settings file anew on every call, so a value checked after a button press or a visit
// is the one the file holds by then, not one kept from an earlier read.
double stored(const shell::SettingKey& k) {
    plat::IniFile ini;
    ini.open(shell::kSettingsFile);
    return shell::read_setting(ini, k);
}

// Adds nothing to the shared fixture; the separate name gives these tests their own suite, apart
// from JunketPlay, whose open_table stores both balances first and so starts past the explainer.
class JunketVisit : public JunketGame {};

TEST_F(JunketVisit, FirstVisitShowsTheExplainerAndWritesNothing) {
    open_junket();
    auto* c = plat::instance_first<tables::obj_junket_ctrl>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->start_text, 1);
    EXPECT_TRUE(plat::instance_exists<tables::obj_junket_proceed>());
    EXPECT_TRUE(plat::instance_exists<tables::obj_junket_rtn>());
    EXPECT_FALSE(plat::instance_exists<tables::obj_deal_button>()) << "the table is not built";
    EXPECT_FALSE(plat::instance_exists<tables::obj_mat_J>());
    // The scoreboard may not exist yet at this point; only one that exists and is visible fails
    // the test.
    if (auto* s = plat::instance_first<core::ob_scoreboard>()) { EXPECT_FALSE(s->visible); }
    // The starting amounts are already in memory while neither file exists, so a balance on its
    // own does not show that PROCEED was pressed.
    EXPECT_EQ(g::balance, 2600000);
    EXPECT_EQ(g::junket_balance, 1000000000);
    // The wait gives a delayed write time to happen; an empty read stands for a file that was not
    // written.
    h.frames(120);
    EXPECT_EQ(read_storage(kWalletFile), "");
    EXPECT_EQ(read_storage(kFundFile), "");
}

// Leaving by the return button must not count as a visit: the second entry, made without a new
// boot, has to find the explainer again.
TEST_F(JunketVisit, ReturnLeavesThePairMissingSoTheExplainerComesBack) {
    open_junket();
    ASSERT_TRUE(h.tap_on("obj_junket_rtn"));
    ASSERT_TRUE(run_until_screen("StartMenu", 60));
    EXPECT_EQ(read_storage(kWalletFile), "") << "the wallet file is written only by PROCEED";
    enter_junket();
    auto* c = plat::instance_first<tables::obj_junket_ctrl>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->start_text, 1);
    // PROCEED then writes both first values, the fund file anew.
    press_and_wait("obj_junket_proceed");
    EXPECT_EQ(read_storage(kWalletFile), "2600000");
    EXPECT_EQ(read_storage(kFundFile), "1000000000");
}

TEST_F(JunketVisit, ProceedWritesBothFilesStartsTheDatesAndBuildsTheTable) {
    open_junket();
    // Taken before the press, so the expected date is slightly early; the tolerance below absorbs
    // the frames that pass in between.
    const double t = now();
    press_and_wait("obj_junket_proceed");
    EXPECT_EQ(read_storage(kWalletFile), "2600000");
    EXPECT_EQ(read_storage(kFundFile), "1000000000");
    // PROCEED stores this fixed number, whereas a granted refresh stores the current time under
    // the same key.
    EXPECT_EQ(stored(shell::key::Actual), 177);
    EXPECT_NEAR(stored(shell::key::Next), plat::date_add_days(t, 3), 0.01);
    EXPECT_FALSE(plat::instance_exists<tables::obj_junket_proceed>());
    EXPECT_FALSE(plat::instance_exists<tables::obj_junket_rtn>());
    EXPECT_TRUE(plat::instance_exists<tables::obj_deal_button>());
    EXPECT_TRUE(plat::instance_exists<tables::obj_mat_J>());
    EXPECT_EQ(plat::instance_number<tables::junket_selector>(), 6);
    EXPECT_EQ(g::balance, 2600000);
    EXPECT_FALSE(message_open()) << "nothing is granted right after proceed";
    if (auto* s = plat::instance_first<core::ob_scoreboard>()) { EXPECT_TRUE(s->visible); }
}

// Balance files are missing here but the dates are set. Both numbers differ from what PROCEED
// would write itself, so an overwrite would show.
TEST_F(JunketVisit, ProceedKeepsDatesAlreadySet) {
    boot_to_start_menu();
    store_refresh(45000, 46500);
    enter_junket();
    press_and_wait("obj_junket_proceed");
    EXPECT_EQ(stored(shell::key::Actual), 45000);
    EXPECT_EQ(stored(shell::key::Next), 46500);
}

// The two files count as a pair: one missing is enough for a first visit, and the survivor's
// amount is not kept, so 555 becomes 1000000000.
TEST_F(JunketVisit, OneFileMissingBringsTheExplainerBackAndProceedRestoresBoth) {
    boot_to_start_menu();
    write_storage(kFundFile, "555");  // the wallet file was deleted while the app was closed
    enter_junket();
    auto* c = plat::instance_first<tables::obj_junket_ctrl>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->start_text, 1);
    press_and_wait("obj_junket_proceed");
    EXPECT_EQ(read_storage(kWalletFile), "2600000");
    EXPECT_EQ(read_storage(kFundFile), "1000000000");
}

TEST_F(JunketVisit, LaterVisitReadsBothFiles) {
    struct Case {
        const char* wallet;
        const char* fund;
        double balance, junket;
    } cases[] = {
        {"1234567", "987654321", 1234567, 987654321},
        {"abc", "-40", 0, 0},  // damaged files read as 0, never as a negative balance
    };
    for (const Case& k : cases) {
        boot_to_start_menu();
        // Needed for the damaged pair: its wallet reads as 0, below 1,000,000, so a due refresh
        // would raise it to 2,600,000 and open a message.
        store_refresh(177, now() + 2);  // not due
        store_balances(k.wallet, k.fund);
        enter_junket();
        EXPECT_TRUE(plat::instance_exists<tables::obj_deal_button>()) << k.wallet;
        EXPECT_EQ(g::balance, k.balance) << k.wallet;
        EXPECT_EQ(g::junket_balance, k.junket) << k.fund;
        EXPECT_FALSE(message_open());
    }
}

struct RefreshCase {
    const char* name;
    const char* wallet;
    double next_days;  // relative to now; 0 = unset
    bool granted;
};

// A grant needs both a wallet below 1,000,000 and a set date that has passed; each refused case
// breaks one of these conditions.
TEST_F(JunketVisit, ThreeDayRefresh) {
    const RefreshCase cases[] = {
        {"due, below 1,000,000", "900000", -0.5, true},
        {"due, 1,000,000 or more", "1200000", -0.5, false},
        {"not due yet", "900000", 1, false},
        {"dates never set", "900000", 0, false},
    };
    for (const RefreshCase& k : cases) {
        boot_to_start_menu();
        const double t = now();
        // Zero is stored as it is, because adding zero days to the current time would give a date
        // just reached instead of an unset one.
        const double next = k.next_days == 0 ? 0 : plat::date_add_days(t, k.next_days);
        store_refresh(177, next);
        store_balances(k.wallet, "1000000000");
        enter_junket();
        if (k.granted) {
            ASSERT_TRUE(run_until([this] { return message_open(); }, 30)) << k.name;
            EXPECT_EQ(message_text(), "$2.600.000 Junket replenishment awarded!");
            // The grant sets the wallet rather than adding to it: 900,000 becomes 2,600,000, not
            // 3,500,000.
            EXPECT_EQ(g::balance, 2600000) << k.name;
            EXPECT_EQ(read_storage(kWalletFile), "2600000") << k.name;
            EXPECT_NEAR(stored(shell::key::Actual), now(), 0.01) << k.name;
            EXPECT_NEAR(stored(shell::key::Next), plat::date_add_days(now(), 3), 0.01) << k.name;
        } else {
            // These frames let a message that comes shortly after entry appear before its absence
            // is checked.
            h.frames(10);
            EXPECT_FALSE(message_open()) << k.name;
            EXPECT_EQ(read_storage(kWalletFile), k.wallet) << k.name;
            EXPECT_EQ(stored(shell::key::Next), next) << k.name << ": the refresh stays as it was";
        }
    }
}

}  // namespace

namespace {
// No balances are stored, so entering stops at the explainer; raster has to be set before the
// boot, which takes it from Start.
TEST_F(JunketVisit, PictureOfTheExplainer) {
    Start s;
    s.raster = true;
    boot_to_start_menu(s);
    enter_junket();
    h.frames(2);
    EXPECT_TRUE(matches_reference(h, "junket_explainer"));
}
}  // namespace
