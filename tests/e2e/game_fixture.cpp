#include "game_fixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "app/screens.h"
#include "platform/datetime.h"
#include "platform/engine/gfx.h"
#include "platform/engine/sound.h"
#include "platform/random.h"
#include "shell/app_bar.h"
#include "platform/storage.h"
#include "tables/visit_ledger.h"

namespace fs = std::filesystem;

void GameTest::SetUp() {
    static bool sdl = plat::init_platform_headless();
    ASSERT_TRUE(sdl);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // One folder a test, right under the process's: a parameterised suite's names hold '/'
    // ("Phones/FirstFrames", "Case/0"), which would nest folders the tear-down does not remove.
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    std::replace(name.begin(), name.end(), '/', '_');
    storage = (fs::temp_directory_path() / ("baccarat-test-" + std::to_string(::getpid())) / name).string();
    fs::remove_all(storage);
    fs::create_directories(storage);
    ASSERT_TRUE(plat::set_storage_dir(storage));
}

void GameTest::TearDown() {
    // A test that sent the app to the background leaves it in the foreground for the next.
    plat::push_app_event(plat::AppEvent::DidEnterForeground);
    plat::handle_app_events();
    plat::engine().reset();
    // A test that turned background writing on leaves no queue behind for the next.
    plat::hold_background_writer_for_tests(false);
    plat::set_background_writes(false);
    plat::gfx().shutdown();
    plat::gfx().banner_shown = false;
    plat::sound_log_clear();
    plat::set_clock_override(false);
    // The test's folder and the process's folder above it, once no other test of the process uses
    // it, so that no run leaves folders behind in the temporary directory.
    std::error_code ec;
    fs::remove_all(storage, ec);
    const fs::path parent = fs::path(storage).parent_path();
    if (fs::is_empty(parent, ec)) fs::remove(parent, ec);
}

void GameTest::boot(const Start& s) {
    plat::Engine& e = plat::engine();
    e.reset();
    e.raster = s.raster;
    e.system = s.system;
    e.device_w = s.display_w;
    e.device_h = s.display_h;
    const bool phone = s.system != plat::SystemType::Desktop;
    e.window_w = phone ? (s.display_w > 0 ? s.display_w : 720) : 480;
    e.window_h = phone ? (s.display_h > 0 ? s.display_h : 1280) : 854;
    std::string err;
    plat::gfx().shutdown();
    ASSERT_TRUE(plat::gfx().init_headless(e.window_w, e.window_h, err)) << err;
    plat::audio_init(false);
    plat::sound_log_clear();
    plat::rng().seed_with(s.seed);
    plat::rng_seed_fixed() = true;
    plat::set_clock_override(true, plat::date_create(2026, 12, 27, 12, 0, 0));
    if (s.agreed) write_storage("Bug.ini", "[Settings]\nAgreement = 1\n");
    // Files are written by the storage's writer thread, as the app ships.
    plat::set_background_writes(true);
    screens.clear();
    e.set_screen_change_hook([this](const std::string& n, uint64_t f) { screens.emplace_back(n, f); });
    app::game_init();
    // After every frame each money global of the table on screen equals its ledger's value.
    tables::set_money_check([](const std::string& m) { ADD_FAILURE() << "money global apart from the ledger at " << m; });
    e.start("FirstScreen");
}

void GameTest::money_set_by_hand() { tables::set_money_check({}); }

void GameTest::set_wallet(double v) {
    tables::ledger().wallet = v;
    tables::mirror_money();
}

bool GameTest::run_until_screen(const std::string& name, int max_frames) {
    for (int i = 0; i < max_frames; ++i) {
        if (plat::engine().screen_name() == name) return true;
        h.frame();
    }
    return plat::engine().screen_name() == name;
}

void GameTest::boot_to_start_menu(Start s) {
    s.agreed = true;
    boot(s);
    ASSERT_TRUE(run_until_screen("StartMenu", 200));
}

void GameTest::drag(double x1, double y1, double x2, double y2, int steps) {
    h.press(x1, y1);
    for (int k = 1; k <= steps; ++k) h.move(x1 + (x2 - x1) * k / steps, y1 + (y2 - y1) * k / steps);
    h.release(x2, y2);
}

void GameTest::tap_gui(double gx, double gy) {
    double rx, ry;
    plat::engine().gui_to_room(gx, gy, rx, ry);
    h.tap(rx, ry);
}

void GameTest::tap_menu_button() {
    double zx, zy, zw, zh;
    shell::ob_bar::menu_zone(zx, zy, zw, zh);
    tap_gui(zx + zw / 2, zy + zh / 2);
}

std::string GameTest::read_storage(const std::string& name) const {
    // What the disk holds once the writes asked for so far are done (a test that holds the writer
    // looks at the disk as it stands).
    if (!plat::background_writer_held_for_tests()) plat::drain_writes();
    std::ifstream f(fs::path(storage) / name, std::ios::binary);
    if (!f) return "";
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

void GameTest::write_storage(const std::string& name, const std::string& text) const {
    // A queued write of the name would land over the planted text.
    if (!plat::background_writer_held_for_tests()) plat::drain_writes();
    std::ofstream f(fs::path(storage) / name, std::ios::binary);
    f << text;
}

std::string GameTest::out_path(const std::string& name) const {
    const fs::path dir = fs::current_path() / "pictures";
    fs::create_directories(dir);
    return (dir / name).string();
}
