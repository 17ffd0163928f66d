// Card codes, the standard deck, the eight-deck shoe and its preparation (shuffles, random cut,
// the user's cut, lacing, burn) and the text dumps of the card lists.
//
// Everything here is a plain function on lists of card codes. Randomness comes only from the
// plat::Rng passed in, so a seed gives the same shoe on every platform; the caller decides when a
// generator is seeded (the app reseeds from entropy at every shoe, tests use fixed seeds).
#pragma once
#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/random.h"

namespace core {

// A card code: suit letter "s", "h", "d" or "c", then rank "1" to "9", "t", "j", "q" or "k".
// The one-character code "0" is the card back.
using CardList = std::vector<std::string>;

inline constexpr std::string_view kCardBack = "0";
inline constexpr int kDeckSize = 52;
inline constexpr int kShoeDecks = 8;
inline constexpr int kShoeSize = kDeckSize * kShoeDecks;  // 416
inline constexpr int kShoeExtraShuffles = 14;
// The random cut of the shoe build moves the first c cards to the bottom, c in [3, 363].
inline constexpr int kRandomCutMin = 3;
inline constexpr int kRandomCutMax = 363;
// The lacing cut: a 52-card chunk starting at `separator` goes to the bottom and is laced back in.
inline constexpr int kLaceChunk = 52;
inline constexpr int kSeparatorMin = 83;
inline constexpr int kSeparatorMax = 333;
// Laced cards never go above this position, so the turned card and the first burned card stay put.
inline constexpr int kLaceLowestInsert = 2;
// The card whose number (1-based count of cards taken) reaches this brings out the cut card.
inline constexpr int kCutCardNumber = 402;

// Names of the dump files written during a shoe's preparation (never read back by the app).
namespace dump_file {
inline constexpr const char* kStandardDeck = "A_standard_deck.txt";
inline constexpr const char* kEightDecks = "0 - eight decks.txt";
inline constexpr const char* kEightShuffledDecks = "1 - eight shuffled decks.txt";
inline constexpr const char* kJoinedShoe = "2 - Shoe list.txt";
inline constexpr const char* kShuffledShoe = "3 - Shoe list shufled x14.txt";
inline constexpr const char* kRandomCutShoe = "4 - Shoe list random cut.txt";
inline constexpr const char* kShoeList = "Shoe_list.txt";
inline constexpr const char* kCutShoeFirst = "Cut_shoe_first.txt";
inline constexpr const char* kCutShoe = "Cut_shoe.txt";
inline constexpr const char* kLaceChunk = "lace chunk (52 cards).txt";
inline constexpr const char* kLacedShoe = "Laced_Shoe.txt";
}  // namespace dump_file

// ---- Cards -------------------------------------------------------------------------------------

// True for the 52 face codes (not for the back "0").
bool is_card_code(std::string_view code);
// Baccarat value: ace to nine their digit, ten and court cards 0. The back and unknown codes are 0.
int card_value(std::string_view code);
// Number of cards burned under a turned card: its value, a 0 counting as 10 (1..10).
int burn_value(std::string_view code);

// ---- Cards as one-byte codes -----------------------------------------------------------------------

// One card in one byte, for the rules' own work (shuffles, cuts, lacing, dealing): 0 is no card,
// 1 to 52 the faces in standard-deck order (suit by suit, ace to king), 53 the back. Texts are
// made only where a dump file or the screen shows a card.
class Card {
public:
    static constexpr std::uint8_t kNone = 0;
    static constexpr std::uint8_t kBack = 53;

    constexpr Card() = default;
    // From a text code: a face code, the back "0"; any other text is no card.
    explicit Card(std::string_view text);
    static constexpr Card from_byte(std::uint8_t b) { return Card(b, 0); }
    Card& operator=(std::string_view text) { return *this = Card(text); }

    constexpr std::uint8_t byte() const { return code_; }
    constexpr bool empty() const { return code_ == kNone; }
    constexpr bool is_face() const { return code_ >= 1 && code_ <= kDeckSize; }
    // The text code: "s1" .. "ck", "0" for the back, "" for no card.
    std::string_view text() const;
    operator std::string() const { return std::string(text()); }

