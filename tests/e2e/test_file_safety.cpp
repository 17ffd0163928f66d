// Whatever the storage folder holds, nothing is lost and nothing is read without bound: run numbers
// never reuse a stored run, the history lists the files present, the run page decodes only pictures
// of a strip's size, shoe dumps and strips are replaced whole, a cut-short deletion is finished, an
// unwritable folder is told, and the fixture leaves no folder behind.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "core/dealing.h"
#include "core/rules/junket_rules.h"
#include "eights/eights.h"
#include "platform/datetime.h"
#include "platform/engine/gfx.h"
#include "platform/engine/sprite.h"
#include "platform/storage.h"
#include "shell/app_wide.h"
#include "shell/dialogs.h"
#include "shell/routines.h"
#include "test_eights_fixture.h"
#include "test_junket_fixture.h"
#include "test_ultra_fixture.h"

namespace fs = std::filesystem;

namespace {

// ---- a PNG written by hand: 8-bit grey, stored (uncompressed) deflate blocks ----

uint32_t crc32_of(const std::string& s) {
    static std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : s) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void put32(std::string& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out += static_cast<char>((v >> s) & 0xFF);
}

void chunk(std::string& png, const char* type, const std::string& data) {
    put32(png, static_cast<uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    png += body;
    put32(png, crc32_of(body));
}

std::string grey_png(uint32_t w, uint32_t h, unsigned char shade) {
    std::string raw;
    raw.reserve(static_cast<size_t>(w + 1) * h);
    for (uint32_t y = 0; y < h; ++y) {
        raw += '\0';  // filter: none
        raw.append(w, static_cast<char>(shade));
    }
    std::string z = "\x78\x01";
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    for (size_t pos = 0; pos < raw.size() || pos == 0;) {
        const size_t n = std::min<size_t>(65535, raw.size() - pos);
        const bool last = pos + n >= raw.size();
        z += static_cast<char>(last ? 1 : 0);
        z += static_cast<char>(n & 0xFF);
        z += static_cast<char>(n >> 8);
        z += static_cast<char>(~n & 0xFF);
        z += static_cast<char>((~n >> 8) & 0xFF);
        z.append(raw, pos, n);
        pos += n;
        if (last) break;
    }
    put32(z, (b << 16) | a);
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string ihdr;
    put32(ihdr, w);
    put32(ihdr, h);
    ihdr += std::string("\x08\x00\x00\x00\x00", 5);  // 8 bits, grey, deflate, no filter, no interlace
    chunk(png, "IHDR", ihdr);
    chunk(png, "IDAT", z);
    chunk(png, "IEND", "");
    return png;
}

// A 2 x 2 picture in the BMP format, which a loader that picks its decoder from the content reads.
std::string tiny_bmp() {
    std::string b = "BM";
    auto le32 = [&](uint32_t v) {
        for (int s = 0; s < 32; s += 8) b += static_cast<char>((v >> s) & 0xFF);
    };
    auto le16 = [&](uint16_t v) {
        b += static_cast<char>(v & 0xFF);
        b += static_cast<char>(v >> 8);
    };
    le32(14 + 40 + 16);
    le32(0);
    le32(14 + 40);
    le32(40);
    le32(2);
    le32(2);
    le16(1);
    le16(24);
    le32(0);
    le32(16);
    le32(2835);
    le32(2835);
    le32(0);
    le32(0);
    b += std::string(16, '\x7F');
    return b;
}

long peak_rss_kb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

class FileSafety : public UltraGame {
protected:
    std::string outside() const { return storage + "_outside.txt"; }
    void TearDown() override {
        std::error_code ec;
        fs::remove(outside(), ec);
        UltraGame::TearDown();
    }
    // Opens run `run` on its page with `cycles` as its listed count, and waits for its strips.
    simulators::ob_viewer* open_page(long run, const std::string& cycles) {
        g::selected_scoreboard = static_cast<double>(run);
        g::cycles_scoreboard = cycles;
        plat::engine().goto_screen("BrixelViewer");
        if (!run_until_screen("BrixelViewer", 5)) return nullptr;
        auto* p = plat::instance_first<simulators::ob_viewer>();
        if (!run_until([&] { return p->loaded; }, 30)) return nullptr;
        return p;
    }
};

// A run takes a number above Number and above every run in the folder, so neither a lost Number nor
// the clamp of a runaway one makes it overwrite a stored run; both runs stay listed whole.
TEST_F(FileSafety, ANewRunNeverTakesTheNumberOfAStoredRun) {
    struct Case {
        const char* name;
        double viewernumber;  // Number as start-up read it
        long stored;          // a stored run with 38 scorecards
        long expected;        // the new run's number
    } cases[] = {
        {"Number lost", 0, 1, 2},
        {"Number below the runs on disk", 3, 4, 5},
        {"Number at its clamp", 1000000, 1000001, 1000002},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder.
        plat::drain_writes();
        for (const auto& e : fs::directory_iterator(storage)) fs::remove(e.path());
        open_ultra();
        store_run(c.stored, 38, 38, plat::date_create(2024, 1, 2, 3, 4));
        write_storage(simulators::report_name(static_cast<double>(c.stored)), "[ADVERTISEMENT]\nold report\n");
        const std::string old_card = read_storage(simulators::scorecard_name(1, static_cast<double>(c.stored)));
        g::viewernumber = c.viewernumber;
        pick_at(80);
        h.frames(5);
        EXPECT_EQ(g::four_digits, c.expected);
        run_out(4000);
        EXPECT_EQ(read_storage(simulators::scorecard_name(1, static_cast<double>(c.stored))), old_card);
        EXPECT_EQ(read_storage(simulators::report_name(static_cast<double>(c.stored))),
                  "[ADVERTISEMENT]\nold report\n");
        EXPECT_TRUE(plat::file_exists(simulators::scorecard_name(1, static_cast<double>(c.expected))));
        // Number follows the new run (read back through its clamp).
        EXPECT_EQ(g::viewernumber, c.expected);
        h.frames(3);
        ASSERT_NE(list(), nullptr);
        ASSERT_EQ(list()->rows.size(), 2u);
        EXPECT_EQ(list()->rows[0].run, c.expected);
        EXPECT_EQ(list()->rows[1].run, c.stored);
        plat::engine().reset();
    }
}

// The list comes from the files present: runs above a lost or small Number are listed, in order.
TEST_F(FileSafety, HistoryListsTheRunsFoundWhateverNumberSays) {
    boot_to_start_menu();
    g::viewernumber = 0;
    store_run(3, 2, 2, 0);
    store_run(78, 38, 38, 0);
    store_run(12, 1, 1, 0);
    write_storage("Scorecard_2_40.txt", "SRA=No\n");  // no first scorecard: not listed
    write_storage("Scorecard_1_007.txt", "SRA=No\n");  // not a name the app makes
    open_list();
    ASSERT_NE(list(), nullptr);
    std::vector<long> runs;
    for (const auto& r : list()->rows) runs.push_back(r.run);
    EXPECT_EQ(runs, (std::vector<long>{78, 12, 3}));
}

// A deletion cut short (its marker still there) is finished at the next start: no scorecard of the
// run stays behind, its report does; the other runs are untouched.
TEST_F(FileSafety, ADeletionCutShortIsFinishedAtStartUp) {
    store_run(5, 38, 38, 1);
    for (int c = 1; c <= 38; ++c) write_storage(simulators::strip_name(c, 5), "png");
    write_storage("5_Report.txt", "[ADVERTISEMENT]\n");
    store_run(6, 2, 2, 1);
    // Killed after the first scorecard went: the run is no longer listed, 37 texts and 38 strips left.
    write_storage(simulators::deletion_marker_name(5), "");
    fs::remove(fs::path(storage) / simulators::scorecard_name(1, 5));
    boot_to_start_menu();
    for (int c = 1; c <= 38; ++c) {
        EXPECT_FALSE(plat::file_exists(simulators::scorecard_name(c, 5))) << c;
        EXPECT_FALSE(plat::file_exists(simulators::strip_name(c, 5))) << c;
    }
    EXPECT_FALSE(plat::file_exists(simulators::deletion_marker_name(5)));
    EXPECT_TRUE(plat::file_exists("5_Report.txt"));
    EXPECT_TRUE(plat::file_exists(simulators::scorecard_name(2, 6)));
}

// The run page decodes a strip only when it is a PNG no larger than a strip can be; any other
// picture leaves its place empty.
TEST_F(FileSafety, RunPageDecodesOnlyStripsOfAStripsSize) {
    boot_to_start_menu();
    store_run(7, 4, 4, 1);
    write_storage(simulators::strip_name(1, 7), grey_png(1080, 315, 90));  // a strip of a 1080-wide display
    write_storage(simulators::strip_name(2, 7), grey_png(3000, 900, 90));  // wider than any strip
    write_storage(simulators::strip_name(3, 7), tiny_bmp());               // not a PNG
    auto* p = open_page(7, "4");
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->strips[0], nullptr);
    EXPECT_EQ(p->strips[0]->width, 1080);
    EXPECT_EQ(p->strips[1], nullptr);
    EXPECT_EQ(p->strips[2], nullptr);
    EXPECT_EQ(p->strips_held(), 1);
    // Page 2: one strip too tall, as a valid PNG.
    write_storage(simulators::strip_name(4, 7), grey_png(720, 4000, 90));
    p->turn(1);
    ASSERT_TRUE(run_until([&] { return p->loaded && p->page == 1; }, 10));
    h.frames(2);
    EXPECT_EQ(p->strips_held(), 0);
}

// A scorecard of hundreds of megabytes is read only as far as its first line: the mark is shown and
// the page does not take the file into memory.
TEST_F(FileSafety, HugeScorecardIsReadOnlyToItsFirstLine) {
    boot_to_start_menu();
    store_run(9, 1, 1, 1, {1});
    write_storage(simulators::strip_name(1, 9), grey_png(720, 210, 30));
    fs::resize_file(fs::path(storage) / simulators::scorecard_name(1, 9), 300u << 20);  // sparse
    write_storage("9_Report.txt", "[ADVERTISEMENT]\n\nJan 1, 2024 - 00:00\n");
    fs::resize_file(fs::path(storage) / "9_Report.txt", 300u << 20);
    const long before = peak_rss_kb();
    auto* p = open_page(9, "1");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->marks[0], "- Shoe Rejected");
    EXPECT_EQ(p->report[1], "Jan 1, 2024 - 00:00");
    EXPECT_LT(peak_rss_kb() - before, 64 * 1024) << "the page read the files whole";
}

