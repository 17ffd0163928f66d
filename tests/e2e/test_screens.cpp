// Every screen after the logo carries the app bar, and the Back key leaves each for its target.
#include "game_fixture.h"
#include "platform/engine/system.h"
#include "shell/app_wide.h"
#include "shell/links.h"
#include "shell/app_bar.h"
#include "shell/globals.h"

using plat::engine;

namespace {

class Screens : public GameTest {};

// All rows run in one boot, so each starts on whatever screen the row before left. A screen that
// fails to open ends the whole test, and the later rows are not tried.
TEST_F(Screens, EveryScreenAfterTheLogoHasTheBarAndBackLeavesIt) {
    struct Case {
        const char* screen;
        const char* mode;
        // Set before the screen is entered. The two viewer rows keep the mode of the simulator
        // that Back leads towards.
        const char* back_to;  // "" stays
    };
    const Case cases[] = {
        {"StartMenu", "", ""},
        {"Tracker", "Tracker", "StartMenu"},
        {"AdvisoryPlay", "Advisory_Play", "StartMenu"},
        {"NormalPlay", "Normal_Play", "StartMenu"},
        {"Simulator_new", "Simulator", "StartMenu"},
        {"TambelGame", "Tambel", "StartMenu"},
        {"JunketPlay", "Junket", "StartMenu"},
        {"BrixelUltraSIM", "Brixel", "StartMenu"},
        {"ViewerMenu", "Brixel", "BrixelUltraSIM"},
        {"BrixelViewer", "Brixel", "ViewerMenu"},
    };
    boot_to_start_menu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        g::mode = c.mode;
        engine().goto_screen(c.screen);
        h.frames(30);
        ASSERT_EQ(engine().screen_name(), c.screen);
        EXPECT_EQ(plat::instance_number<shell::ob_bar>(), 1);
        h.back();
        h.frames(10);
        // An empty back_to starts with the terminating zero, so the row's own screen is expected:
        // StartMenu stays StartMenu, while ViewerMenu must give BrixelUltraSIM.
        EXPECT_EQ(engine().screen_name(), *c.back_to ? c.back_to : c.screen);
    }
    // The logo screen has no bar; the splash screen has one.
    engine().goto_screen("FirstScreen");
    // A single frame, so the bar is counted before the logo gives way to the splash screen, which
    // follows with no key or tap sent.
    h.frame();
    EXPECT_EQ(plat::instance_number<shell::ob_bar>(), 0);
    ASSERT_TRUE(run_until_screen("SplashScreen", 100));
    h.frame();
    EXPECT_EQ(plat::instance_number<shell::ob_bar>(), 1);
}

}  // namespace

namespace {

class Links : public GameTest {};

TEST_F(Links, AddressesAreSettingsAndTheRatingPromptAsksOnlyOnPhones) {
    EXPECT_EQ(shell::maker_site(), "https://morvane-games.example/apps");
    // Written after the first read, so the next call must pick up the file without a restart. The
    // refused ios_store entry does not stop maker_site beside it from being used.
    write_storage("links.ini", "[Links]\nmaker_site = https://example.org/maker\nios_store = javascript:alert(1)\n");
    EXPECT_EQ(shell::maker_site(), "https://example.org/maker");
    EXPECT_EQ(shell::ios_store_page(), "https://apps.example/app/morvane-baccarat") << "not a web page: the default";

    for (const plat::SystemType s : {plat::SystemType::Desktop, plat::SystemType::Android}) {
        Start st;
        st.system = s;
        boot_to_start_menu(st);
        // Emptied after the boot, so what is counted below comes from the press alone.
        plat::system_requests_clear();
        auto* b = plat::instance_create<shell::objRateButton>(0, 0);
        b->tap_press();
        if (s == plat::SystemType::Desktop) {
            EXPECT_TRUE(plat::system_requests().empty());
        } else {
            // Must stop here when the list is empty, since the next lines index its first entry.
            ASSERT_EQ(plat::system_requests().size(), 1u);
            EXPECT_EQ(plat::system_requests()[0].what, "rating");
            EXPECT_NE(plat::system_requests()[0].detail.find(shell::android_store_page()), std::string::npos);
        }
    }
}

}  // namespace
