// A busy screen at rest, its hand on the table, allocates nothing in a frame: every operator new of
// this binary is counted, and frames of each screen (reached by taps on its real buttons) are run
// between two readings of the count. Money texts, title texts, walks over instances and lookups
// that made a new string or list every frame show up here as a count above zero.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>

#include "platform/engine/engine.h"
#include "platform/storage.h"
#include "shell/globals.h"
#include "tables/mats.h"
#include "core/rules/settlement.h"
#include "eights/eights.h"
#include "tables/junket.h"
#include "tables/table_buttons.h"
#include "tests/e2e/game_fixture.h"
#include "tests/e2e/test_eights_fixture.h"
#include "tests/e2e/test_junket_fixture.h"

namespace {
std::atomic<long long> g_news{0};
}  // namespace

void* operator new(std::size_t n) {
    ++g_news;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return ::operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    ++g_news;
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return ::operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

// Frames run at rest after the screen has settled, and the allocations they made.
long long news_in_frames(plat::Harness& h, int frames) {
    h.frames(120);
    // The writer thread's work on writes asked for before is not the frames'.
    plat::drain_writes();
    const long long before = g_news.load();
    h.frames(frames);
    return g_news.load() - before;
}

bool exists(const char* kind) {
    const plat::Kind* k = plat::engine().kind_by_name(kind);
    return k && plat::engine().first_of(k);
}

class FrameAllocations : public GameTest {
protected:
    bool until(const std::function<bool()>& done, int max_frames) {
        for (int i = 0; i < max_frames && !done(); ++i) h.frame();
        return done();
    }
    void open(const char* mode, const char* screen) {
        g::can_shuffle = 0;
        g::can_cutcards = 0;
        g::mode = mode;
        plat::engine().goto_screen(screen);
        h.frame();
        ASSERT_EQ(plat::engine().screen_name(), screen);
    }
    // One chip on the player spot, dealt, and the hand left on the table.
    void stake_and_deal(const char* chip, const char* deal, const char* clear) {
        ASSERT_TRUE(h.tap_on(chip));
        h.frame();
        h.tap(330, g::y0 + tables::kStackAnchors[0].y_rel - 5);
        h.frames(2);
        ASSERT_GT(g::bet_total, 0) << "the stake was laid";
        ASSERT_TRUE(h.tap_on(deal));
        ASSERT_TRUE(until([clear] { return exists(clear); }, 900)) << "the hand was dealt";
    }
    long long news_in_frames(int frames) { return ::news_in_frames(h, frames); }
};

struct Scene {
    const char* name;
    void (*reach)(FrameAllocations&);
};

}  // namespace

// Reached from the fixture (its members are protected); each scene leaves its screen at rest.
class FrameAllocationsScenes : public FrameAllocations, public ::testing::WithParamInterface<int> {
public:
    void start_menu() {}
    void tracker() {
        open("Tracker", "Tracker");
        const char* taps[] = {"obj_player_button", "obj_banker_button", "obj_banker_button", "obj_tie_button",
                              "obj_player_button", "obj_player_button", "obj_banker_button", "obj_player_button"};
        for (const char* t : taps) {
            ASSERT_TRUE(h.tap_on(t)) << t;
            h.frames(2);
        }
    }
    void practice() {
        open("Advisory_Play", "AdvisoryPlay");
        ASSERT_TRUE(until([] { return exists("obj_deal_button") && exists("obj_1K"); }, 900));
        stake_and_deal("obj_1K", "obj_deal_button", "obj_clear_button");
    }
    void casino() {
        open("Normal_Play", "NormalPlay");
        ASSERT_TRUE(until([] { return exists("ob_level_normal") && exists("obj_deal_button"); }, 900));
        stake_and_deal("obj_1K", "obj_deal_button", "obj_clear_button");
    }
};

namespace {
const Scene kScenes[] = {
    {"start_menu", [](FrameAllocations& t) { static_cast<FrameAllocationsScenes&>(t).start_menu(); }},
    {"tracker", [](FrameAllocations& t) { static_cast<FrameAllocationsScenes&>(t).tracker(); }},
    {"practice", [](FrameAllocations& t) { static_cast<FrameAllocationsScenes&>(t).practice(); }},
    {"casino", [](FrameAllocations& t) { static_cast<FrameAllocationsScenes&>(t).casino(); }},
};
}  // namespace

TEST_P(FrameAllocationsScenes, AFrameAtRestAllocatesNothing) {
    const Scene& s = kScenes[GetParam()];
    SCOPED_TRACE(s.name);
    boot_to_start_menu();
    write_storage("Bug.ini", "[Settings]\nAgreement = 1\nCutcards = 0\nShuffle = 0\n");
    s.reach(*this);
    if (HasFatalFailure()) return;
    const std::string screen = plat::engine().screen_name();
    EXPECT_EQ(news_in_frames(300), 0) << "allocations in 300 frames of " << screen;
    EXPECT_EQ(plat::engine().screen_name(), screen);
}

INSTANTIATE_TEST_SUITE_P(Screens, FrameAllocationsScenes, ::testing::Range(0, 4),
                         [](const ::testing::TestParamInfo<int>& i) { return std::string(kScenes[i.param].name); });

// The junket table of a later visit, a 1,000 stake on Player dealt.
class JunketAtRest : public JunketGame {};

TEST_F(JunketAtRest, AFrameAtRestAllocatesNothing) {
    boot_to_start_menu();
    store_refresh(177, now() + 2);
    store_balances("2600000", "1000000000");
    enter_junket();
    ASSERT_TRUE(plat::instance_exists<tables::obj_deal_button>());
    stake_player("obj_J_disp_1K");
    ASSERT_EQ(g::bet_player, 1000);
    ASSERT_TRUE(h.tap_on("obj_deal_button"));
    ASSERT_TRUE(run_until([] { return plat::instance_exists<tables::obj_clear_button_J>(); }, 1500));
    EXPECT_EQ(news_in_frames(h, 300), 0);
    EXPECT_TRUE(plat::instance_exists<tables::obj_clear_button_J>()) << "still at rest";
}

// The eights table, an 888 marker on a spot dealt.
class EightsAtRest : public EightsTable {};

TEST_F(EightsAtRest, AFrameAtRestAllocatesNothing) {
    open_table();
    select(0);
    tap_spot(core::bet_spot::p9);
    if (eights::prompt_open()) answer("obj_1unit");
    deal_hand();
    if (HasFatalFailure()) return;
    ASSERT_GT(markers(), 0) << "the marker was laid";
    EXPECT_EQ(news_in_frames(h, 300), 0);
    EXPECT_TRUE(plat::instance_exists<eights::obj_clear_button_L>()) << "still at rest";
}
