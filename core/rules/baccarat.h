// The baccarat drawing rules and the dealing of hands from a laced shoe, as plain functions.
//
// Card order of a hand: Player 1, Banker 1, Player 2, Banker 2, then the Player's third card if the
// Player draws, then the Banker's third card if the Banker draws. A hand takes 4 to 6 cards.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/rules/cards.h"

namespace core {

// The most cards one hand can take; never start a hand with fewer left in the shoe.
inline constexpr int kMaxCardsPerHand = 6;

// (a + b) modulo 10, for card values and totals 0..9.
int add_to_total(int total, int value);
// A two-card total of 8 or 9.
bool is_natural(int two_card_total);
// The Player, with no natural on the table, draws on 0 to 5 and stands on 6 or 7.
bool player_draws(int player_total);
// The Banker's rule after the Player drew, on the Banker's two-card total and the value (not the
// total) of the Player's third card.
bool banker_draws(int banker_total, int player_third_value);
// The Banker's rule when the Player stood: draws on 0 to 5.
bool banker_draws_against_standing_player(int banker_total);
// 'P' when the Player's total is higher, 'B' when the Banker's is, 'T' on equal totals.
char decision_of(int player_total, int banker_total);

struct Hand {
    // Codes of the cards dealt; p3 and b3 stay empty (no card) when that third card was not dealt.
    Card p1, b1, p2, b2, p3, b3;
    int p1_val = 0, b1_val = 0, p2_val = 0, b2_val = 0, p3_val = 0, b3_val = 0;
    int p_total = 0, b_total = 0;  // final totals
    bool natural = false;          // a two-card 8 or 9 on either side ended the hand
    bool player_drew = false;
    bool banker_drew = false;
    char decision = 'T';  // 'P', 'B' or 'T'
    int cards_used = 4;   // 4, 5 or 6
};

// True when a hand may start with `cards_taken` cards already taken from `laced`: at least
// kMaxCardsPerHand remain.
bool can_deal_hand(const CardList& laced, int cards_taken);

// Plays one whole hand whose first card is `laced[cards_taken]` (cards_taken = the card counter
// before the hand). Empty when can_deal_hand is false, so no read ever passes the end of the list.
std::optional<Hand> deal_hand(const CardList& laced, int cards_taken);

// True when the hand taking cards numbered cards_taken + 1 to cards_taken + cards_used (1-based)
// takes card kCutCardNumber: the cut card comes out and the next hand is the last.
bool brings_out_cut_card(int cards_taken, int cards_used);

struct DealtShoe {
    std::vector<Hand> hands;
    int first_card_at = 0;  // the card counter before the first hand (turned card and burn)
    int cut_hand = -1;      // index of the hand that brought out the cut card, -1 if none did
    int cards_taken = 0;    // the card counter after the last hand
};

// Deals a laced shoe from the burn to its end: hands follow one another until the hand after the
// one that brings out the cut card. Stops early only if a hand could not start (a list shorter than
// a shoe).
DealtShoe deal_shoe(const CardList& laced);
DealtShoe deal_shoe(const CardCodes& laced);
// The same into `out`, reusing its storage (no allocation once its hand list has grown).
void deal_shoe(const CardCodes& laced, DealtShoe& out);

}  // namespace core