// The strip is stored by the atomic replace: a link planted at its name is replaced, not written
// through, and the file is a whole PNG of the strip.
TEST_F(FileSafety, StripReplacesALinkAtItsNameAndIsWhole) {
    Start s;
    s.raster = true;
    open_ultra(s);
    g::viewernumber = 0;
    { std::ofstream(outside()) << "outside"; }
    fs::create_symlink(outside(), fs::path(storage) / simulators::strip_name(1, 1));
    pick_at(80);
    run_out(4000);
    plat::drain_writes();
    std::ifstream in(outside());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "outside");
    const fs::path strip = fs::path(storage) / simulators::strip_name(1, 1);
    EXPECT_FALSE(fs::is_symlink(strip));
    long w = 0, hh = 0;
    ASSERT_TRUE(plat::png_header_size(read_storage(simulators::strip_name(1, 1)), w, hh));
    EXPECT_EQ(w, std::lround(720 * plat::gfx().raster_scale()));
    EXPECT_EQ(hh, std::lround(210 * plat::gfx().raster_scale()));
    EXPECT_NE(plat::sprite_from_png_data(read_storage(simulators::strip_name(1, 1)), 4000, 4000), nullptr);
}

// A shoe dump is replaced whole: a write that dies before its rename leaves the previous dump as it
// was, never a deleted or half-written one.
TEST_F(FileSafety, ShoeDumpsAreReplacedWholeOrNotAtAll) {
    boot_to_start_menu();
    core::script_generate_deck();
    core::script_generate_shoe_list();
    core::script_save_shoe_to_file();
    const char* dumps[] = {"A_standard_deck.txt",   "0 - eight decks.txt",         "1 - eight shuffled decks.txt",
                           "2 - Shoe list.txt",     "3 - Shoe list shufled x14.txt", "4 - Shoe list random cut.txt",
                           "Shoe_list.txt"};
    std::vector<std::string> before;
    for (const char* d : dumps) {
        before.push_back(read_storage(d));
        EXPECT_FALSE(before.back().empty()) << d;
    }
    plat::set_fail_before_rename_for_tests(true);
    core::script_generate_deck();
    core::script_generate_shoe_list();
    core::script_save_shoe_to_file();
    plat::drain_writes();
    plat::set_fail_before_rename_for_tests(false);
    for (size_t i = 0; i < std::size(dumps); ++i) EXPECT_EQ(read_storage(dumps[i]), before[i]) << dumps[i];
    // And the next good shoe replaces them all.
    core::script_generate_shoe_list();
    core::script_save_shoe_to_file();
    EXPECT_NE(read_storage("Shoe_list.txt"), before[6]);
}