    friend constexpr bool operator==(Card a, Card b) { return a.code_ == b.code_; }
    friend bool operator==(Card a, std::string_view text) { return a.text() == text; }
    friend constexpr bool operator<(Card a, Card b) { return a.code_ < b.code_; }
    friend std::ostream& operator<<(std::ostream& o, Card c) { return o << c.text(); }

private:
    constexpr Card(std::uint8_t b, int) : code_(b) {}
    std::uint8_t code_ = kNone;
};
static_assert(sizeof(Card) == 1);

using CardCodes = std::vector<Card>;

// Baccarat value of each code: ace to nine their digit, tens and courts 0; no card and the back 0.
inline constexpr std::array<std::uint8_t, Card::kBack + 1> kCodeValues = [] {
    std::array<std::uint8_t, Card::kBack + 1> v{};
    for (int i = 0; i < kDeckSize; ++i) v[i + 1] = static_cast<std::uint8_t>(i % 13 < 9 ? i % 13 + 1 : 0);
    return v;
}();

// Baccarat value and burn count of a code, as for the text codes (no card and the back: 0 and 10).
// Inline: the dealing rules ask for them card by card.
inline int card_value(Card c) { return c.byte() <= Card::kBack ? kCodeValues[c.byte()] : 0; }
inline int burn_value(Card c) {
    const int v = card_value(c);
    return v == 0 ? 10 : v;
}
// Code by code, and back; a text that is no card code becomes no card (text "").
CardCodes to_codes(const CardList& texts);
CardList to_texts(const CardCodes& codes);

// ---- Deck and shoe build -------------------------------------------------------------------------

// The 52 codes by suit "s", "h", "d", "c", each suit from rank 1 up to "k".
CardList standard_deck();

// Every stage of a shoe build, for the dumps and for tests. `shoe` is the final shoe list.
struct ShoeBuild {
    CardList deck;                      // the standard deck after its eight in-place shuffles
    std::vector<CardList> decks_made;   // the eight shuffled decks, in the order they were made
    std::vector<CardList> decks_order;  // the same decks after their order was shuffled
    CardList joined;                    // the eight decks joined (416 cards)
    CardList shuffled;                  // after fourteen successive shuffles
    int cut = kRandomCutMin;            // the random cut drawn
    CardList shoe;                      // after the random cut
};

// Shuffles `deck` in place eight times, keeping a copy after each shuffle.
std::vector<CardList> shuffle_eight_decks(CardList& deck, plat::Rng& rng);
CardList join_decks(const std::vector<CardList>& decks);
// `times` successive Fisher-Yates shuffles of the whole list.
void shuffle_times(CardList& cards, int times, plat::Rng& rng);
// A uniform cut in [kRandomCutMin, kRandomCutMax].
int draw_random_cut(plat::Rng& rng);
// The cards from position c to the end, then positions 0 to c - 1; c is clamped to the random
// cut's range (and to the list, for lists shorter than a shoe).
CardList random_cut_at(const CardList& cards, int c);
// The whole build from a standard deck: eight deck shuffles, deck order shuffle, join, fourteen
// shuffles, random cut, drawn from `rng` in that order.
ShoeBuild build_shoe(const CardList& deck, plat::Rng& rng);

// ---- Cut and lacing --------------------------------------------------------------------------------

int clamp_separator(int separator);
// The cut a finger at x makes on the shuffling shoe: x as a whole number (floor) minus 150, clamped.
int separator_from_finger_x(double x);
// The automatic cut position: a card placed at 289 + [0, 249] units, less 206 (83..332).
int draw_auto_separator(plat::Rng& rng);

// The shoe after the user's cut: positions separator + 52 to the end, then 0 to separator - 1,
// then the chunk separator to separator + 51 at the bottom. The separator is clamped first (and,
// on a list shorter than a shoe, kept low enough for the chunk to fit).
CardList cut_for_lacing(const CardList& shoe, int separator);

struct Laced {
    int separator = kSeparatorMin;  // after clamping
    CardList cut_shoe;              // the shoe after the cut, chunk last
    CardList chunk;                 // the last 52 cards of cut_shoe
    CardList laced;                 // the dealing order
    std::vector<int> lace_x;        // insertion position of each chunk card, in chunk order
};

// Laces the last 52 cards of `cut_shoe` back in: the other cards stay in order, then each chunk card
// in turn is inserted at a uniform position from 2 to the current length (the top draw appends).
Laced lace(const CardList& cut_shoe, plat::Rng& rng);
// The user's cut at `separator` followed by the lacing.
Laced cut_and_lace(const CardList& shoe, int separator, plat::Rng& rng);

// Cards taken before the first hand: the turned card and burn_value(turned) burned cards.
// This is the card counter's value when dealing starts; the first hand begins at that position.
int cards_taken_by_burn(const CardList& laced);

// A whole shoe made ready for dealing from a random cut: build, automatic separator, lacing.
struct PreparedShoe {
    ShoeBuild build;
    Laced laced;
    int first_hand_at = 0;  // cards_taken_by_burn(laced.laced)
};
PreparedShoe prepare_shoe_random_cut(plat::Rng& rng);

// The same shoe from the same draws on codes, made in place: the decks are shuffled in the shoe's
// own storage, the random cut and the user's cut are one rotation, the lacing is one pass, and no
// stage is kept. For any path that writes no dump of the stages (the benchmarks); the app's shown
// preparation, which dumps every stage, uses the functions above.
struct ShoeCodes {
    CardCodes laced;                         // the dealing order
    int cut = kRandomCutMin;                 // the random cut drawn
    int separator = kSeparatorMin;           // the automatic cut
    std::array<int, kLaceChunk> lace_x{};    // insertion position of each chunk card
    int first_hand_at = 0;                   // cards_taken_by_burn(laced)
};
// Refills `out` (its storage is reused) with the shoe prepare_shoe_random_cut(rng) makes.
void prepare_shoe_codes(ShoeCodes& out, plat::Rng& rng);
CardCodes standard_deck_codes();
CardCodes random_cut_at(const CardCodes& cards, int c);
CardCodes cut_for_lacing(const CardCodes& shoe, int separator);

// ---- Dumps -----------------------------------------------------------------------------------------

// A list as dumped while the shoe is prepared: codes 13 to a line, a comma after every code that
// does not end a line, and one more line break after the last code (an empty line after a full
// last line). Lists dumped one after another into one file simply follow each other.
std::string dump_text(const CardList& cards);
// The same layout without the extra line break after the last code (the standard deck, the final
// shoe list and the lace chunk).
std::string dump_text_fixed(const CardList& cards);
std::string dump_text(const CardCodes& cards);
std::string dump_text_fixed(const CardCodes& cards);

}  // namespace core
