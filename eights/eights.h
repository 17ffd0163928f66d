// The eights table (mode "Tambel", screen TambelGame): chips of four kinds held by count and staked
// one or eight at a time on seven spots, the controller that loads and lays out the table for every
// shoe, the mat, the chip selectors, the deal, clear and clear-bets buttons, the units and switch
// prompts, the chip markers on the spots and the chips-and-plaques exchange page.
//
// Money and chips move together: a staked chip leaves its holding and its value leaves `balance`; a
// clear press pays chips back into the holdings and, 25 frames later, the bank step adds the money
// returns, so outside that interval `balance` is the value of the chips held.
#pragma once
#include <functional>

#include "core/rules/eights_rules.h"
#include "platform/engine/engine.h"
#include "platform/engine/gfx.h"
#include "shell/chip_art.h"

namespace eights {

using core::bet_spot;

// ---- the table's state, by spot and kind ----
// The money ones are read here and changed only through the visit's ledger (tables/visit_ledger.h).
double holding(int kind);
double counter(bet_spot s, int kind);
double stake(bet_spot s);
double& spot_winnings(bet_spot s);
double& won_flag(bet_spot s);
// The badge last put on a spot (empty: none).
plat::Handle<>& outcome_handle(bet_spot s);
core::eights::Holdings holdings();
// The eights save of what a departure now would store: the six keys in one opening.
void eights_save();

// Open stakes back through the ledger: each spot's chips to their holdings and its money to the
// wallet, every chip marker removed without flight.
void refund_stakes();
// The chip side of a clear: every staked spot's markers released "win" or "lose" by the eights
// rules, lost badges removed, and the hand credited and ended in the ledger (its chips back into the
// holdings, the spots empty).
void settle_staked_spots();
// Whether the hand on the table was a natural, from its first four cards.
bool hand_was_natural();
// The hand's settlement in the visit's ledger when it ends (its clear button is made): the natural
// spots that a hand without a natural left standing, the hand marked settled, and the store.
void settle_hand_in_ledger();

// ---- services the neighbours give (an unset one falls back to this table's own) ----
struct eights_hooks {
    // A win (outcome won), lose or tie (push) badge at a point; the default is this table's badge.
    std::function<plat::Instance*(core::spot_outcome outcome, double x, double y)> make_badge;
};
eights_hooks& hooks();

// ---- what the leave-table settlement needs ----
// The eights branch of the settlement run when TambelGame ends or the app ends there: stores what
// the visit's ledger says (a settled hand credited once, open stakes refunded) with Normal_Max and
// Normal_Level in one opening, changing nothing on the table. The settlement presses the clear
// button afterwards.
void leave_table_settlement();
// The departure once TambelGame really ends (after the settlement): the ledger takes what was
// stored, the wallet and holdings show it, and no stake, chip count or return stays on the spots.
void leave_table_departure();
// The chip selectors at a leave: `selected` 0, `selectable` 1.
void reset_selectors_for_leave();

// ---- the exchange page, which the options screen carries ----
// Its controls, made by the options screen one frame after the page opens: the six arrows and the
// confirm and cancel buttons (the options screen removes them with the page).
void exchange_page_build();
// Opens the page as the exchange button and key P do (refused while a clear sequence runs).
void open_exchange();

// ---- object kinds ----
class obj_tambel_ctrl : public plat::Instance {
    BACCARAT_KIND(obj_tambel_ctrl, plat::Instance)
public:
    void create() override;
    void begin_step() override;
    void alarm(int n) override;
    void draw() override;
    void key_release(const plat::KeyEvent& k) override;
    double shoe_over = 0;  // 1 once the shoe's last hand is cleared: END OF SHOE is drawn
};

// The house tally's board: its picture's size in room units (the face is 4 narrower and lower).
inline constexpr double kCommW = 136, kCommH = 64;

class obj_house_comm : public plat::Instance {
    BACCARAT_KIND(obj_house_comm, plat::Instance)
public:
    void create() override;
};

class obj_mat_L : public plat::Instance {
    BACCARAT_KIND(obj_mat_L, plat::Instance)
public:
    void create() override;
    void global_release() override;
    void alarm(int n) override;
    void draw() override;
    double mat_click_enabled = 1;
};

// A chip selector of one kind; slot = kind + 1. Its chip's radius in its picture (drawn 1.4 times
// its size, 39 units).
inline constexpr double kSelectorR = 28;
class eights_selector : public plat::Instance {
    BACCARAT_KIND(eights_selector, plat::Instance)
public:
    void create() override;
    void tap_press() override;
    void draw() override;
    virtual int chip_kind() const = 0;
    double selected = 0, selectable = 1;
};
class obj_888 : public eights_selector {
    BACCARAT_KIND(obj_888, eights_selector)
public:
    int chip_kind() const override { return 0; }
};
class obj_8888 : public eights_selector {
    BACCARAT_KIND(obj_8888, eights_selector)
public:
    int chip_kind() const override { return 1; }
};
class obj_88888 : public eights_selector {
    BACCARAT_KIND(obj_88888, eights_selector)
public:
    int chip_kind() const override { return 2; }
};
class obj_888888 : public eights_selector {
    BACCARAT_KIND(obj_888888, eights_selector)
public:
    int chip_kind() const override { return 3; }
};
// The selector of a kind on the table, or null.
eights_selector* selector(int kind);

class obj_deal_button_L : public plat::Instance {
    BACCARAT_KIND(obj_deal_button_L, plat::Instance)
public:
    void create() override;
    void tap_press() override;
    void animation_end() override;
    void alarm(int n) override;
};

class obj_clear_button_L : public plat::Instance {
    BACCARAT_KIND(obj_clear_button_L, plat::Instance)
public:
    void create() override;
    void tap_press() override;
    void alarm(int n) override;
    double flash = 1;
    double pressed = 0;  // 1 from a press that settled chips until the bank step
};

class ob_clear_bets_L : public plat::Instance {
    BACCARAT_KIND(ob_clear_bets_L, plat::Instance)
public:
    void create() override;
    void step() override;
    void tap_hold() override;
    void tap_release() override;
    void alarm(int n) override;
    double inactive = 0;
};

// ---- prompts ----
// A press on the spots beside a prompt closes it without staking.
class obj_tambel_prompt : public plat::Instance {
    BACCARAT_KIND(obj_tambel_prompt, plat::Instance)
public:
    void create() override;
    void global_press() override;
};
class obj_tambel_prompt2 : public plat::Instance {
    BACCARAT_KIND(obj_tambel_prompt2, plat::Instance)
public:
    void create() override;
    void global_press() override;
};
class obj_1unit : public plat::Instance {
    BACCARAT_KIND(obj_1unit, plat::Instance)
public:
    void create() override;
    void tap_press() override;
};
class obj_8units : public plat::Instance {
    BACCARAT_KIND(obj_8units, plat::Instance)
public:
    void create() override;
    void tap_press() override;
};
class obj_yes : public plat::Instance {
    BACCARAT_KIND(obj_yes, plat::Instance)
public:
    void create() override;
    void tap_press() override;
};
class obj_no : public plat::Instance {
    BACCARAT_KIND(obj_no, plat::Instance)
public:
    void create() override;
    void tap_press() override;
    void alarm(int n) override;
};
bool prompt_open();

// ---- the mat's spots ----
// A spot's zone on the mat (room units, y from y0) and the texts painted in it: the name in its top
// right corner, the odds in its bottom right corner (right-aligned 12 units in, 16 and 12 units
// from the top and the bottom edge).
struct spot_zone {
    double l, t, r, b;
    const char* label;
    const char* pays;
};
const spot_zone& zone_of(bet_spot s);
// A spot's name and odds, right-aligned 12 units in from its right end, at these middles (y from
// y0): on the long rows the name at the top and the odds at the bottom; on the side-bet spots both
// at the top right, one under the other, leaving the spot's lower row to its markers and badge.
bool zone_is_narrow(const spot_zone& z);
double zone_label_y(const spot_zone& z);
double zone_pays_y(const spot_zone& z);
plat::TextStyle zone_label_style(uint32_t color = 0xFFFFFF, bool narrow = false);
plat::TextStyle zone_pays_style();

// ---- chip markers ----
class obj_tambel_chip_parent : public plat::Instance {
    BACCARAT_KIND(obj_tambel_chip_parent, plat::Instance)
public:
    void create() override;
    void begin_step() override;
    void draw() override;
    virtual bet_spot spot() const = 0;
    virtual int chip_kind() const = 0;
    std::string move = "none";
    // Where it is drawn: in its spot's row of markers while it stands; its own place as it flies.
    shell::chip_place place;
    // The picture's box where it is drawn (false without a picture).
    bool drawn_bounds(double& l, double& t, double& r, double& b) const;
};
// Where a spot's outcome badge stands (its left end's middle): the corner of the spot's lower row
// that its texts and chip markers leave free.
void outcome_badge_point(bet_spot s, double& x, double& y);
// The width of a chip kind's marker (room units).
double marker_width(int kind);
// The marker kind of a spot and chip kind; a new marker of it at a point (the Player 9, Banker 9
// and Tie markers then take their own x and stand 7 lower).
const plat::Kind* marker_kind(bet_spot s, int kind);
obj_tambel_chip_parent* make_marker(bet_spot s, int kind, double x, double y);
// Where a one-chip stake (answer false) or a prompt answer (true) makes the marker; y relative to y0.
void marker_point(bet_spot s, int kind, bool answer, double& x, double& y_rel);
void release_markers(bet_spot s, const char* move);
void destroy_markers();

// This table's own win / lose / tie badge, used unless the tables give theirs.
class obj_eights_badge : public plat::Instance {
    BACCARAT_KIND(obj_eights_badge, plat::Instance)
public:
    void create() override;
    void draw() override;
    core::spot_outcome outcome = core::spot_outcome::lost;
};
void destroy_badges();

// ---- exchange ----
class ob_color_up : public plat::Instance {
    BACCARAT_KIND(ob_color_up, plat::Instance)
public:
    void create() override;
    void tap_press() override;
    void step() override;
    void tap_release() override;
};
class exchange_arrow : public plat::Instance {
    BACCARAT_KIND(exchange_arrow, plat::Instance)
public:
    void create() override;
    void alarm(int n) override;
    void step() override;
    void tap_press() override;
    void tap_release() override;
    void global_release() override { alarm_set(0, 1); }
    void draw() override;
    virtual bool up() const = 0;
    bool enabled() const;
    void refresh();
    double type = 1;
};
class ob_up : public exchange_arrow {
    BACCARAT_KIND(ob_up, exchange_arrow)
public:
    bool up() const override { return true; }
};
class ob_down : public exchange_arrow {
    BACCARAT_KIND(ob_down, exchange_arrow)
public:
    bool up() const override { return false; }
};
class exchange_button : public plat::Instance {
    BACCARAT_KIND(exchange_button, plat::Instance)
public:
    void step() override;
    void draw() override;
};
class ob_change_now : public exchange_button {
    BACCARAT_KIND(ob_change_now, exchange_button)
public:
    void create() override;
    void tap_release() override;
    void alarm(int n) override;
};
class ob_cancel : public exchange_button {
    BACCARAT_KIND(ob_cancel, exchange_button)
public:
    void create() override;
    void tap_release() override;
};
// Closes the page: wakes everything, removes the options screen, starts the fade-out and closes the
// app menu.
void close_exchange_page();

// Registers the kinds, the sounds and the art; sets the dealing's eights services.
void register_eights();
void register_eights_art();

}  // namespace eights
