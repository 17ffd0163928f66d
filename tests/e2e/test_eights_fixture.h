// The eights table booted with the shuffle and cut ceremonies off, chip holdings stored in Bug.ini,
// and helpers to stake by tapping, to force the next hand's cards and to wait on conditions.
#pragma once
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/card_objects.h"
#include "core/dealing.h"
#include "eights/eights.h"
#include "eights/eights_globals.h"
#include "game_fixture.h"
#include "platform/engine/engine.h"
#include "platform/ini.h"
#include "shell/globals.h"

class EightsTable : public GameTest {
protected:
    // Opens the table with these holdings (888, 8,888, 88,888, 888,888) and tally stored.
    void open_table(std::array<double, 4> held = {9, 9, 6, 2}, double comission = 0, bool raster = false) {
        Start s;
        s.raster = raster;
        boot_to_start_menu(s);
        std::string ini = "[Settings]\nAgreement = 1\nCutcards = 0\nShuffle = 0\n[Balance]\n";
        ini += "c_888 = " + num(held[0]) + "\nc_8888 = " + num(held[1]) + "\nc_88888 = " + num(held[2]) +
               "\nc_888888 = " + num(held[3]) + "\nComission = " + num(comission) + "\n";
        write_storage("Bug.ini", ini);
        g::can_shuffle = 0;
        g::can_cutcards = 0;
        g::mode = "Tambel";
        plat::engine().goto_screen("TambelGame");
        ASSERT_TRUE(until([] { return plat::instance_exists<eights::obj_deal_button_L>(); }, 400));
        h.frames(2);
    }
    static std::string num(double v) {
        std::ostringstream o;
        o << v;
        return o.str();
    }

    bool until(const std::function<bool()>& done, int max_frames) {
        for (int i = 0; i < max_frames; ++i) {
            if (done()) return true;
            h.frame();
        }
        return done();
    }

    // Selects a kind (0..3) on its selector.
    void select(int kind) {
        static const char* names[] = {"obj_888", "obj_8888", "obj_88888", "obj_888888"};
        ASSERT_TRUE(h.tap_on(names[kind]));
        h.frames(2);
    }
    // Taps a spot's middle (room y relative to y0); the mat acts one frame after the release.
    void tap_spot(core::bet_spot s) {
        const double cx[] = {380, 580, 380, 580, 600, 600, 600};
        const double cy[] = {468, 468, 525, 525, 581, 637, 690};
        const auto i = static_cast<size_t>(s);
        h.tap(cx[i], g::y0 + cy[i]);
        h.frames(2);
    }
    // Answers an open prompt with one of its buttons.
    void answer(const char* button) {
        ASSERT_TRUE(h.tap_on(button)) << button;
        h.frames(12);
    }

    // The next hand's cards, from the card the counter takes next.
    void force_cards(const std::vector<std::string>& codes) {
        const auto c = static_cast<size_t>(g::curr_card_num);
        for (size_t i = 0; i < codes.size(); ++i) g::laced_shoe[c + i] = codes[i];
    }
    // Presses the deal button and runs until the clear button stands.
    void deal_hand() {
        ASSERT_TRUE(h.tap_on("obj_deal_button_L"));
        ASSERT_TRUE(until([] { return plat::instance_exists<eights::obj_clear_button_L>(); }, 300));
    }
    // Presses the clear button and runs until the next deal button (or the shoe's end).
    void clear_hand() {
        ASSERT_TRUE(h.tap_on("obj_clear_button_L"));
        ASSERT_TRUE(until([] { return !plat::instance_exists<eights::obj_clear_button_L>(); }, 100));
        h.frames(3);
    }

    core::eights::Holdings held() const { return eights::holdings(); }
    double ini_value(const char* key) const {
        plat::IniFile ini;
        ini.open("Bug.ini");
        return ini.read_real("Balance", key, -1);
    }
    int markers() const { return plat::instance_number<eights::obj_tambel_chip_parent>(); }
};
