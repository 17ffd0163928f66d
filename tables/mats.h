// The betting mats of the three money tables. A press on one of the seven spots while a deal button
// stands stakes the selected chip there within the table limit and the wallet, rebuilds that spot's
// chip stack and plays the chip sound; every frame the mat draws the felt, the wallet, the stakes,
// the total, the please-bet sign and END OF SHOE.
#pragma once
#include <array>
#include <functional>
#include <string>

#include "core/rules/settlement.h"
#include "core/rules/table_ledger.h"
#include "platform/engine/engine.h"
#include "platform/engine/gfx.h"
#include "shell/chip_art.h"

namespace tables {

// END OF SHOE of the money tables and the shoe simulator: a red sign centred over the top of the
// table, its foot above the PLAYER and BANKER ribbons (y0 + 68), fitted to the width left of the
// home button.
inline constexpr double kEndOfShoeX = 320, kEndOfShoeYRel = 14, kEndOfShoeHeight = 48, kEndOfShoeWidth = 560;
void draw_end_of_shoe();
// "Total Bets: $" and the digits on the line at y, left of `right` (the CLEAR BETS button): at
// `left` and 100 units further where they fit, else as one text, else with the amount on a second
// line.
void draw_total_bets(double y, double right, const std::string& digits, const plat::TextStyle& st,
                     double left = 30);

class mat_base : public plat::Instance {
    BACCARAT_KIND(mat_base, plat::Instance)
public:
    void create() override;
    void global_press() override;
    void draw() override;

    // Offers a press at room (px, py) to the spots; true when a stake was taken.
    bool take_press(double px, double py);

protected:
    // What tells the three mats apart.
    virtual bool spot_open(core::bet_spot s) const;  // junket: Player and Banker exclusive
    virtual void on_stake(core::bet_spot s, double amount);
    // A stake the ledger refused (the table limit, the wallet or the fund); silent but at the junket.
    virtual void on_refused(core::stake_result r, double amount);
    // The junket stake that goes with a stake of `amount` (0 at the other tables); false refuses it.
    virtual bool junket_part(double amount, double& j) const;
    virtual void rebuild_stack(core::bet_spot s);
    // Left edge of the CLEAR BETS button reaching down to the total's line (720 while there is none).
    static double clear_bets_left();
    virtual double picture_dx() const { return -300; }
    virtual double picture_dy() const { return 0; }
};

// The practice table's mat.
class obj_mat : public mat_base {
    BACCARAT_KIND(obj_mat, mat_base)
protected:
    double picture_dx() const override { return -299; }
    double picture_dy() const override { return 1; }
};

// The casino table's mat (its ledger also counts each stake off the net winnings).
class obj_mat_normal : public mat_base {
    BACCARAT_KIND(obj_mat_normal, mat_base)
};

// The junket table's mat: Player and Banker exclusive within a hand; its chips are the junket chip
// kinds, made through make_junket_chip and removed by place.
class obj_mat_J : public mat_base {
    BACCARAT_KIND(obj_mat_J, mat_base)
public:
    void create() override;
    double player_bet = 0, banker_bet = 0;

protected:
    bool spot_open(core::bet_spot s) const override;
    void on_stake(core::bet_spot s, double amount) override;
    bool junket_part(double amount, double& j) const override;
    void on_refused(core::stake_result r, double amount) override;
    void rebuild_stack(core::bet_spot s) override;
};

// The junket chip of a value at a place, with its `natural` field and depth (set by the junket
// table's subsystem; unset: no chip is drawn).
inline std::function<plat::Instance*(double value, double x, double y, bool natural, double depth)> make_junket_chip;

// The stack anchors of the practice and casino mats and of the junket mat (y relative to y0).
struct anchor {
    double x, y_rel;
};
inline constexpr std::array<anchor, 7> kStackAnchors = {
    {{390, 471}, {592, 471}, {390, 526}, {592, 526}, {410, 582}, {410, 637}, {410, 694}}};
inline constexpr std::array<anchor, 7> kJunketAnchors = {
    {{410, 471}, {612, 471}, {410, 526}, {612, 526}, {410, 582}, {410, 637}, {410, 694}}};

// Where the chip k (0: the bottom one) of a stack of n on spot s is drawn, and which face it shows.
void place_in_stack(core::bet_spot s, int k, int n, plat::Instance& chip, shell::chip_place& place);

// Paints the mat and the please-bet picture and registers the mat kinds.
void register_mats();

}  // namespace tables
