/*
 * Drives the app frame by frame to a named stop and leaves it there with pixels drawn and the draw
 * calls recorded. reach() picks a branch by the stop's name, boots at the given size, and gets
 * there by taps, screen jumps and direct writes to globals and storage. The table helpers depend
 * on g::mode, which has to be set before a hand is dealt or cleared. Waits go through until(),
 * which has a frame budget, and a step that fails returns false with its reason in `why`. Long
 * waits run with engine().raster off, and branches turn it on where a picture is taken.
 */
#include "screen_tour.h"

#include <functional>

#include "core/dealing.h"
#include "core/tracking.h"
#include "platform/datetime.h"
#include "platform/engine/gfx.h"
#include "platform/ini.h"
#include "platform/storage.h"
#include "shell/app_bar.h"
#include "shell/dialogs.h"
#include "shell/globals.h"
#include "shell/options.h"
#include "shell/rules/settings.h"
#include "simulators/record.h"
#include "simulators/viewer.h"
#include "tables/junket.h"
#include "tables/mats.h"
#include "tables/practice.h"
#include "tables/table_buttons.h"
#include "tables/tables_globals.h"

using plat::engine;

namespace {

// What a dialog of the tour answers to.
class tour_asker : public plat::Instance {
    BACCARAT_KIND(tour_asker, plat::Instance)
public:
    // Draws nothing, so the asker itself leaves no mark on the picture behind the dialog it
    // serves.
    void draw() override {}
    std::string input_str;
};

// Looks the kind up by name at run time. A name the engine does not know gives the same false as a
// kind with no instance, so a misspelt name shows up as a wait that runs out and not as an error.
bool exists(const char* kind) {
    const plat::Kind* k = engine().kind_by_name(kind);
    return k && engine().first_of(k) != nullptr;
}

// The tables' kinds of buttons, by mode.
struct TableKinds {
    const char* deal;
    const char* clear;
};
// The junket shares its deal button with the practice and casino tables but has a clear button of
// its own. A mode other than the two named here, such as Advisory_Play or Normal_Play, gets the
// last pair.
TableKinds kinds_of(const std::string& mode) {
    if (mode == "Junket") return {"obj_deal_button", "obj_clear_button_J"};
    if (mode == "Tambel") return {"obj_deal_button_L", "obj_clear_button_L"};
    return {"obj_deal_button", "obj_clear_button"};
}

// A shoe under way with every kind of marker: a long first run, tails, ties, a bonfire called.
const char* const kFullBoard = "BPPBBPBBPB" "TTBTPPPPPPPPPBBBBBBTPTTBPBPPBBBPBBPTTTT" "BTBBPPTBBBBBBBPPBPTPB";

}  // namespace

// pixels_on() leaves recording on for the rest of a test, so it is ended here, before the fixture
// beneath is torn down.
void ScreenTour::TearDown() {
    plat::gfx().record_draws(false);
    TrackerTest::TearDown();
}

// Carries over the system and the display size and leaves every other field at its default. A
// branch that needs more, as the disclaimer does with `agreed`, changes the result before booting.
GameStart ScreenTour::start_for(const TourSize& size) const {
    Start s;
    s.system = size.system;
    s.display_w = size.w;
    s.display_h = size.h;
    return s;
}

// Leaves raster on when it returns. A caller with a long wait ahead turns it off again itself, and
// the end of reach() turns it back on.
void ScreenTour::pixels_on(int frames) {
    engine().raster = true;
    // Once on, recording stays on: the pictures painted in code so far keep their texts.
    if (!plat::gfx().recording_draws()) plat::gfx().record_draws(true);
    h.frames(frames);
}

// The condition is tested before each frame and once more after the last, so a state that already
// holds costs no frame, and a budget of 3 gives up to four tests around three frames. Frames that
// the condition runs itself do not count against the budget.
bool ScreenTour::until(const std::function<bool()>& done, int max_frames) {
    for (int i = 0; i < max_frames; ++i) {
        if (done()) return true;
        h.frame();
    }
    return done();
}

