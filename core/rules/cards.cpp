#include "core/rules/cards.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace core {
namespace {

constexpr std::string_view kSuits = "shdc";
constexpr std::string_view kRanks = "123456789tjqk";
constexpr int kCodesPerLine = 13;

// The automatic cut card lands at 289 + [0, 249]; the shoe picture starts 206 units to its left.
constexpr int kAutoCutX = 289;
constexpr int kAutoCutSpan = 249;
constexpr int kAutoCutOffset = 206;
// A finger at x cuts the shoe at x - 150.
constexpr int kFingerCutOffset = 150;

int clamp_separator_value(int separator) { return std::clamp(separator, kSeparatorMin, kSeparatorMax); }

// The separator actually used on a list of n cards: the allowed range, kept so the chunk fits.
int effective_separator(int n, int separator) {
    return std::max(0, std::min(clamp_separator_value(separator), n - kLaceChunk));
}

// Text of each one-byte code: no card, the 52 faces in standard-deck order, the back.
constexpr std::array<std::string_view, Card::kBack + 1> kCodeTexts = [] {
    std::array<std::string_view, Card::kBack + 1> t{};
    constexpr std::string_view all = "s1s2s3s4s5s6s7s8s9stsjsqskh1h2h3h4h5h6h7h8h9hthjhqhk"
                                     "d1d2d3d4d5d6d7d8d9dtdjdqdkc1c2c3c4c5c6c7c8c9ctcjcqck";
    t[Card::kNone] = "";
    for (int i = 0; i < kDeckSize; ++i) t[i + 1] = all.substr(static_cast<std::size_t>(i) * 2, 2);
    t[Card::kBack] = kCardBack;
    return t;
}();

// Fisher-Yates from the back, drawing exactly as plat::Rng::shuffle does, on any run of elements.
template <class T>
void shuffle_run(T* v, std::size_t n, plat::Rng& rng) {
    for (std::size_t i = n; i > 1; --i) {
        const std::size_t j = static_cast<std::size_t>(rng.below(i));
        std::swap(v[i - 1], v[j]);
    }
}

// The lacing draws for a chunk of `chunk` cards laced into `kept` others: chunk card k goes in at
// a uniform position from 2 to the length the list has then (kept + k).
template <class Out>
void draw_lace_positions(int kept, int chunk, plat::Rng& rng, Out&& out) {
    for (int k = 0; k < chunk; ++k) {
        const int len = kept + k;
        out(k, static_cast<int>(rng.range(std::min(kLaceLowestInsert, len), len)));
    }
}

// Where each chunk card ends up once every later chunk card is inserted: an insertion at x moves
// every card standing at x or below it one place down.
void final_lace_positions(const int* lace_x, int chunk, int* final_at) {
    for (int k = 0; k < chunk; ++k) {
        int at = lace_x[k];
        for (int m = k + 1; m < chunk; ++m)
            if (lace_x[m] <= at) ++at;
        final_at[k] = at;
    }
}

// The laced list in one pass: chunk card k at final_at[k], the kept cards in order in the other
// places. kept(i) and chunk_card(k) give the cards; taken is scratch of n flags.
template <class T, class Kept, class Chunk>
void fill_laced(T* out, int n, const int* final_at, int chunk, unsigned char* taken, Kept&& kept,
                Chunk&& chunk_card) {
    std::fill(taken, taken + n, static_cast<unsigned char>(0));
    for (int k = 0; k < chunk; ++k) {
        out[final_at[k]] = chunk_card(k);
        taken[final_at[k]] = 1;
    }
    int next = 0;
    for (int i = 0; i < n; ++i)
        if (!taken[i]) out[i] = kept(next++);
}

template <class List>
List random_cut_list(const List& cards, int c) {
    c = std::clamp(c, kRandomCutMin, kRandomCutMax);
    c = std::min(c, static_cast<int>(cards.size()));
    List out;
    out.reserve(cards.size());
    out.insert(out.end(), cards.begin() + c, cards.end());
    out.insert(out.end(), cards.begin(), cards.begin() + c);
    return out;
}

template <class List>
List cut_list_for_lacing(const List& shoe, int separator) {
    const int n = static_cast<int>(shoe.size());
    if (n < kLaceChunk) return shoe;
    const int s = effective_separator(n, separator);
    List out;
    out.reserve(shoe.size());
    out.insert(out.end(), shoe.begin() + s + kLaceChunk, shoe.end());
    out.insert(out.end(), shoe.begin(), shoe.begin() + s);
    out.insert(out.end(), shoe.begin() + s, shoe.begin() + s + kLaceChunk);
    return out;
}

}  // namespace