// A dump of eight decks is one file written once: a kill between the decks cannot leave a dump that
// holds only some of them.
TEST_F(FileSafety, EachShoeDumpIsWrittenInOneReplace) {
    boot_to_start_menu();
    core::script_generate_deck();
    plat::drain_writes();
    const long before = plat::replace_count_for_tests();
    core::script_generate_shoe_list();
    plat::drain_writes();
    // Eight decks, eight shuffled decks, the joined shoe, the shuffled shoe, the random cut.
    EXPECT_EQ(plat::replace_count_for_tests() - before, 5);
    for (const char* d : {"0 - eight decks.txt", "1 - eight shuffled decks.txt"}) {
        const std::string text = read_storage(d);
        int cards = 0;
        for (size_t i = 0; i < text.size(); ++i)
            if (text[i] != ',' && text[i] != '\n' && (i == 0 || text[i - 1] == ',' || text[i - 1] == '\n')) ++cards;
        EXPECT_EQ(cards, 416) << d;
    }
}

// Temporaries of writes cut short by a kill are gone after a restart; other files stay.
TEST_F(FileSafety, StaleTemporariesAreRemovedAtStartUp) {
    write_storage(".Bug.ini.a1B2c3", "[Settings]\nAgr");
    write_storage(".Scorecard_1_4.PNG.Zz9Yy8", "\x89PNG");
    write_storage(".hidden_note", "keep");
    boot_to_start_menu();
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(storage)) names.push_back(e.path().filename().string());
    EXPECT_EQ(std::count(names.begin(), names.end(), ".Bug.ini.a1B2c3"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), ".Scorecard_1_4.PNG.Zz9Yy8"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), ".hidden_note"), 1);
}