const std::vector<std::string>& ScreenTour::stops() {
    // Built on the first call and kept, so the returned reference stays valid. The start of a name
    // matters: reach() and buttons() both choose by prefix as well as by whole name.
    static const std::vector<std::string> all = {
        "disclaimer", "start_menu", "app_menu",
        "options", "options_scrolled", "legal", "about", "plaques", "paused",
        "question", "message", "keypad", "toast",
        "tracker", "tracker_mid_shoe", "tracker_full_board", "tracker_eos_advice", "tracker_end_of_shoe",
        "shoe_preparation", "shoe_preparation_cut", "app_menu_over_table",
        "practice", "practice_staked", "practice_mid_hand", "practice_settled", "practice_advice_panel",
        "practice_out_of_funds", "practice_end_of_shoe",
        "casino", "casino_staked", "casino_mid_hand", "casino_settled", "casino_end_of_shoe", "casino_at_zero",
        "junket_explainer", "junket", "junket_panel", "junket_keypad", "junket_settled", "junket_end_of_shoe",
        "eights", "eights_staked", "eights_mid_hand", "eights_settled", "eights_units_prompt", "eights_exchange_traded", "eights_exchange", "eights_end_of_shoe", "eights_big_numbers",
        "shoe_sim_running", "shoe_sim_paused", "shoe_sim_end_of_shoe", "shoe_sim_won",
        "ultra_picker", "ultra_preparing", "ultra_running",
        "history_empty", "history_list", "history_delete_question", "history_run_page", "history_run_page_2",
    };
    return all;
}

std::vector<std::string> ScreenTour::buttons(const std::string& stop) {
    // rfind with position 0 can match just at the start of the string, which makes it a prefix
    // test.
    auto starts = [&](const char* s) { return stop.rfind(s, 0) == 0; };
    auto is = [&](std::initializer_list<const char*> names) {
        for (const char* n : names)
            if (stop == n) return true;
        return false;
    };
    // The app bar's menu button stands on every screen.
    std::vector<std::string> b = {"spr_bar_menu"};
    auto add = [&](std::initializer_list<const char*> names) { b.insert(b.end(), names.begin(), names.end()); };
    if (starts("tracker")) add({"spr_tracker_undo", "spr_newshoe"});
    // Says whether the table's back button must show. The stops in the list have a table's prefix
    // but are left out of this rule. For example, "practice_settled" ends with the menu, back and
    // clear buttons, while "practice_mid_hand" has just menu and back, as neither deal nor clear
    // is expected during a hand.
    const bool table = (starts("practice") || starts("casino") || starts("junket") || starts("eights")) &&
                       !is({"practice_out_of_funds", "junket_explainer", "junket_keypad", "eights_exchange",
                            "eights_exchange_traded"});
    if (table) add({"spr_button_back"});
    if (is({"practice", "practice_staked", "casino", "casino_staked", "junket", "junket_panel"})) add({"spr_table_deal"});
    if (is({"eights", "eights_staked", "eights_big_numbers"})) add({"spr_eights_deal", "spr_eights_exchange"});
    if (is({"practice_settled", "casino_settled"})) add({"spr_table_clear"});
    if (is({"junket_settled"})) add({"spr_junket_clear"});
    if (is({"eights_settled"})) add({"spr_eights_clear"});
    if (is({"practice_out_of_funds"})) add({"spr_table_btn_refill", "spr_table_btn_menu", "spr_table_btn_newshoe"});
    if (is({"junket_explainer"})) add({"spr_junket_proceed", "spr_junket_return"});
    if (is({"eights_exchange", "eights_exchange_traded", "plaques"})) add({"spr_eights_change_now", "spr_eights_cancel"});
    if (is({"eights_units_prompt"})) add({"spr_eights_1unit", "spr_eights_8units"});
    if (is({"shoe_sim_running", "ultra_running"})) add({"spr_sim_pause"});
    if (is({"shoe_sim_paused"})) add({"spr_sim_resume"});
    if (is({"shoe_sim_end_of_shoe", "shoe_sim_won"})) add({"spr_newshoe"});
    // The shoe won: the home button, the speed selector and the shoe's button stand beside the won
    // marker and its message.
    if (is({"shoe_sim_won"})) add({"spr_button_back", "spr_speed_button"});
    if (is({"ultra_picker"})) add({"spr_ultra_picker"});
    if (is({"history_empty", "history_list"})) add({"spr_viewer_close"});
    if (is({"history_run_page", "history_run_page_2"})) add({"spr_viewer_back", "spr_viewer_prev", "spr_viewer_next"});
    return b;
}

// ---------------- the tables ----------------