Card::Card(std::string_view text) {
    if (text.size() == 2) {
        const auto suit = kSuits.find(text[0]);
        const auto rank = kRanks.find(text[1]);
        if (suit != std::string_view::npos && rank != std::string_view::npos)
            code_ = static_cast<std::uint8_t>(1 + suit * kRanks.size() + rank);
    } else if (text == kCardBack) {
        code_ = kBack;
    }
}

std::string_view Card::text() const { return code_ <= kBack ? kCodeTexts[code_] : std::string_view(); }

CardCodes to_codes(const CardList& texts) {
    CardCodes out;
    out.reserve(texts.size());
    for (const auto& t : texts) out.emplace_back(t);
    return out;
}

CardList to_texts(const CardCodes& codes) {
    CardList out;
    out.reserve(codes.size());
    for (Card c : codes) out.emplace_back(c.text());
    return out;
}

bool is_card_code(std::string_view code) {
    return code.size() == 2 && kSuits.find(code[0]) != std::string_view::npos &&
           kRanks.find(code[1]) != std::string_view::npos;
}

int card_value(std::string_view code) {
    if (!is_card_code(code)) return 0;
    return code[1] >= '1' && code[1] <= '9' ? code[1] - '0' : 0;
}

int burn_value(std::string_view code) {
    const int v = card_value(code);
    return v == 0 ? 10 : v;
}

CardList standard_deck() {
    CardList deck;
    deck.reserve(kDeckSize);
    for (char suit : kSuits)
        for (char rank : kRanks) deck.push_back(std::string{suit, rank});
    return deck;
}

std::vector<CardList> shuffle_eight_decks(CardList& deck, plat::Rng& rng) {
    std::vector<CardList> decks;
    decks.reserve(kShoeDecks);
    for (int i = 0; i < kShoeDecks; ++i) {
        rng.shuffle(deck);
        decks.push_back(deck);
    }
    return decks;
}

CardList join_decks(const std::vector<CardList>& decks) {
    CardList out;
    for (const auto& d : decks) out.insert(out.end(), d.begin(), d.end());
    return out;
}

void shuffle_times(CardList& cards, int times, plat::Rng& rng) {
    for (int i = 0; i < times; ++i) rng.shuffle(cards);
}

int draw_random_cut(plat::Rng& rng) { return static_cast<int>(rng.range(kRandomCutMin, kRandomCutMax)); }

CardList random_cut_at(const CardList& cards, int c) { return random_cut_list(cards, c); }
CardCodes random_cut_at(const CardCodes& cards, int c) { return random_cut_list(cards, c); }

ShoeBuild build_shoe(const CardList& deck, plat::Rng& rng) {
    ShoeBuild b;
    b.deck = deck;
    b.decks_made = shuffle_eight_decks(b.deck, rng);
    b.decks_order = b.decks_made;
    rng.shuffle(b.decks_order);
    b.joined = join_decks(b.decks_order);
    b.shuffled = b.joined;
    shuffle_times(b.shuffled, kShoeExtraShuffles, rng);
    b.cut = draw_random_cut(rng);
    b.shoe = random_cut_at(b.shuffled, b.cut);
    return b;
}

int clamp_separator(int separator) { return clamp_separator_value(separator); }

int separator_from_finger_x(double x) {
    if (!std::isfinite(x)) return kSeparatorMin;
    // Keep far-off values inside int before the clamp.
    const double whole = std::floor(std::clamp(x, -1e6, 1e6));
    return clamp_separator(static_cast<int>(whole) - kFingerCutOffset);
}

int draw_auto_separator(plat::Rng& rng) {
    const int x = kAutoCutX + static_cast<int>(rng.range(0, kAutoCutSpan));
    return x - kAutoCutOffset;
}

CardList cut_for_lacing(const CardList& shoe, int separator) { return cut_list_for_lacing(shoe, separator); }
CardCodes cut_for_lacing(const CardCodes& shoe, int separator) { return cut_list_for_lacing(shoe, separator); }

Laced lace(const CardList& cut_shoe, plat::Rng& rng) {
    Laced r;
    r.cut_shoe = cut_shoe;
    const int n = static_cast<int>(cut_shoe.size());
    const int chunk = std::min(kLaceChunk, n);
    const int kept = n - chunk;
    r.chunk.assign(cut_shoe.end() - chunk, cut_shoe.end());
    r.lace_x.resize(static_cast<std::size_t>(chunk));
    draw_lace_positions(kept, chunk, rng, [&](int k, int at) { r.lace_x[static_cast<std::size_t>(k)] = at; });
    std::array<int, kLaceChunk> final_at{};
    final_lace_positions(r.lace_x.data(), chunk, final_at.data());
    r.laced.resize(static_cast<std::size_t>(n));
    std::vector<unsigned char> taken(static_cast<std::size_t>(n));
    fill_laced(
        r.laced.data(), n, final_at.data(), chunk, taken.data(),
        [&](int i) -> const std::string& { return cut_shoe[static_cast<std::size_t>(i)]; },
        [&](int k) -> const std::string& { return r.chunk[static_cast<std::size_t>(k)]; });
    return r;
}

