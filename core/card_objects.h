// The hand in play: the six card objects, the first four cards and their totals, the scoreboard
// entry of each decision, the completion of a hand by mode, the totals display and the cut card.
//
// A hand starts when a dealer creates obj_P1 at x 736. Player 1, Banker 1, Player 2 and Banker 2
// slide in, each creating the next on arrival; two frames after Banker 2 lands the first-four-cards
// step turns them, totals them and either completes the hand on a natural or hands it to the
// drawing step of the dealing sequencer (core/sequencer.h). Every decision about drawing comes from
// core/rules/baccarat.h; these objects only sequence it on screen.
#pragma once
#include <functional>
#include <string>

#include "core/dealing.h"
#include "core/rules/baccarat.h"
#include "platform/engine/engine.h"

// The shoe's natural side-bet badges of the tables (empty handle: none).
namespace g {
inline plat::Handle<> p9_outcome, b9_outcome, p8_outcome, b8_outcome;
}

namespace core {

inline constexpr double kCardEntryX = 736;
inline constexpr double kCardRowY = 100;  // + y0: the top edge of the cards
// The card that raises this count is followed by exactly one more hand.
inline constexpr double kDealGuardCards = kMaxCardsPerHand;

// What the tables give the dealing: their settlement scripts, clear buttons and lose badges, and the
// chips of a natural spot leaving the table. Each table subsystem sets its own when it registers;
// an unset service does nothing.
struct table_services {
    std::function<void()> process_naturals, process_other_bets;      // practice, casino, junket
    std::function<void()> process_naturals_L, process_other_bets_L;  // eights
    std::function<void()> make_clear_button, make_clear_button_J, make_clear_button_L;
    // The lose badge of a staked natural spot at a place; the dealing keeps it in the spot's
    // outcome handle.
    std::function<plat::Instance*(double x, double y)> make_lose_badge;
    // Sends the chips of natural spot 0..3 (Player 9, Banker 9, Player 8, Banker 8) off the table.
    std::function<void(int spot)> send_spot_chips_off;
};
inline table_services tables;

// Makes a mode's controller at (17, 0) when the shoe is ready: each subsystem registers the
// controller of its modes ("Simulator", "Brixel", "Advisory_Play", ...).
void register_mode_controller(const std::string& mode, std::function<plat::Instance*()> make);
plat::Instance* create_mode_controller(const std::string& mode);

// A finished hand as the objects dealt it: the codes the cards show, their values, the totals and
// the decision, with the card counter before its first card. Tests and tools may listen.
inline std::function<void(const Hand& hand, int cards_before)> on_hand_dealt;

// A card of the hand in play: it slides from x 736 to its place on the row at `card_speed` a frame
// and acts once on arrival. `spr` is the code it shows ("0": the back).
class card_object : public plat::Instance {
    BACCARAT_KIND(card_object, plat::Instance)
public:
    void create() override;
    void begin_step() override;
    void step() override;
    void draw() override;
    void screen_end() override { plat::instance_destroy(this); }
    void game_end() override { plat::instance_destroy(this); }

    virtual double target_x() const = 0;
    virtual void arrive() {}

    std::string spr = "0";
    double move_done = 0;

protected:
    // Shows the back on the row (creation steps 3 and 4).
    void place_as_back();
    // Counts the card and, at card 402, brings out the cut card and the last-round alert; the first
    // card of a hand settles the last-round flags first (creation steps 5 to 8).
    void take_card(bool first_of_hand);

private:
    // The picture of `spr`, looked up by name only when `spr` changes (it is shown every frame).
    void show_spr();
    std::string shown_spr_;
    const plat::Sprite* shown_ = nullptr;
};

class obj_P1 : public card_object {
    BACCARAT_KIND(obj_P1, card_object)
public:
    void create() override;
    double target_x() const override { return 64; }
    void arrive() override;
};
class obj_B1 : public card_object {
    BACCARAT_KIND(obj_B1, card_object)
public:
    double target_x() const override { return 368; }
    void arrive() override;
};
class obj_P2 : public card_object {
    BACCARAT_KIND(obj_P2, card_object)
public:
    double target_x() const override { return 144; }
    void arrive() override;
};
class obj_B2 : public card_object {
    BACCARAT_KIND(obj_B2, card_object)
public:
    double target_x() const override { return 448; }
    void arrive() override { alarm_set(0, 2); }
    void alarm(int n) override;
};
class obj_P3 : public card_object {
    BACCARAT_KIND(obj_P3, card_object)
public:
    double target_x() const override { return 224; }
};
class obj_B3 : public card_object {
    BACCARAT_KIND(obj_B3, card_object)
public:
    double target_x() const override { return 528; }
};

// The two totals: Player blue left of the Player's cards, Banker red right of the Banker's. Hidden
// until the first four cards are turned; its creation sets both totals to 0.
class obj_scores : public plat::Instance {
    BACCARAT_KIND(obj_scores, plat::Instance)
public:
    void create() override;
    void draw() override;
};

// The cut card, out when card 402 is dealt: shown at (300, y0+96) for 120 frames, with its sound
// after 10.
class obj_black_card : public plat::Instance {
    BACCARAT_KIND(obj_black_card, plat::Instance)
public:
    void create() override;
    void alarm(int n) override;
};

// ---- scripts of the hand ----
void script_process_1st_4_cards();      // every dealing mode but the eights table
void script_NEW_process_1st_4_cards();  // the eights table
// Enters the hand's decision on the scoreboard and counts the Player and Banker wins.
void script_process_scoreboard();

// How a hand ended, for its completion.
enum class hand_end { natural, both_stood, third_card };
// The completion of a hand by mode, after its scoreboard entry.
void complete_hand(hand_end how);
// The end-of-shoe advice, computed once in the hand completed while the cut card is out; in the
// shoe simulator also shown 30 frames later.
void advice_check();

// Arms a timer of the first instance of a kind named so, when one exists.
void arm_timer(const char* kind, int n, double frames);
// Plays the card sound while the sound gate is open.
void card_sound();

// Registers the card art and the sounds of the dealing.
void register_card_art();

}  // namespace core