bool ScreenTour::table(const std::string& mode, const std::string& screen, const TourSize& sz, std::string& why) {
    // `st` is set anew here, so changes made to it before this call are lost. The globals and the
    // mode are written after the boot and before the jump, so they are in place when the table's
    // screen starts.
    boot_to_start_menu(st = start_for(sz));
    // With both flags at 0 the table comes without the shuffle and the cut. The shoe_preparation
    // stops set them to 1 instead, to show just that.
    g::can_shuffle = 0;
    g::can_cutcards = 0;
    g::mode = mode;
    engine().goto_screen(screen);
    h.frame();
    const TableKinds k = kinds_of(mode);
    // Messages met on the way (a top-up, say) are closed with Back.
    const bool stood = until([&] {
        if (plat::instance_exists<shell::ob_message>()) {
            h.back();
            h.frames(30);
        }
        // Both parts are needed: a deal button standing behind an open message does not count, and
        // the next round of the wait closes that message first.
        return exists(k.deal) && !plat::instance_exists<shell::ob_message>();
    }, 1500);
    if (!stood) why = "the " + mode + " table never stood";
    // The buttons that fade in (the practice table's advice button) stand at full strength.
    h.frames(30);
    return stood;
}

// False means that the chip selector was not found. The tap on the spot itself is not checked.
// `spot` indexes both the anchor table and the seven x values below, so it must lie between 0 and
// 6.
bool ScreenTour::stake_practice(const char* selector, int spot) {
    if (!h.tap_on(selector)) return false;
    const tables::anchor a = tables::kStackAnchors[static_cast<size_t>(spot)];
    // The x of each spot in room units, with the y taken from the anchor. Spot 1, for instance, is
    // tapped at x 540, 5 above its anchor's y.
    const double px[] = {330, 540, 330, 540, 600, 600, 600};
    h.tap(px[spot], g::y0 + a.y_rel - 5);
    return true;
}

// Plays one hand to its end. The clear button's arrival is the sign that the hand is settled, so a
// stop that wants the middle of a hand taps the deal button itself.
bool ScreenTour::deal(std::string& why) {
    const TableKinds k = kinds_of(g::mode);
    // The comma operator assigns `why` first and then yields false as the value returned. The same
    // form is used for failures all through these methods.
    if (!h.tap_on(k.deal)) return why = "no deal button", false;
    if (!until([&] { return exists(k.clear); }, 600)) return why = "the hand was not settled", false;
    return true;
}

bool ScreenTour::clear(std::string& why) {
    // The wait after the tap has two good ends. At the shoe's end no deal button comes, so
    // last_round is accepted, but together with a missing clear button: on its own it could end
    // the wait while the old hand's button still stands.
    const TableKinds k = kinds_of(g::mode);
    if (!h.tap_on(k.clear)) return why = "no clear button", false;
    // The next deal button, or none at the shoe's end.
    if (!until([&] { return exists(k.deal) || (g::last_round == 1 && !exists(k.clear)); }, 300))
        return why = "no next deal after the clear", false;
    return true;
}

bool ScreenTour::to_end_of_shoe(std::string& why) {
    const TableKinds k = kinds_of(g::mode);
    // Moves the shoe's card index ahead, so that a few hands bring the last round and a whole shoe
    // need not be played. The loop allows six hands and ends early once no deal button is left.
    g::curr_card_num = 400;
    for (int hand = 0; hand < 6 && exists(k.deal); ++hand) {
        if (!deal(why) || !clear(why)) return false;
        h.frames(20);
    }
    // Tells the two ways out of the loop apart. Six hands with a deal button still standing is a
    // failure, and so is a missing deal button without the last round.
    if (g::last_round != 1 || exists(k.deal)) return why = "the shoe did not end", false;
    return true;
}

// The ordinary wallet comes to 5 x 888 + 5 x 8,888 + 6 x 88,888 + 2 x 888,888 = 2,359,984, and the
// big one, with 1,000 of the largest chip, to 889,470,208. The file is written between the boot
// and the jump, so the table finds it when its screen starts.
bool ScreenTour::eights_table(const TourSize& sz, bool big, std::string& why) {
    boot_to_start_menu(st = start_for(sz));
    // Big numbers: a wallet of nine digits (1,000 chips of 888,888) and a house tally of seven.
    write_storage("Bug.ini", std::string("[Settings]\nAgreement = 1\nCutcards = 0\nShuffle = 0\n[Balance]\n") +
                                 (big ? "c_888 = 5\nc_8888 = 5\nc_88888 = 6\nc_888888 = 1000\nComission = 1234567\n"
                                      : "c_888 = 5\nc_8888 = 5\nc_88888 = 6\nc_888888 = 2\nComission = 0\n"));
    g::can_shuffle = 0;
    g::can_cutcards = 0;
    g::mode = "Tambel";
    engine().goto_screen("TambelGame");
    if (!until([] { return exists("obj_deal_button_L"); }, 400)) return why = "the eights table never stood", false;
    h.frames(2);
    return true;
}