// A folder the app cannot write is told on the first screen after start-up, and told again (not more
// than once in ten seconds) when later saves fail.
TEST_F(FileSafety, UnwritableFolderIsToldInTheApp) {
    // A folder no one, not even root, can create files in.
    const std::string ro = geteuid() == 0 ? "/proc" : storage + "/ro";
    if (ro != "/proc") {
        fs::create_directories(ro);
        fs::permissions(ro, fs::perms::owner_read | fs::perms::owner_exec);
    }
    boot_to_start_menu();
    auto notice_shown = [] {
        auto* t = plat::instance_first<shell::ob_toast>();
        return t != nullptr && t->text == shell::kStorageNotice;
    };
    EXPECT_FALSE(notice_shown());
    ASSERT_TRUE(plat::set_storage_dir(ro));
    EXPECT_FALSE(plat::storage_writable());
    h.frames(2);
    EXPECT_TRUE(notice_shown());
    // A save that fails later is told again once the first notice is ten seconds old.
    h.frames(600);
    EXPECT_FALSE(notice_shown());
    // Queued, as the app writes: the failure is counted when the writer meets it.
    EXPECT_TRUE(shell::save_setting(shell::key::Speed, 3));
    plat::drain_writes();
    h.frames(2);
    EXPECT_TRUE(notice_shown());
    if (ro != "/proc") fs::permissions(ro, fs::perms::owner_all);
}

// The notice names the cause from the write's error, and fits on every display: wrapped onto more
// lines where one is too wide, never running past the display's (or the port's) edges.
TEST_F(FileSafety, TheStorageNoticeNamesItsCauseAndFitsEveryDisplay) {
    // The folder removed under the app: the next save fails and the notice says it is gone.
    boot_to_start_menu();
    h.frames(700);  // past any notice of an earlier test's failures (told at most once in 10 s)
    shell::instance_destroy_object<shell::ob_toast>();
    fs::remove_all(storage);
    // Queued, as the app writes: the cause is known once the writer meets the failure.
    shell::save_setting(shell::key::Speed, 3);
    plat::drain_writes();
    EXPECT_EQ(plat::last_write_trouble(), plat::WriteTrouble::gone);
    h.frames(2);
    auto* t = plat::instance_first<shell::ob_toast>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->text, shell::storage_notice(plat::WriteTrouble::gone));
    fs::create_directories(storage);
    // One text for each cause, all different.
    const std::string texts[] = {shell::storage_notice(plat::WriteTrouble::not_writable),
                                 shell::storage_notice(plat::WriteTrouble::full),
                                 shell::storage_notice(plat::WriteTrouble::gone)};
    EXPECT_EQ(texts[0], shell::kStorageNotice);
    EXPECT_NE(texts[0], texts[1]);
    EXPECT_NE(texts[1], texts[2]);
    EXPECT_NE(texts[0], texts[2]);

    struct Display {
        plat::SystemType system;
        int w, h;
    };
    for (const Display d : {Display{plat::SystemType::Desktop, 480, 854}, Display{plat::SystemType::Android, 480, 854},
                            Display{plat::SystemType::Android, 720, 1280}, Display{plat::SystemType::Android, 1080, 2400},
                            Display{plat::SystemType::Android, 1440, 3200}, Display{plat::SystemType::Android, 1200, 1600},
                            Display{plat::SystemType::Ios, 1536, 2048}}) {
        Start s;
        s.system = d.system;
        s.display_w = d.w;
        s.display_h = d.h;
        s.raster = true;
        boot_to_start_menu(s);
        h.frames(2);
        const plat::Engine& e = plat::engine();
        const double left = 0, right = e.gui_w();  // the records are the port's
        for (const std::string& text : texts) {
            char where[200];
            std::snprintf(where, sizeof where, "%s at %dx%d", text.c_str(), d.w, d.h);
            shell::instance_destroy_object<shell::ob_toast>();
            shell::toast(text, 3);
            h.frames(30);  // fully shown
            plat::gfx().record_draws(true);
            h.frame();
            std::string shown;
            int lines = 0;
            for (const plat::DrawRecord& r : plat::gfx().draw_records()) {
                if (r.by != "ob_toast" || r.kind != plat::DrawRecord::Text) continue;
                ++lines;
                shown += (shown.empty() ? "" : " ") + r.what;
                EXPECT_GE(r.x1, left + 1) << where;
                EXPECT_LE(r.x2, right - 1) << where;
                EXPECT_GE(r.y1, 0) << where;
                EXPECT_LE(r.y2, e.gui_h()) << where;
            }
            plat::gfx().record_draws(false);
            EXPECT_EQ(shown, text) << where << ": every word is shown, in order";
            EXPECT_GE(lines, 1) << where;
        }
    }
}

