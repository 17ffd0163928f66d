/*
 * Deals baccarat hands from a laced card list, applying small stateless drawing rules to totals
 * kept modulo 10. One set of templates does the dealing for both list types, with card_in hiding
 * how their elements differ, and the public overloads only forward to it. The count of cards taken
 * is the only position carried from hand to hand. play_hand makes no length test of its own, so
 * can_deal has to pass before it.
 */
#include "core/rules/baccarat.h"

namespace core {

int add_to_total(int total, int value) { return (total + value) % 10; }

bool is_natural(int two_card_total) { return two_card_total >= 8; }

bool player_draws(int player_total) { return player_total <= 5; }

// A total of 7 falls to the default and stands; 8 and 9 never arrive from play_hand, where a
// natural ends the hand first.
bool banker_draws(int banker_total, int player_third_value) {
    const int v = player_third_value;
    switch (banker_total) {
        case 0:
        case 1:
        case 2: return true;
        case 3: return v != 8;
        case 4: return v >= 2 && v <= 7;
        case 5: return v >= 4 && v <= 7;
        case 6: return v == 6 || v == 7;
        default: return false;
    }
}

bool banker_draws_against_standing_player(int banker_total) { return banker_total <= 5; }

char decision_of(int player_total, int banker_total) {
    if (player_total > banker_total) return 'P';
    if (player_total < banker_total) return 'B';
    return 'T';
}

namespace {

Card card_in(const CardList& laced, std::size_t i) { return Card(laced[i]); }
Card card_in(const CardCodes& laced, std::size_t i) { return laced[i]; }

template <class List>
bool can_deal(const List& laced, int cards_taken) {
    // Six cards must remain even if the hand would use four: with 416 cards, 410 taken passes and
    // 411 does not. The wider type keeps the sum from overflowing, and the sign test protects the
    // later cast to size_t.
    return cards_taken >= 0 && static_cast<long long>(cards_taken) + kMaxCardsPerHand <=
                                   static_cast<long long>(laced.size());
}

// Plays the hand starting at laced[cards_taken] into h (a fresh Hand); the caller checked can_deal.
template <class List>
void play_hand(const List& laced, int cards_taken, Hand& h) {
    std::size_t next = static_cast<std::size_t>(cards_taken);
    // Each call advances next, so the order of the take calls is the dealing order.
    auto take = [&](Card& code, int& value) {
        code = card_in(laced, next++);
        value = card_value(code);
    };

    take(h.p1, h.p1_val);
    take(h.b1, h.b1_val);
    take(h.p2, h.p2_val);
    take(h.b2, h.b2_val);
    h.p_total = add_to_total(h.p1_val, h.p2_val);
    h.b_total = add_to_total(h.b1_val, h.b2_val);

    if (is_natural(h.p_total) || is_natural(h.b_total)) {
        h.natural = true;
    } else if (player_draws(h.p_total)) {
        h.player_drew = true;
        take(h.p3, h.p3_val);
        h.p_total = add_to_total(h.p_total, h.p3_val);
        // The Banker's rule reads its two-card total, which b_total still is.
        h.banker_drew = banker_draws(h.b_total, h.p3_val);
    } else {
        h.banker_drew = banker_draws_against_standing_player(h.b_total);
    }
    if (h.banker_drew) {
        take(h.b3, h.b3_val);
        h.b_total = add_to_total(h.b_total, h.b3_val);
    }

    h.decision = decision_of(h.p_total, h.b_total);
    h.cards_used = static_cast<int>(next) - cards_taken;
}

template <class List>
std::optional<Hand> deal_from(const List& laced, int cards_taken) {
    if (!can_deal(laced, cards_taken)) return std::nullopt;
    Hand h;
    play_hand(laced, cards_taken, h);
    return h;
}

template <class List>
void deal_all(const List& laced, DealtShoe& s) {
    // The output may hold an earlier shoe, so every field is set again; clear keeps the vector's
    // capacity.
    s.hands.clear();
    // A burn value of 7 puts the first hand at index 8. An empty list gives 0 and then no hands.
    s.first_card_at = laced.empty() ? 0 : 1 + burn_value(card_in(laced, 0));
    s.cards_taken = s.first_card_at;
    s.cut_hand = -1;
    s.hands.reserve(90);
    bool last_round_alert = false;
    while (true) {
        // A hand that starts with the alert raised is the last; the alert the current hand raises
        // only takes effect from the next one.
        const bool last_round = last_round_alert;
        if (!can_deal(laced, s.cards_taken)) break;
        // play_hand only ever raises the flags, so each hand needs a fresh element.
        Hand& hand = s.hands.emplace_back();
        play_hand(laced, s.cards_taken, hand);
        // Tested before the counter advances, because it needs the count from before this hand.
        const bool cut = brings_out_cut_card(s.cards_taken, hand.cards_used);
        s.cards_taken += hand.cards_used;
        if (last_round) break;
        if (cut) {
            last_round_alert = true;
            s.cut_hand = static_cast<int>(s.hands.size()) - 1;
        }
    }
}

}  // namespace

bool can_deal_hand(const CardList& laced, int cards_taken) { return can_deal(laced, cards_taken); }

std::optional<Hand> deal_hand(const CardList& laced, int cards_taken) { return deal_from(laced, cards_taken); }

bool brings_out_cut_card(int cards_taken, int cards_used) {
    // The counter only grows, so at most one hand in a shoe crosses the cut card: starting one
    // card short of it is true, starting exactly on it is false.
    return cards_taken < kCutCardNumber && cards_taken + cards_used >= kCutCardNumber;
}

DealtShoe deal_shoe(const CardList& laced) {
    DealtShoe s;
    deal_all(laced, s);
    return s;
}

DealtShoe deal_shoe(const CardCodes& laced) {
    DealtShoe s;
    deal_all(laced, s);
    return s;
}

void deal_shoe(const CardCodes& laced, DealtShoe& out) { deal_all(laced, out); }

}  // namespace core