bool ScreenTour::junket_table(const TourSize& sz, bool first_visit, std::string& why) {
    boot_to_start_menu(st = start_for(sz));
    // A first visit writes neither file, which is what brings the explainer. Other junket stops
    // get a wallet and a fund before the screen starts.
    if (!first_visit) {
        write_storage(tables::kWalletFile, "2600000");
        write_storage(tables::kFundFile, "1000000000");
    }
    g::can_shuffle = 0;
    g::can_cutcards = 0;
    g::mode = "Junket";
    engine().goto_screen("JunketPlay");
    h.frame();
    // Three states count as standing: an open message, the controller's start text, or a deal
    // button. The explainer has no deal button to wait for. Unlike table(), this wait does not
    // close a message it meets.
    const bool stood = until([] {
        if (plat::instance_exists<shell::ob_message>()) return true;
        auto* c = plat::instance_first<tables::obj_junket_ctrl>();
        return c && (c->start_text == 1 || plat::instance_exists<tables::obj_deal_button>());
    }, 2000);
    if (!stood) return why = "the junket table never stood", false;
    h.frames(3);
    return true;
}

// ---------------- the history ----------------

void ScreenTour::store_run(long run, int shoes, const std::vector<int>& rejected) {
    // Writes one scorecard for each shoe, numbered from 1, and marks those listed in `rejected`.
    // store_run(5, 7, {2}) writes seven cards, of which the second says Yes and the other six No.
    for (int c = 1; c <= shoes; ++c) {
        bool rej = false;
        for (int r : rejected) rej = rej || r == c;
        write_storage(simulators::scorecard_name(c, run), std::string(rej ? "SRA=Yes" : "SRA=No") + "\nCycles: 1\n");
    }
    plat::IniFile ini;
    ini.open(shell::kSettingsFile);
    shell::write_run_setting(ini, shell::key::Cycles, run, shoes);
    // Every stored run gets the same fixed date, so a picture of the list does not change with the
    // clock.
    shell::write_run_setting(ini, shell::key::Date, run, plat::date_create(2024, 3, 5, 9, 7, 0));
    ini.close();
}

// ---------------- the stops ----------------

