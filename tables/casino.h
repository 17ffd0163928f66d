// The casino table (screen NormalPlay, mode "Normal_Play"): a table played with the persistent
// play-money wallet of Bug.ini, topped up for free every three days.
//
// A casino shoe starts with the set-up step obj_min_bet_selection, made by the shoe preparation in
// place of its ceremony: it loads the wallet, runs the three-day top-up, sets the limits and then
// starts the ceremony. The burn card then makes the controller obj_normal_ctrl, which resets the
// shoe's state, lays out the table five frames later and closes the side bets near the shoe's end.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/engine/engine.h"

namespace tables {

// The table limits of the casino table.
inline constexpr double kCasinoMinBet = 1000;
inline constexpr double kCasinoMaxBet = 1000000;
// From this card on the four natural side bets are closed for the rest of the shoe.
inline constexpr double kSideBetsCloseAt = 358;
// x of each chip selector slot 1..7 (1,000,000; 500; 1,000; 5,000; 25,000; 100,000; 250,000).
inline constexpr std::array<double, 8> kCasinoRackX = {0, 631, 181, 245, 309, 373, 452, 541};

// The set-up step of every casino shoe; it lives three frames. Timers: 1 load, 2 top-up, 3 hand-over.
class obj_min_bet_selection : public plat::Instance {
    BACCARAT_KIND(obj_min_bet_selection, plat::Instance)
public:
    void create() override;
    void alarm(int n) override;

private:
    bool topped_up_ = false;  // the top-up was granted: its message opens at the hand-over
    double amount_ = 0;
};

// True at the casino table while the wallet buys no chip and nothing is staked: DEAL is grey and
// takes no press, and the top-up notice says when the next free top-up comes.
bool casino_out_of_chips();

// The notice under the statistics board while the table is out of chips: no chip left to stake,
// and when the next free top-up comes (from the dates the set-up step read).
class obj_topup_notice : public plat::Instance {
    BACCARAT_KIND(obj_topup_notice, plat::Instance)
public:
    void create() override;
    void draw() override;
    const std::string& line() const { return line_; }  // the wait, as last drawn

private:
    int64_t shown_minute_ = -1;  // the text is made again only when the minute changes
    std::string line_;
};

// The casino table's controller, made by the burn card at (17, 0).
class obj_normal_ctrl : public plat::Instance {
    BACCARAT_KIND(obj_normal_ctrl, plat::Instance)
public:
    void create() override;
    void begin_step() override;
    void alarm(int n) override;  // 0: the table build; 8: nothing
};

// Fills the NormalPlay screen (bar, shoe preparation, dealing sequencer; banner and scoreboard panel;
// the honor rule on the app-wide object at every entry) and registers the kinds, the set-up step
// with the shoe preparation and the controller with the burn card.
void register_casino();

}  // namespace tables