// Chip counts beyond what a count can hold read as the largest count: staking still works and the
// wallet they make stays a whole real.
TEST_F(EightsTable, HugeStoredChipCountsStillStake) {
    open_table({3e9, 9, 6, 1e20});
    EXPECT_EQ(eights::holding(0), shell::limits::kMaxChips);
    EXPECT_EQ(eights::holding(3), shell::limits::kMaxChips);
    EXPECT_LE(g::balance, 9007199254740992.0);
    EXPECT_EQ(g::balance, 888 * shell::limits::kMaxChips + 9 * 8888 + 6 * 88888 + 888888 * shell::limits::kMaxChips);
    const double before = g::balance;
    select(0);
    tap_spot(core::bet_spot::banker);
    if (eights::prompt_open()) answer("obj_1unit");
    EXPECT_EQ(eights::stake(core::bet_spot::banker), 888);
    EXPECT_EQ(g::balance, before - 888);
}

// The balance files read as numbers with their fraction and exponent: the wallet is rounded to a whole
// number, the fund keeps its fraction, and an amount no wallet can show reads as the largest one.
TEST_F(JunketGame, BalanceFilesKeepTheWalletsRoundingAndReadExponents) {
    struct Case {
        const char* wallet;
        const char* fund;
        double balance, junket;
    } cases[] = {
        {"1234.7", "1234.7", 1235, 1234.7},
        {"1e9", "1e9", 1e9, 1e9},
        {"2.6E6", "98800000.25", 2600000, 98800000.25},
        {"1e20", "1e400", core::kJunketMaxAmount, core::kJunketMaxAmount},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.wallet);
        boot_to_start_menu();
        store_refresh(177, now() + 2);  // not due
        store_balances(k.wallet, k.fund);
        enter_junket();
        EXPECT_EQ(g::balance, k.balance);
        EXPECT_EQ(g::junket_balance, k.junket);
    }
}

// The fixture removes the test's folder and the process's folder above it, for a plain test and for
// one of a parameterised suite (whose names hold a '/': "Phones/FirstFrames.Case/0").
void expect_no_folder_left() {
    struct Probe : GameTest {
        void TestBody() override {}
        void set_up() { SetUp(); }
        void tear_down() { TearDown(); }
        std::string folder() const { return storage; }
    } p;
    // A folder of this process's id left by an older run (before folders were removed) is no part of
    // the test.
    const fs::path process = fs::temp_directory_path() / ("baccarat-test-" + std::to_string(::getpid()));
    fs::remove_all(process);
    p.set_up();
    const fs::path dir = p.folder();
    ASSERT_TRUE(fs::is_directory(dir));
    { std::ofstream(dir / "Bug.ini") << "[Settings]\n"; }
    p.tear_down();
    EXPECT_FALSE(fs::exists(dir));
    EXPECT_FALSE(fs::exists(process));
}

TEST(GameFixture, LeavesNoFolderBehind) { expect_no_folder_left(); }

class GameFixtureOfASuite : public ::testing::TestWithParam<int> {};
TEST_P(GameFixtureOfASuite, LeavesNoFolderBehind) { expect_no_folder_left(); }
INSTANTIATE_TEST_SUITE_P(Probe, GameFixtureOfASuite, ::testing::Values(0));

}  // namespace
