// The buttons that carry a hand's money at the practice and casino tables: the Deal button, the
// Clear button with its payout sequence, and the CLEAR BETS button (which also starts a new shoe).
#pragma once
#include "platform/engine/engine.h"

namespace tables {

// Deal: its press locks CLEAR BETS and the new-shoe button; ten frames after its press animation
// the first card comes and every deal button goes. Timer 3: controls back at rest after a refund.
// At the casino it is grey and takes no press while the table is out of chips.
class obj_deal_button : public plat::Instance {
    BACCARAT_KIND(obj_deal_button, plat::Instance)
public:
    void create() override;
    void begin_step() override;
    void tap_press() override;
    void animation_end() override;
    void alarm(int n) override;

private:
    // Grey (frame 2) at rest while the casino is out of chips; ready again once it is not.
    void grey_when_out_of_chips();
};

// Clear: made when a hand is settled; flashes until pressed; its press raises the clear flags and
// starts a fresh payout 5 (nothing staked) or 10 frames later. The leave-table settlement performs
// the same press through press().
class obj_clear_button : public plat::Instance {
    BACCARAT_KIND(obj_clear_button, plat::Instance)
public:
    void create() override;
    void tap_press() override { press(); }
    void alarm(int n) override;
    void press();
    double flash = 1;
};

// The payout sequence: the seven spots 0..6, the credit (7), the reset (8), and at the practice
// table the automatic restart (11, then 10). Timer 0 armed again runs the whole sequence again; a
// hand's returns are credited once.
class obj_payout : public plat::Instance {
    BACCARAT_KIND(obj_payout, plat::Instance)
public:
    void create() override;
    void alarm(int n) override;
    // The number of the hand last credited (current_game), so a second run credits nothing.
    double credited_game = -1;
};

// CLEAR BETS: a release with stakes on the table while active gives them back. Timer 11 (set by the
// new-shoe button) refunds, fades and, by timer 0, carries the wallet and restarts the screen.
class ob_clear_bets : public plat::Instance {
    BACCARAT_KIND(ob_clear_bets, plat::Instance)
public:
    void create() override;
    void step() override;
    void tap_hold() override;
    void tap_release() override;
    void alarm(int n) override;
    double inactive = 0;
};

// The new shoe's settlement of the hand on the table: a settled hand is credited once, open stakes
// of a hand not yet dealt go back into the wallet (and balance_won); then stakes, returns, flags and
// spot chips are cleared.
void refund_open_stakes();

// The place-your-bets chime that greets each new hand.
inline constexpr const char* kPlaceBetsSound = "snd_place_bets";

// Writes Normal_Play and Balance_Won, as the ledger would store them, when on the casino table.
void save_casino_wallet();

// Registers the kinds and paints their pictures.
void register_table_buttons();

}  // namespace tables
