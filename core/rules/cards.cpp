#include "core/rules/cards.h"

#include <algorithm>
#include <cmath>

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

}  // namespace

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

CardList random_cut_at(const CardList& cards, int c) {
    c = std::clamp(c, kRandomCutMin, kRandomCutMax);
    c = std::min(c, static_cast<int>(cards.size()));
    CardList out;
    out.reserve(cards.size());
    out.insert(out.end(), cards.begin() + c, cards.end());
    out.insert(out.end(), cards.begin(), cards.begin() + c);
    return out;
}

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

CardList cut_for_lacing(const CardList& shoe, int separator) {
    const int n = static_cast<int>(shoe.size());
    if (n < kLaceChunk) return shoe;
    const int s = effective_separator(n, separator);
    CardList out;
    out.reserve(shoe.size());
    out.insert(out.end(), shoe.begin() + s + kLaceChunk, shoe.end());
    out.insert(out.end(), shoe.begin(), shoe.begin() + s);
    out.insert(out.end(), shoe.begin() + s, shoe.begin() + s + kLaceChunk);
    return out;
}

Laced lace(const CardList& cut_shoe, plat::Rng& rng) {
    Laced r;
    r.cut_shoe = cut_shoe;
    const std::size_t chunk = std::min<std::size_t>(kLaceChunk, cut_shoe.size());
    const auto chunk_begin = cut_shoe.end() - static_cast<std::ptrdiff_t>(chunk);
    r.chunk.assign(chunk_begin, cut_shoe.end());
    r.laced.assign(cut_shoe.begin(), chunk_begin);
    r.laced.reserve(cut_shoe.size());
    r.lace_x.reserve(chunk);
    for (const auto& card : r.chunk) {
        const int len = static_cast<int>(r.laced.size());
        const int at = static_cast<int>(rng.range(std::min(kLaceLowestInsert, len), len));
        r.lace_x.push_back(at);
        r.laced.insert(r.laced.begin() + at, card);
    }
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

PreparedShoe prepare_shoe_random_cut(plat::Rng& rng) {
    PreparedShoe p;
    p.build = build_shoe(standard_deck(), rng);
    p.laced = cut_and_lace(p.build.shoe, draw_auto_separator(rng), rng);
    p.first_hand_at = cards_taken_by_burn(p.laced.laced);
    return p;
}

namespace {

std::string dump(const CardList& cards, bool final_break) {
    std::string out;
    out.reserve(cards.size() * 3 + cards.size() / kCodesPerLine + 2);
    for (std::size_t i = 0; i < cards.size(); ++i) {
        out += cards[i];
        const bool line_end = (i + 1) % kCodesPerLine == 0;
        out += line_end ? '\n' : ',';
    }
    if (final_break) out += '\n';
    return out;
}

}  // namespace

std::string dump_text(const CardList& cards) { return dump(cards, true); }
std::string dump_text_fixed(const CardList& cards) { return dump(cards, false); }

}  // namespace core
