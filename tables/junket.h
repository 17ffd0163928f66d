// The junket table (screen JunketPlay, mode "Junket"): a table wallet `balance` and a junket fund
// `junket_balance`, both kept between visits in two one-number files. A rate of 0 to 38, chosen on
// the side panel (view 2), turns every table stake of the hand into a junket stake taken from the
// fund; the payout of a hand gives each return to the wallet and each return times the rate to the
// fund, then saves both files. On the first visit (a file of the pair missing) an explainer page
// stands before the table.
#pragma once
#include <array>
#include <functional>
#include <string>

#include "platform/engine/engine.h"
#include "shell/chip_art.h"
#include "tables/table_places.h"

// The one junket global that no other header holds: 1 while the RATE board may open the keypad.
#define JUNKET_NUMBERS(X) X(multp_enabled)

namespace g {
#define BACCARAT_NUM(n) inline double n = 0;
JUNKET_NUMBERS(BACCARAT_NUM)
#undef BACCARAT_NUM
}  // namespace g

namespace tables {

inline constexpr const char* kWalletFile = "global_balance.dat";
inline constexpr const char* kFundFile = "junket_balance.dat";

// ---- the two balance files ----
// True when both files exist; the table shows its explainer otherwise.
bool junket_files_present();
// The amount a file holds (0 for a missing or damaged file: a text that does not start with digits).
double read_junket_file(const char* name);
// Stores the fund and the wallet as one unit: a kill at any moment leaves both files as they were or
// both with the new amounts (see plat::file_write_set).
void write_junket_balances(double fund, double wallet);
// The payout's save: the ledger's stored fund and wallet, as one unit.
void save_junket_balances();

// ---- the controller ----
// Created by the burn card at (17, 0). Timer 0 builds the table, timer 1 checks the three-day
// refresh, timer 3 makes the next deal button.
class obj_junket_ctrl : public plat::Instance {
    BACCARAT_KIND(obj_junket_ctrl, plat::Instance)
public:
    void create() override;
    void begin_step() override;
    void alarm(int n) override;
    void draw() override;
    void key_press(const plat::KeyEvent& k) override;
    double start_text = 0;
    double junket_data_exists = 0;

private:
    void build_table();
    void refresh_check();
};

// ---- the first-visit explainer ----
// PROCEED: draws the scrolling explainer page; at the end of its press animation it creates the
// files (when one is missing), starts the refresh dates and hands over to the controller.
class obj_junket_proceed : public plat::Instance {
    BACCARAT_KIND(obj_junket_proceed, plat::Instance)
public:
    void create() override;
    void step() override;
    void draw() override;
    void tap_press() override;
    void animation_end() override;
    double scroll = 0, drag = 0, last_y = 0, bar_alpha = 0, page_h = 1200;
    double page_top() const;
    void proceed();

private:
    bool pressed_ = false;
};
// RETURN: back to the start menu at the end of its press animation; nothing is written.
class obj_junket_rtn : public plat::Instance {
    BACCARAT_KIND(obj_junket_rtn, plat::Instance)
public:
    void create() override;
    void step() override;
    void tap_press() override;
    void animation_end() override;

private:
    bool pressed_ = false;
};
// A return-to-menu button that saves the fund first when pressed at the junket table.
class obj_rtn_to_menu2 : public plat::Instance {
    BACCARAT_KIND(obj_rtn_to_menu2, plat::Instance)
public:
    void create() override;
    void tap_press() override;
    void animation_end() override;

private:
    bool pressed_ = false;
};

// ---- the junket panel (view 2) ----
inline constexpr double kPanelRoomX = 850, kPanelRoomY = 290, kPanelRoomW = 560;
inline constexpr double kPanelPortW = 695, kPanelPortH = 400;

// The panel button: each press shows or hides the panel.
class obj_show_junket : public plat::Instance {
    BACCARAT_KIND(obj_show_junket, plat::Instance)
public:
    void create() override;
    void tap_press() override { toggle(); }
    void toggle();
};
// Names ahead what the panel's first frame draws, at its scale: the boards, their texts, the panel
// button lit (once the table is laid, and whenever the panel closes). Not during the shoe's
// preparation: the boards' rounded gradients cost about as much painted in bands as whole (14 ms a
// band at 1440 x 3200), which the table standing still after it is laid hides better than the shoe's
// animation.
void foresee_junket_panel();
// Closes the panel when it is shown (the clear button and the payout), leaving its button at rest.
void close_junket_panel();

// The fund board.
class obj_junket_board : public plat::Instance {
    BACCARAT_KIND(obj_junket_board, plat::Instance)
public:
    void create() override;
    void draw() override;
    void texts(const text_sink& put) const;  // what draw writes over the board
};
// The RATE board: shows the rate and both columns of stakes; a press asks for a rate on the keypad.
class obj_junket_multiplier : public plat::Instance {
    BACCARAT_KIND(obj_junket_multiplier, plat::Instance)
public:
    void create() override;
    void step() override;
    void draw() override;
    void tap_press() override;
    void alarm(int n) override;
    void texts(const text_sink& put) const;  // what draw writes over the board
    std::string input_str;
    double highlight = 0;  // the highlight's frame while the pointer is over the board
    // A press opens the keypad with this prompt while chips are staked, else this message.
    static constexpr const char* kRatePrompt = "Please enter RATE (0 to 38)";
    static constexpr const char* kNoChipsMessage =
        "You must bet some chips on the board before you can select a Junket Rate.";
};

// ---- clear and clear-bets ----
// The junket Clear button: made when the hand is settled, it locks the table's money controls and
// flashes; its press pays the whole hand at once (timer 0) and it goes 5 frames later (timer 1).
class obj_clear_button_J : public plat::Instance {
    BACCARAT_KIND(obj_clear_button_J, plat::Instance)
public:
    void create() override;
    void tap_press() override { press(); }
    void alarm(int n) override;
    void press();
    double flash = 1;
};
// CLEAR BETS: a release while stakes stand and the button is active refunds the table stakes to the
// wallet and the junket stakes to the fund.
class ob_clear_bets_J : public plat::Instance {
    BACCARAT_KIND(ob_clear_bets_J, plat::Instance)
public:
    void create() override;
    void alarm(int n) override;
    void step() override;
    void tap_hold() override;
    void tap_release() override;
    double inactive = 0;
};
// The refund of a CLEAR BETS release (also what leaving the screen with open stakes does to money).
void junket_refund();
// Clears the junket stake texts and the rate family (the stakes are the ledger's).
void clear_junket_stakes();
// The money globals from the visit's ledger, with the junket stake and fund texts made from it.
void mirror_junket_stakes();

// ---- chip rack and spot chips ----
class junket_selector : public plat::Instance {
    BACCARAT_KIND(junket_selector, plat::Instance)
public:
    void create() override;
    void tap_press() override;
    void draw() override;
    virtual double chip_value() const = 0;
};
// The 1,000 selector also runs the rack's refresh (timers 0 and 1) and greys the rack every frame.
class obj_J_disp_1K : public junket_selector {
    BACCARAT_KIND(obj_J_disp_1K, junket_selector)
public:
    void create() override;
    void alarm(int n) override;
    void end_step() override;
    double chip_value() const override { return 1000; }
};
#define JUNKET_SELECTOR(NAME, VALUE)                               \
    class NAME : public junket_selector {                          \
        BACCARAT_KIND(NAME, junket_selector)                       \
    public:                                                        \
        double chip_value() const override { return VALUE; }      \
    };
JUNKET_SELECTOR(obj_J_disp_5K, 5000)
JUNKET_SELECTOR(obj_J_disp_25K, 25000)
JUNKET_SELECTOR(obj_J_disp_100K, 100000)
JUNKET_SELECTOR(obj_J_disp_250K, 250000)
JUNKET_SELECTOR(obj_J_disp_1KK, 1000000)
#undef JUNKET_SELECTOR

// Rack refresh: no chip selected, each selector ready or greyed by the wallet.
void junket_rack_refresh();
// Every selector showing selected goes back to ready or greyed by the wallet.
void junket_rack_release_selected();

// One chip of a spot's stack; won chips fly to the wallet point and lost ones off the table.
class obj_J_chip_parent : public plat::Instance {
    BACCARAT_KIND(obj_J_chip_parent, plat::Instance)
public:
    void create() override;
    void begin_step() override;
    void draw() override;
    virtual double chip_value() const = 0;
    double move_win = 0, move_lose = 0, move_to_wallet = 0, natural = 0;
    // Where it is drawn in its spot's stack (the mat sets it when it builds the stack).
    shell::chip_place place;
};
// The 1,000 chip alone keeps itself in front of the other chips as it moves.
class obj_J_chip_1K : public obj_J_chip_parent {
    BACCARAT_KIND(obj_J_chip_1K, obj_J_chip_parent)
public:
    void end_step() override { depth = -1100 + y / 50; }
    double chip_value() const override { return 1000; }
};
#define JUNKET_CHIP(NAME, VALUE)                                   \
    class NAME : public obj_J_chip_parent {                        \
        BACCARAT_KIND(NAME, obj_J_chip_parent)                     \
    public:                                                        \
        double chip_value() const override { return VALUE; }      \
    };
JUNKET_CHIP(obj_J_chip_5K, 5000)
JUNKET_CHIP(obj_J_chip_25K, 25000)
JUNKET_CHIP(obj_J_chip_100K, 100000)
JUNKET_CHIP(obj_J_chip_250K, 250000)
JUNKET_CHIP(obj_J_chip_1KK, 1000000)
#undef JUNKET_CHIP

// A junket chip of a value at a place (null for a value that is no chip).
obj_J_chip_parent* make_junket_spot_chip(double value, double x, double y, bool natural, double depth);

// What the junket table needs of the neighbouring table objects, found by kind name so that this
// file does not depend on their headers; each is a small service the tables subsystem may replace.
struct junket_services {
    // The deal button at a place (it places itself).
    std::function<plat::Instance*(double x, double y)> make_deal_button;
    // The junket mat at a place.
    std::function<plat::Instance*(double x, double y)> make_mat;
    // Lets the next hand stake Player or Banker first again (the mat's player_bet and banker_bet).
    std::function<void()> reset_mat_sides;
};
junket_services& junket_hooks();

// Registers the junket globals, kinds, art and services and fills JunketPlay.
void register_junket();

}  // namespace tables
