// The start menu: the title, the seven mode entries and the controller that opens the chosen mode's
// screen with `mode` set, after clearing the state a mode carries from one visit to the next.
#pragma once
#include <string>

#include "platform/engine/engine.h"

// State carried between screen starts that every visit to the start menu clears: the practice
// table's carried wallet, the ultra-high-speed simulator's run counters and its opportunity histogram
// (shoes won at opportunity n, and of them those decided by Banker and by Player, with their texts).
#define MENU_ATTEMPTS(X, suffix)                                                                  \
    X(attempt1##suffix) X(attempt2##suffix) X(attempt3##suffix) X(attempt4##suffix) X(attempt5##suffix) \
    X(attempt6##suffix) X(attempt7##suffix) X(attempt8##suffix) X(attempt9##suffix) X(attempt10##suffix)
#define MENU_NUMBERS(X)                                                                         \
    X(balance_continue) X(balance_carried_fwd) X(cycles_selected) X(sim_cycles) X(cycles_done) \
    X(EOS_reached_count) MENU_ATTEMPTS(X, ) MENU_ATTEMPTS(X, B) MENU_ATTEMPTS(X, P)
#define MENU_STRINGS(X) MENU_ATTEMPTS(X, _str)

namespace g {
#define BACCARAT_NUM(n) inline double n = 0;
#define BACCARAT_STR(n) inline std::string n = " 0";
MENU_NUMBERS(BACCARAT_NUM)
MENU_STRINGS(BACCARAT_STR)
#undef BACCARAT_NUM
#undef BACCARAT_STR
}  // namespace g

namespace shell {

// One entry of the menu: its number, its object's name, its y below `y0`, the mode string and the
// screen it opens, its picture and its label.
struct MenuEntry {
    int number;
    const char* object;
    double dy;
    const char* mode;
    const char* screen;
    const char* sprite;
    const char* label;
};
// Entries 1 to 7, in order.
extern const MenuEntry kMenuEntries[7];

// Makes the first `parts` of the menu's texts (the title's, then each entry's label) by drawing them
// at x `dx`, off the view: the logo's idle frames make them ahead, a part a frame, so the menu's first
// frame only copies them.
void make_start_menu_texts_ahead(double dx, int parts);

// Registers the start menu's globals by name.
void register_start_menu_globals();
// Gives the carried state above its cleared values (every visit to the start menu).
void clear_carried_state();

// The controller: creates the title and the entries, and turns a release on an entry into a fade and
// the mode's screen five frames later (or when the visit's first 20 frames are over).
class obj_start_ctrl : public plat::Instance {
    BACCARAT_KIND(obj_start_ctrl, plat::Instance)
public:
    void create() override;
    void begin_step() override;
    void alarm(int n) override;
    void screen_start() override;
    void screen_end() override;
    void draw() override {}
    int goto_ = 0;  // the chosen entry, 0 (none) or 1 to 7
};

// The title graphic with its two icons.
class obj_VR_Morvane_Bac : public plat::Instance {
    BACCARAT_KIND(obj_VR_Morvane_Bac, plat::Instance)
public:
    void create() override;
    void draw() override;
};

// Every entry: draws its plate with its label; its hit band is the screen's width from its y down by
// its picture's height.
class ob_menu_parent : public plat::Instance {
    BACCARAT_KIND(ob_menu_parent, plat::Instance)
public:
    void draw() override;
    int number = 0;
    const MenuEntry& entry() const { return kMenuEntries[number - 1]; }
    double band_height() const;
    bool press_shown = false;  // a finger held in the band darkens the plate

protected:
    void take_picture(int n);
};

#define MENU_ENTRY_KIND(NAME, N)                    \
    class NAME : public ob_menu_parent {            \
        BACCARAT_KIND(NAME, ob_menu_parent)         \
    public:                                         \
        void create() override { take_picture(N); } \
    };
MENU_ENTRY_KIND(obj_menu_tracker_text, 1)
MENU_ENTRY_KIND(obj_menu_practice_text, 2)
MENU_ENTRY_KIND(obj_menu_morvane_bac_text, 3)
MENU_ENTRY_KIND(obj_menu_sim_text, 4)
MENU_ENTRY_KIND(obj_menu_special_tambel, 5)
MENU_ENTRY_KIND(obj_menu_junket, 6)
MENU_ENTRY_KIND(obj_menu_brixel_ultra_sim, 7)
#undef MENU_ENTRY_KIND

}  // namespace shell
