// The tracker screen driven as a user drives it: taps on its real buttons, frame by frame.
#pragma once
#include <string>
#include <vector>

#include "core/rules/bonfires.h"
#include "core/rules/eos.h"
#include "core/tracker.h"
#include "game_fixture.h"
#include "platform/engine/sound.h"
#include "shell/app_bar.h"

class TrackerTest : public GameTest {
protected:
    // Boots to the start menu and opens the tracker as the start menu does.
    void open_tracker(double restart_option = 0, Start s = Start{}) {
        boot_to_start_menu(s);
        // Only the ultra-high-speed simulator clears this; an earlier test in this process may have set it.
        g::fires.EOS_reached = "No";
        g::can_restart_tracker = restart_option;
        g::mode = "Tracker";
        plat::engine().goto_screen("Tracker");
        ASSERT_TRUE(run_until_screen("Tracker", 10));
        h.frame();
        plat::sound_log_clear();
    }

    static const char* button_of(char letter) {
        return letter == 'P' ? "obj_player_button" : letter == 'B' ? "obj_banker_button" : "obj_tie_button";
    }
    // Taps the Player, Banker or Tie button once per letter (two frames a tap).
    void enter(const std::string& letters) {
        for (char c : letters) ASSERT_TRUE(h.tap_on(button_of(c))) << c;
    }

    static int count(const char* kind) {
        const plat::Kind* k = plat::engine().kind_by_name(kind);
        return k ? plat::engine().count_of(k) : 0;
    }
    static double frame_of(const char* kind) {
        const plat::Kind* k = plat::engine().kind_by_name(kind);
        const plat::Instance* i = k ? plat::engine().first_of(k) : nullptr;
        return i ? i->image_index : -1;
    }
    static int icons() { return count("obj_player_icon") + count("obj_banker_icon"); }
    static int sounds_named(const std::string& name) {
        int n = 0;
        for (const auto& e : plat::sound_log()) n += e.name == name;
        return n;
    }
    int tracker_starts() const {
        int n = 0;
        for (const auto& s : screens) n += s.first == "Tracker";
        return n;
    }
    // Frames run until the tracker screen starts again (at most `limit`, else limit + 1).
    int frames_until_restart(int limit) {
        const int before = tracker_starts();
        for (int k = 1; k <= limit; ++k) {
            h.frame();
            if (tracker_starts() > before) return k;
        }
        return limit + 1;
    }

    // The pure rules' view of a shoe of tracker entries, to know what the screen must show.
    struct Shoe {
        core::scoreboard_state board;
        core::bonfire_state fires;
        core::shoe_record record;
        core::track_rules rules;
        explicit Shoe(const std::string& letters) { core::replay(board, fires, record, rules, letters); }
    };

    // A shoe still open, in its fourth run or later, whose end-of-shoe advice has n bets.
    static std::string shoe_with_advice(int n) {
        for (int len = 4; len <= 12; ++len)
            for (unsigned bits = 0; bits < (1u << len); ++bits) {
                std::string s;
                for (int i = 0; i < len; ++i) s += (bits >> i) & 1 ? 'B' : 'P';
                Shoe shoe(s);
                if (shoe.fires.game_over || shoe.board.curr_col <= 3) continue;
                core::eos_state e;
                core::compute_eos_advice(e, shoe.board, shoe.fires);
                if (e.EOS_solutions == n) return s;
            }
        return "";
    }

    // The shortest P/B continuation of `prefix` after which the tracker advises a bet (the shoe still
    // open); empty when none within `depth` entries.
    static std::string continuation_to_advice(const std::string& prefix, int depth = 8) {
        std::vector<std::string> layer{""};
        for (int d = 1; d <= depth; ++d) {
            std::vector<std::string> next;
            for (const std::string& s : layer)
                for (char c : {'P', 'B'}) {
                    const Shoe shoe(prefix + s + c);
                    if (shoe.fires.game_over) continue;
                    if (!shoe.fires.recommended.empty()) return s + c;
                    next.push_back(s + c);
                }
            layer.swap(next);
        }
        return "";
    }
};