bool ScreenTour::reach(const std::string& stop, const TourSize& sz, std::string& why) {
    using Page = shell::ob_draw_options::Page;
    st = start_for(sz);
    // A pause left by an earlier stop in this process would name the options pages after it.
    g::pause_sim = 0;
    // Captures by reference, so it boots with `st` as it stands at the call and not as it stood
    // here.
    auto tracker = [&] { open_tracker(0, st); };
    auto on_tracker_page = [&](Page p) {
        tracker();
        h.frames(3);
        shell::ob_draw_options::open_page(p);
        h.frames(15);
    };
    if (stop == "disclaimer") {
        st.agreed = false;
        boot(st);
        // The wait that follows counts the splash screen's own frames and not those since the
        // boot, so the picture falls at the same moment however long the boot took.
        if (!run_until_screen("SplashScreen")) return why = "no splash screen", false;
        while (engine().screen_frame() < 118) h.frame();
    } else if (stop == "start_menu") {
        boot_to_start_menu(st);
        h.frames(28);
    } else if (stop == "app_menu" || stop == "app_menu_over_table") {
        if (stop == "app_menu") tracker();
        else if (!table("Advisory_Play", "AdvisoryPlay", sz, why)) return false;
        pixels_on();
        double zx, zy, zw, zh, rx, ry;
        shell::ob_bar::menu_zone(zx, zy, zw, zh);
        // The zone is given in GUI coordinates while the harness taps in room coordinates, so its
        // centre has to be converted first. The two differ with the display size.
        engine().gui_to_room(zx + zw / 2, zy + zh / 2, rx, ry);
        h.tap(rx, ry);
        engine().raster = false;
        h.frames(10);
    } else if (stop == "options") {
        on_tracker_page(Page::options);
    } else if (stop == "options_scrolled") {
        on_tracker_page(Page::options);
        // Drags 700 units upwards, which brings the lower part of the page into view. The frames
        // after it let the scrolling come to rest before the picture.
        drag(360, g::y0 + 1000, 360, g::y0 + 300, 12);
        h.frames(30);
    } else if (stop == "legal") {
        on_tracker_page(Page::legal);
    } else if (stop == "about") {
        on_tracker_page(Page::about);
    } else if (stop == "plaques") {
        on_tracker_page(Page::plaques);
    } else if (stop == "paused") {
        tracker();
        pixels_on();  // the paused page shows the frozen picture of the screen
        shell::ob_draw_options::open_page(Page::paused);
        h.frames(2);
        engine().raster = false;
        // Together with the two frames above this makes 15, the same wait the other option pages
        // get.
        h.frames(13);
    } else if (stop == "question" || stop == "message" || stop == "keypad" || stop == "toast") {
        tracker();
        // Ten hands go in first, so the screen behind the dialog shows a board with something on
        // it.
        enter("BPPBBPBBPB");
        pixels_on();  // the dialogs draw the screen's picture behind them
        auto* asker = plat::instance_create<tour_asker>(0, 0);
        if (stop == "question") shell::show_question_async_new("Do you want to delete Simulation 3?", asker, 1, 2);
        if (stop == "message") shell::show_message_async_new("You have just reached the Yongshi honor level! ");
        if (stop == "keypad") shell::open_keyboard(0, asker, 1, "Please enter RATE (0 to 38)");
        if (stop == "toast") shell::toast("History Entry Deleted.", 1.2);
        h.frame();
        engine().raster = false;  // the dialog keeps the picture it took; its easing in needs no pixels
        h.frames(stop == "keypad" ? 40 : stop == "toast" ? 20 : 15);
    } else if (stop == "tracker") {
        tracker();
    } else if (stop == "tracker_mid_shoe") {
        tracker();
        enter("BPPBBPBBPBTPP");
    } else if (stop == "tracker_full_board") {
        tracker();
        enter(kFullBoard);
    } else if (stop == "tracker_eos_advice" || stop == "tracker_end_of_shoe") {
        tracker();
        // Both stops need a shoe that leaves advice for the last hand, and an empty string means
        // that none was found. They share the way up to the tap on the last-round button; the
        // end-of-shoe stop then enters one more hand, which closes the shoe.
        const std::string shoe = shoe_with_advice(3);
        if (shoe.empty()) return why = "no shoe with advice", false;
        enter(shoe);
        if (!h.tap_on("obj_last_round_button")) return why = "no last-round button", false;
        h.frames(2);
        if (stop == "tracker_end_of_shoe") {
            enter("B");
            h.frames(2);
        }
    } else if (stop == "shoe_preparation" || stop == "shoe_preparation_cut") {
        boot_to_start_menu(st);
        g::can_shuffle = 1;
        g::can_cutcards = 1;
        g::mode = "Advisory_Play";
        engine().goto_screen("AdvisoryPlay");
        // Few enough frames to stop while the preparation is still on screen. The cut stop goes on
        // waiting from here.
        h.frames(90);
        // The shuffle ends and the shoe waits for the player's cut.
        if (stop == "shoe_preparation_cut" && !until([] { return exists("obj_cut_card"); }, 1500))
            return why = "no cut prompt", false;
        if (stop == "shoe_preparation_cut") h.frames(10);
    } else if (stop.rfind("practice", 0) == 0 || stop.rfind("casino", 0) == 0) {
        const bool practice = stop.rfind("practice", 0) == 0;
        // What is left of the name after the prefix of 8 or 6 letters: "practice_staked" gives
        // "_staked", and plain "casino" gives an empty string, which leaves the table as it first
        // stood.
        const std::string state = stop.substr(practice ? 8 : 6);
        if (!table(practice ? "Advisory_Play" : "Normal_Play", practice ? "AdvisoryPlay" : "NormalPlay", sz, why))
            return false;
        if (state == "_end_of_shoe") {
            if (!to_end_of_shoe(why)) return false;
            h.frames(20);
        } else if (state == "_at_zero") {
            // Every chip spent: the casino's wallet is empty until its next top-up.
            set_wallet(0);
            h.frames(30);
        } else if (state == "_out_of_funds") {
            // One hand is played through without a stake, so the emptied wallet is met at the deal
            // that follows and not on the table's first one.
            if (!deal(why) || !clear(why)) return false;
            // Nothing left to stake with at the next deal.
            set_wallet(0);
            pixels_on();
            if (!until([] { return plat::instance_exists<tables::ob_dialog>(); }, 60))
                return why = "no out-of-funds dialog", false;
            // The dialog gets one more frame with pixels on, to take its picture of the table,
            // before they are turned off for its easing in.
            h.frame();
            engine().raster = false;
            h.frames(25);
        } else if (!state.empty()) {
            // The staked, mid-hand, settled and advice panel stops all start from these four
            // stakes. Each call picks a chip and then taps a spot.
            stake_practice("obj_25K", 0);
            stake_practice("obj_100K", 1);
            stake_practice("obj_5K", 2);
            stake_practice("obj_1K", 4);
            h.frames(2);
            if (state == "_mid_hand") {
                const TableKinds k = kinds_of(g::mode);
                // deal() is not used here because it would wait for the hand to be settled. Forty
                // frames after the tap the cards are still being dealt.
                if (!h.tap_on(k.deal)) return why = "no deal button", false;
                h.frames(40);
            } else if (state == "_settled" || state == "_advice_panel") {
                if (!deal(why)) return false;
                h.frames(20);
                if (state == "_advice_panel") {
                    // The finger goes down and is not lifted, as the panel is wanted while the
                    // press is held. The stop returns at once with pixels on, so the closing
                    // frames of this method are not run for it.
                    h.press(560, g::y0 + 360);
                    pixels_on(3);
                    return true;
                }
            }
        }
    } else if (stop.rfind("junket", 0) == 0) {
        if (!junket_table(sz, stop == "junket_explainer", why)) return false;
        // Every junket stop but these two has a 25K chip staked first, so the panel, the keypad
        // and the hands to come all start from a table with a bet on it.
        if (stop != "junket" && stop != "junket_explainer") {
            if (!h.tap_on("obj_J_disp_25K")) return why = "no 25K chip", false;
            h.frame();
            h.tap(300, g::y0 + 637);
            h.frames(2);
        }
        if (stop == "junket_panel" || stop == "junket_keypad") {
            if (!h.tap_on("obj_show_junket")) return why = "no panel button", false;
            h.frames(3);
        }
        if (stop == "junket_keypad") {
            const plat::View& v0 = engine().views[0];
            const plat::View& v2 = engine().views[2];
            // The button lies in view 2 but taps are given in view 0's coordinates. The point goes
            // from view 2 to the window through that view's port, and from there back through view
            // 0's port in the tap below. With view 2 at x 900 and 200 wide, say, on a port 400
            // wide from 100, cx is 100 + 55 x 2 = 210.
            const double cx = v2.port_x + (955 - v2.x) * v2.port_w / v2.w;
            const double cy = v2.port_y + (525 - v2.y) * v2.port_h / v2.h;
            pixels_on();
            h.tap(v0.x + (cx - v0.port_x) * v0.w / v0.port_w, v0.y + (cy - v0.port_y) * v0.h / v0.port_h);
            engine().raster = false;
            h.frames(40);
            if (!plat::instance_exists<shell::ob_keyboard>()) return why = "the keypad did not open", false;
        }
        if (stop == "junket_settled") {
            if (!deal(why)) return false;
            h.frames(20);
        } else if (stop == "junket_end_of_shoe") {
            if (!to_end_of_shoe(why)) return false;
            h.frames(20);
        }
    } else if (stop.rfind("eights", 0) == 0) {
        // The units prompt needs eight chips of the largest kind. The ordinary wallet holds 2 of
        // them and the big one 1,000, so that stop takes the big wallet too.
        if (!eights_table(sz, stop == "eights_big_numbers" || stop == "eights_units_prompt", why)) return false;
        if (stop == "eights_staked" || stop == "eights_settled" || stop == "eights_mid_hand") {
            const double cx[] = {380, 580, 380, 580, 600, 600, 600};
            const double cy[] = {468, 468, 525, 525, 581, 637, 690};
            // The second value indexes the spot arrays: the first chip goes to (380, 468) and the
            // second to (600, 637), below g::y0. The wallet holds 5, 5 and 6 chips of these kinds,
            // fewer than eight, so each tap stakes without the units prompt.
            for (auto [kind, spot] : {std::pair{"obj_888", 0}, std::pair{"obj_888", 5}, std::pair{"obj_8888", 4},
                                      std::pair{"obj_88888", 1}}) {
                if (!h.tap_on(kind)) return why = std::string("no selector ") + kind, false;
                h.frames(2);
                h.tap(cx[spot], g::y0 + cy[spot]);
                h.frames(2);
            }
            if (stop == "eights_settled") {
                if (!deal(why)) return false;
                h.frames(20);
            } else if (stop == "eights_mid_hand") {
                if (!h.tap_on("obj_deal_button_L")) return why = "no deal button", false;
                h.frames(40);
            }
        } else if (stop == "eights_units_prompt") {
            // Eight chips or more of the kind in hand: a tap on a spot asks how many to stake.
            if (!h.tap_on("obj_888888")) return why = "no selector obj_888888", false;
            h.frames(2);
            // The same point as spot 5 of the staked stops. Here the chip in hand is one the
            // wallet holds plenty of, so the tap opens the prompt.
            h.tap(600, g::y0 + 637);
            h.frames(6);
            if (!exists("obj_tambel_prompt")) return why = "no units prompt", false;
        } else if (stop == "eights_exchange" || stop == "eights_exchange_traded") {
            if (!h.tap_on("ob_color_up")) return why = "no exchange button", false;
            h.frames(6);
            // Two trades down, one up: the page shows what they come to.
            if (stop == "eights_exchange_traded") {
                for (const char* arrow : {"ob_down", "ob_down", "ob_up"}) {
                    if (!h.tap_on(arrow)) return why = std::string("no arrow ") + arrow, false;
                    h.frames(4);
                }
            }
        } else if (stop == "eights_end_of_shoe") {
            if (!to_end_of_shoe(why)) return false;
            h.frames(20);
        }
    } else if (stop.rfind("shoe_sim", 0) == 0) {
        boot_to_start_menu(st);
        g::can_shuffle = 0;
        g::can_cutcards = 0;
        g::stop_simulator = 1;
        g::speed_sim = 3;
        g::mode = "Simulator";
        g::first_simulator = 1;
        engine().goto_screen("Simulator_new");
        if (!until([] { return exists("obj_sim_start_button"); }, 200)) return why = "no start button", false;
        h.frames(5);
        if (!h.tap_on("obj_sim_start_button")) return why = "no start button", false;
        if (stop == "shoe_sim_running") {
            h.frames(300);
        } else if (stop == "shoe_sim_paused") {
            h.frames(300);
            if (!h.tap_on("obj_pause_button")) return why = "no pause button", false;
            h.frames(10);
        } else if (stop == "shoe_sim_won") {
            // The method wins the shoe: once it calls a bet, the next hand is laid in the shoe as
            // a natural for the side it calls. The won marker and its message stand until the
            // shoe's button comes.
            if (!until([] { return !g::fires.recommended.empty() || g::fires.game_over != 0; }, 20000))
                return why = "no bet was called", false;
            // The wait above ends on either event. A shoe that ended first has called no side, so
            // there is nothing to lay cards for.
            if (g::fires.game_over != 0) return why = "the shoe ended before a bet was called", false;
            const size_t at = static_cast<size_t>(g::curr_card_num);
            // Four cards from `at` on are replaced, so the last index written is at + 3, and it
            // must still lie inside the shoe.
            if (at + 4 > g::laced_shoe.size()) return why = "no cards left for the hand", false;
            const bool player = g::fires.recommended == "P";
            // Cards go out in turn with Player first. For a Player call, s9, sk, sk, sk gives
            // Player 9 + 0 = 9 and Banker 0 + 0 = 0. For a Banker call the nine moves to second
            // place. A nine on two cards is a natural, so no third card is drawn and these four
            // decide the hand.
            const char* hand[] = {player ? "s9" : "sk", player ? "sk" : "s9", "sk", "sk"};
            for (size_t n = 0; n < 4; ++n) g::laced_shoe[at + n] = hand[n];
            if (!until([] { return exists("obj_won"); }, 2000)) return why = "the method did not win", false;
            if (!until([] { return exists("obj_new_shoe_button"); }, 400)) return why = "no new shoe button", false;
            h.frames(30);
        } else {
            // The cut card brought near before any bonfire completes: the shoe runs to its end.
            h.frames(60);
            g::curr_card_num = 400;
            if (!until([] { return exists("obj_new_shoe_button"); }, 8000)) return why = "the shoe did not end", false;
            h.frames(30);
        }
    } else if (stop.rfind("ultra", 0) == 0) {
        boot_to_start_menu(st);
        if (!h.tap_on("obj_menu_brixel_ultra_sim")) return why = "no menu entry", false;
        if (!run_until_screen("BrixelUltraSIM", 40)) return why = "no ultra screen", false;
        if (!until([] { return exists("obj_select_cycle"); }, 10)) return why = "no picker", false;
        h.frames(5);
        if (stop == "ultra_preparing") {
            // This tap on the picker starts the run. Five frames later it is still preparing, and
            // the running stop makes the same tap and waits 200 frames instead.
            h.tap(80, g::y0 + 100);
            h.frames(5);
        } else if (stop == "ultra_running") {
            h.tap(80, g::y0 + 100);
            h.frames(200);
        }
    } else if (stop.rfind("history", 0) == 0) {
        boot_to_start_menu(st);
        g::mode = "Brixel";
        // Five is also the highest run number stored below. It is set for the empty list as well,
        // where no run is written.
        g::viewernumber = 5;
        if (stop != "history_empty") {
            store_run(1, 3);
            store_run(2, 1);
            // The run whose strips and report are written below. Its seven shoes and one rejected
            // shoe agree with the totals that the report's text gives.
            store_run(5, 7, {2});
            store_run(4, 38);
        }
        if (stop == "history_run_page") {
            // Strips cut from the screen's picture as the simulator cuts them, and a report.
            engine().raster = true;
            // The strips are copied from the screen's picture, so at least one frame has to be
            // drawn with pixels before the copying starts.
            h.frames(2);
            for (int c : {1, 2, 7})
                plat::gfx().screen_copy_save_png(plat::storage_path(simulators::strip_name(c, 5)), 0, g::y0 + 300,
                                                 720, 210);
            engine().raster = false;
            // A whole report as a run writes it: ten opportunities in two columns.
            std::string report =
                "[ADVERTISEMENT]\n\nMar 5, 2024 - 09:07\nNumber of Shoes = 7\nNumber of SRAs shoes = 1\n"
                "Pella Ruon not completed = 0\n";
            const char* ordinals[] = {"1st", "2nd", "3rd", "4th", "5th", "6th", "7th", "8th", "9th", "10th"};
            // The first three rows carry counts and the other seven zeros. The " 0" is padded to
            // the width of "16" to keep the columns in line. The first row reads "1st Opportunity
            // = 16,   12 Banker, 14 Player".
            for (int i = 0; i < 10; ++i)
                report += std::string(ordinals[i]) + " Opportunity = " + (i < 3 ? "16" : " 0") + ",   " +
                          std::to_string(i < 3 ? 12 : 0) + " Banker, " + std::to_string(i < 3 ? 14 : 0) + " Player\n";
            write_storage("5_Report.txt", report + "\n[ADVERTISEMENT]");
        }
        engine().goto_screen("ViewerMenu");
        if (!run_until_screen("ViewerMenu", 5)) return why = "no history list", false;
        h.frames(5);
        if (stop == "history_delete_question") {
            // A hold on a row asks whether to delete its run.
            auto* list = plat::instance_first<simulators::ob_viewer_menu>();
            pixels_on();
            h.press(300, g::y0 + list->offset + 48);
            if (!until([] { return plat::instance_exists<shell::ob_questionbox>(); }, 60))
                return why = "no delete question", false;
            // Lifted after the question has opened, because a short touch on this same point opens
            // the run's page, as the run page stops below do. The y follows list->offset, so it
            // hits the same row wherever the list starts.
            h.release(300, g::y0 + list->offset + 48);
            h.frame();
            engine().raster = false;
            h.frames(15);
        }
        if (stop == "history_run_page" || stop == "history_run_page_2") {
            auto* list = plat::instance_first<simulators::ob_viewer_menu>();
            h.tap(300, g::y0 + list->offset + 48);
            if (!run_until_screen("BrixelViewer", 20)) return why = "the run page did not open", false;
            // The page counts as ready when its data is loaded and its overlay has gone down to
            // zero. `p` is null until the page's object exists, which reads as not ready.
            if (!until([] {
                    auto* p = plat::instance_first<simulators::ob_viewer>();
                    return p && p->loaded && p->overlay <= 0;
                }, 60))
                return why = "the run page did not load", false;
            h.frames(5);
            if (stop == "history_run_page_2") {
                if (!h.tap_on("ob_next")) return why = "no next page button", false;
                // Without these frames the wait below could pass at once, on the first page's
                // `loaded` and finished overlay.
                h.frames(10);  // the next page starts loading
                if (!until([] {
                        auto* p = plat::instance_first<simulators::ob_viewer>();
                        return p && p->loaded && p->overlay <= 0;
                    }, 60))
                    return why = "the second page did not load", false;
                h.frames(30);
            }
        }
    } else {
        // Reached by names outside every group above. Several groups match by prefix, so a new
        // stop inside one of them needs its own test in that branch and will not end up here.
        return why = "no such stop", false;
    }
    // Either way the last two frames are drawn with pixels. pixels_on() also makes sure that
    // recording is on, so the records hold the stop's final picture.
    if (!engine().raster) pixels_on();
    else h.frames(2);
    return true;
}