Laced cut_and_lace(const CardList& shoe, int separator, plat::Rng& rng) {
    Laced r = lace(cut_for_lacing(shoe, separator), rng);
    r.separator = effective_separator(static_cast<int>(shoe.size()), separator);
    return r;
}

int cards_taken_by_burn(const CardList& laced) {
    if (laced.empty()) return 0;
    return 1 + burn_value(laced.front());
}

CardCodes standard_deck_codes() {
    CardCodes deck;
    deck.reserve(kDeckSize);
    for (int i = 1; i <= kDeckSize; ++i) deck.push_back(Card::from_byte(static_cast<std::uint8_t>(i)));
    return deck;
}

void prepare_shoe_codes(ShoeCodes& out, plat::Rng& rng) {
    // The eight deck shuffles, each copied into its place in the shoe, then the decks' order
    // shuffled by swapping whole decks: the draws of build_shoe, without its copies.
    std::array<Card, kShoeSize> shoe;
    std::array<Card, kDeckSize> deck;
    for (int i = 0; i < kDeckSize; ++i) deck[static_cast<std::size_t>(i)] = Card::from_byte(static_cast<std::uint8_t>(i + 1));
    for (int d = 0; d < kShoeDecks; ++d) {
        shuffle_run(deck.data(), deck.size(), rng);
        std::copy(deck.begin(), deck.end(), shoe.begin() + d * kDeckSize);
    }
    for (std::size_t i = kShoeDecks; i > 1; --i) {
        const std::size_t j = static_cast<std::size_t>(rng.below(i));
        std::swap_ranges(shoe.begin() + static_cast<std::ptrdiff_t>((i - 1) * kDeckSize),
                         shoe.begin() + static_cast<std::ptrdiff_t>(i * kDeckSize),
                         shoe.begin() + static_cast<std::ptrdiff_t>(j * kDeckSize));
    }
    for (int t = 0; t < kShoeExtraShuffles; ++t) shuffle_run(shoe.data(), shoe.size(), rng);
    out.cut = draw_random_cut(rng);
    out.separator = effective_separator(kShoeSize, draw_auto_separator(rng));

    // The random cut and the user's cut together are one rotation: the cut shoe is the shuffled
    // shoe from card rot on, and its last 52 cards are the chunk.
    const auto rot = static_cast<std::ptrdiff_t>((out.cut + out.separator + kLaceChunk) % kShoeSize);
    std::rotate(shoe.begin(), shoe.begin() + rot, shoe.end());
    constexpr int kept = kShoeSize - kLaceChunk;
    // Lacing: the kept cards in order, then each chunk card put in at its drawn place, the cards
    // from that place on moving one down (a byte move of at most the shoe: cheaper than working
    // out the final places first).
    out.laced.resize(kShoeSize);
    Card* laced = out.laced.data();
    std::copy(shoe.begin(), shoe.begin() + kept, laced);
    draw_lace_positions(kept, kLaceChunk, rng, [&](int k, int at) {
        out.lace_x[static_cast<std::size_t>(k)] = at;
        std::copy_backward(laced + at, laced + kept + k, laced + kept + k + 1);
        laced[at] = shoe[static_cast<std::size_t>(kept + k)];
    });
    out.first_hand_at = 1 + burn_value(out.laced.front());
}

PreparedShoe prepare_shoe_random_cut(plat::Rng& rng) {
    PreparedShoe p;
    p.build = build_shoe(standard_deck(), rng);
    p.laced = cut_and_lace(p.build.shoe, draw_auto_separator(rng), rng);
    p.first_hand_at = cards_taken_by_burn(p.laced.laced);
    return p;
}

namespace {

template <class List>
std::string dump(const List& cards, bool final_break) {
    std::string out;
    out.reserve(cards.size() * 3 + cards.size() / kCodesPerLine + 2);
    for (std::size_t i = 0; i < cards.size(); ++i) {
        if constexpr (std::is_same_v<List, CardCodes>) out += cards[i].text();
        else out += cards[i];
        const bool line_end = (i + 1) % kCodesPerLine == 0;
        out += line_end ? '\n' : ',';
    }
    if (final_break) out += '\n';
    return out;
}

}  // namespace

std::string dump_text(const CardList& cards) { return dump(cards, true); }
std::string dump_text_fixed(const CardList& cards) { return dump(cards, false); }
std::string dump_text(const CardCodes& cards) { return dump(cards, true); }
std::string dump_text_fixed(const CardCodes& cards) { return dump(cards, false); }

}  // namespace core
