/*
 * Builds the shoe, hands out its cards by position and paints their pictures.
 * script_generate_shoe_list turns one deck into a shuffled and cut g::shoe_list, and
 * script_arrange_cut_shoe turns that into g::laced_shoe, the list card_at deals from, so they must
 * run in that order. The main stages are also dumped to files, but nothing here reads a dump back.
 * release_shoe_build may drop the early lists once the laced shoe stands.
 */
#include "core/dealing.h"

#include "core/card_objects.h"
#include "core/sequencer.h"
#include "core/shoe_prep.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

#include "platform/engine/gfx.h"
#include "platform/engine/sprite.h"
#include "platform/random.h"
#include "platform/storage.h"
#include "platform/vars.h"
#include "shell/look.h"

namespace core {
namespace {

// Commas stand between entries only, and an empty list gives an empty text.
std::string list_text(const CardList& l) {
    std::string s;
    for (size_t i = 0; i < l.size(); ++i) {
        if (i) s += ',';
        s += l[i];
    }
    return s;
}

// A fixed-layout file: replaced whole, without the trailing empty line. The replace is atomic, so
// a kill leaves the old dump or the new one, never a part. A failed write is told by the storage
// layer; the shoe does not depend on its dumps.
void save_fixed(const CardList& list, const char* file_name) {
    (void)plat::file_write(file_name, dump_text_fixed(list));
}

// ---- card art ----

constexpr double kCardW = 76, kCardH = 106;

// Every letter other than s, h and d gives the club, so the code must be checked beforehand.
const char* suit_glyph(char suit) {
    switch (suit) {
        case 's': return "\u2660";
        case 'h': return "\u2665";
        case 'd': return "\u2666";
        default: return "\u2663";
    }
}

// The ace is stored as '1' and the ten as 't', which keeps each rank to one character; the digits
// stand for themselves.
std::string rank_text(char rank) {
    switch (rank) {
        case '1': return "A";
        case 't': return "10";
        case 'j': return "J";
        case 'q': return "Q";
        case 'k': return "K";
        default: return std::string(1, rank);
    }
}

void paint_face(const std::string& code) {
    plat::Gfx& g = plat::gfx();
    // The suit comes first: "ht" is the ten of hearts and "s1" the ace of spades. Both characters
    // are read unchecked, so card_sprite tests the code before it asks for a face.
    const char suit = code[0], rank = code[1];
    const uint32_t ink = (suit == 'h' || suit == 'd') ? look::banker_red : look::ink;
    g.round_rect(1, 2, kCardW - 1, kCardH, 7, 0x000000, 0.25);  // shadow
    g.round_rect(0, 0, kCardW - 2, kCardH - 2, 7, look::card);
    g.round_rect(0, 0, kCardW - 2, kCardH - 2, 7, 0xB9B09A, 1, true, 1.2);
    plat::TextStyle corner{plat::Face::SansBold, 15, ink, 1, plat::HAlign::Center, plat::VAlign::Top};
    // Fitted to the corner (3 to 23): at some pixel sizes the font's "10" is wider than its 15 points.
    g.text(13, 4, rank_text(rank), look::fitted(rank_text(rank), corner, 20));
    plat::TextStyle small{plat::Face::Sans, 13, ink, 1, plat::HAlign::Center, plat::VAlign::Top};
    g.text(13, 24, suit_glyph(suit), small);
    const bool court = rank == 'j' || rank == 'q' || rank == 'k';
    if (court) {
        // A gold-framed panel carries the court letter over the suit.
        g.round_rect(22, 20, kCardW - 10, kCardH - 12, 4, ink, 0.08);
        g.round_rect(22, 20, kCardW - 10, kCardH - 12, 4, look::gold_mid, 1, true, 1.5);
        plat::TextStyle big{plat::Face::SerifBold, 26, ink, 1, plat::HAlign::Center, plat::VAlign::Middle};
        // The panel runs from 22 to 66, so its letter and suit are centred at 44.
        g.text((22 + kCardW - 10) / 2, 44, rank_text(rank), big);
        plat::TextStyle pip{plat::Face::Sans, 18, ink, 1, plat::HAlign::Center, plat::VAlign::Middle};
        g.text((22 + kCardW - 10) / 2, 74, suit_glyph(suit), pip);
    } else {
        plat::TextStyle big{plat::Face::Sans, 38, ink, 1, plat::HAlign::Center, plat::VAlign::Middle};
        g.text(kCardW / 2 + 6, kCardH / 2 + 6, suit_glyph(suit), big);
    }
}

void paint_back() {
    plat::Gfx& g = plat::gfx();
    g.round_rect(1, 2, kCardW - 1, kCardH, 7, 0x000000, 0.25);
    g.round_rect(0, 0, kCardW - 2, kCardH - 2, 7, 0xF4EEDC);
    g.round_rect(4, 4, kCardW - 6, kCardH - 6, 5, look::navy);
    g.gradient_rect(8, 8, kCardW - 10, kCardH - 10, 0x1E3370, 0x0D1838);
    // A lattice of gold diamonds.
    for (double cy = 16; cy < kCardH - 12; cy += 14)
        for (double cx = 15; cx < kCardW - 12; cx += 12) {
            // Two triangles on a shared base make one diamond, 8 wide and 10 high. The steps give
            // columns 15 to 63 and rows 16 to 86, five by six.
            g.triangle(cx, cy - 5, cx + 4, cy, cx - 4, cy, look::gold_mid, 0.55);
            g.triangle(cx, cy + 5, cx + 4, cy, cx - 4, cy, look::gold_mid, 0.55);
        }
    g.round_rect(8, 8, kCardW - 10, kCardH - 10, 3, look::gold_mid, 1, true, 1.5);
    // Painted after the lattice, so the disc covers the diamonds in the middle of the card.
    g.circle((kCardW - 2) / 2, (kCardH - 2) / 2, 11, look::navy);
    g.circle((kCardW - 2) / 2, (kCardH - 2) / 2, 11, look::gold_mid, 1, 2);
}

}  // namespace

void reseed_shoe_rng() {
    // A fixed seed is left alone, so that such a run can deal the same shoes again.
    if (plat::rng_seed_fixed()) return;
    std::random_device rd;
    const uint64_t t = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // One draw of the random device gives 32 bits, so two of them fill the upper and lower halves
    // of the seed. The clock is mixed in because the standard allows a random_device that repeats
    // its sequence.
    plat::rng().seed_with((static_cast<uint64_t>(rd()) << 32) ^ rd() ^ t);
}

void script_save_list(const CardList& list, const std::string& file_name, double append) {
    // Replacing or adding, each in one atomic replace of the whole file.
    if (append == 0) (void)plat::file_write(file_name, dump_text(list));
    else (void)plat::file_append(file_name, dump_text(list));
}

namespace {
// The eight decks as one dump, deck after deck: the text the eight appends of one deck each would
// leave, written in one replace so that a kill leaves the old dump or the whole new one.
void save_decks(const std::vector<CardList>& decks, const std::string& file_name) {
    std::string text;
    for (const CardList& d : decks) text += dump_text(d);
    (void)plat::file_write(file_name, text);
}
}  // namespace

void script_generate_deck() {
    g::standard_deck = standard_deck();
    save_fixed(g::standard_deck, dump_file::kStandardDeck);
}

// Every random step below draws from the same generator in turn. With a fixed seed, adding,
// dropping or moving one of them changes this shoe and those after it.
void script_generate_shoe_list() {
    reseed_shoe_rng();
    // release_shoe_build empties the deck, so a later shoe makes it again here, without a new
    // dump.
    if (g::standard_deck.size() != static_cast<size_t>(kDeckSize)) g::standard_deck = standard_deck();
    plat::Rng& rng = plat::rng();
    std::vector<CardList> decks = shuffle_eight_decks(g::standard_deck, rng);
    save_decks(decks, dump_file::kEightDecks);
    // Changes the order of the eight decks, not the order of the cards within them.
    rng.shuffle(decks);
    save_decks(decks, dump_file::kEightShuffledDecks);
    CardList shoe = join_decks(decks);
    script_save_list(shoe, dump_file::kJoinedShoe, 0);
    shuffle_times(shoe, kShoeExtraShuffles, rng);
    script_save_list(shoe, dump_file::kShuffledShoe, 0);
    g::shoe_list = random_cut_at(shoe, draw_random_cut(rng));
    script_save_list(g::shoe_list, dump_file::kRandomCutShoe, 0);
}

void script_save_shoe_to_file() { save_fixed(g::shoe_list, dump_file::kShoeList); }

// Needs the g::shoe_list of script_generate_shoe_list, which release_shoe_build empties.
void script_arrange_cut_shoe() {
    reseed_shoe_rng();
    script_save_list(g::shoe_list, dump_file::kCutShoeFirst, 0);
    const int sep = clamp_separator(static_cast<int>(g::separator));
    // The clamped value is written back, so the global tells where the shoe was really cut.
    g::separator = sep;
    Laced l = cut_and_lace(g::shoe_list, sep, plat::rng());
    g::cut_shoe = std::move(l.cut_shoe);
    save_fixed(l.chunk, dump_file::kLaceChunk);
    script_save_list(g::cut_shoe, dump_file::kCutShoe, 0);
    // Zeroed first, so no number of the shoe before stays behind when this lacing gives fewer.
    g::lace_x.fill(0);
    // The lacing numbers go to the last kLaceChunk places of the array: number 0 lands at
    // kShoeSize - kLaceChunk. The second test stops at the array's end should there be more
    // numbers than places.
    for (size_t n = 0; n < l.lace_x.size() && kShoeSize - kLaceChunk + n < g::lace_x.size(); ++n)
        g::lace_x[kShoeSize - kLaceChunk + n] = l.lace_x[n];
    // From here on card_at deals from the new shoe. The card counter is not reset here.
    g::laced_shoe = std::move(l.laced);
    script_save_list(g::laced_shoe, dump_file::kLacedShoe, 0);
}

// clear() alone would keep the memory; shrink_to_fit asks for it back. The laced shoe stays, since
// the hands are dealt from it.
void release_shoe_build() {
    g::standard_deck.clear();
    g::standard_deck.shrink_to_fit();
    g::shoe_list.clear();
    g::shoe_list.shrink_to_fit();
}

std::string card_at(double position) {
    // Written as a negation so that NaN, which fails every comparison, is caught as well. With 416
    // cards, position 416 already gives the back.
    if (!(position >= 0) || position >= static_cast<double>(g::laced_shoe.size())) return std::string(kCardBack);
    return g::laced_shoe[static_cast<size_t>(position)];
}

// Paints a picture at its first request and finds it by name afterwards. An unknown code gives
// null.
const plat::Sprite* card_sprite(const std::string& code) {
    if (code == kCardBack) {
        if (const plat::Sprite* s = plat::sprite_get("spr_card_back")) return s;
        return plat::sprite_paint("spr_card_back", kCardW, kCardH, 1, 0, 0, [](int) { paint_back(); });
    }
    if (!is_card_code(code)) return nullptr;
    // Face pictures are named after their code; cards are placed by their top-left corner.
    if (const plat::Sprite* s = plat::sprite_get(code)) return s;
    // The code is captured by copy, so the painter does not depend on the caller's string still
    // being there.
    return plat::sprite_paint(code, kCardW, kCardH, 1, 0, 0, [code](int) { paint_face(code); });
}

// An unknown code leaves the instance's sprite as it was.
void map_sprites(plat::Instance& self, const std::string& spr) {
    if (const plat::Sprite* s = card_sprite(spr)) self.sprite = s;
}

void register_dealing_globals() {
    auto& v = plat::vars();
#define BACCARAT_REG(n) v.add(#n, &g::n);
    DEALING_NUMBERS(BACCARAT_REG)
    DEALING_STRINGS(BACCARAT_REG)
#undef BACCARAT_REG
    v.add_view("standard_deck", [] { return list_text(g::standard_deck); });
    // A view builds its text when it is asked for, so it follows the list without being registered
    // again for a new shoe.
    v.add_view("shoe_list", [] { return list_text(g::shoe_list); });
    v.add_view("cut_shoe_list", [] { return list_text(g::shoe_list); });
    v.add_view("cut_shoe_first", [] { return list_text(g::shoe_list); });
    v.add_view("cut_shoe", [] { return list_text(g::cut_shoe); });
    v.add_view("laced_shoe", [] { return list_text(g::laced_shoe); });
    v.add_view("lace_x", [] {
        std::string s;
        // Lists only the tail of the array, the places script_arrange_cut_shoe fills.
        for (int i = kShoeSize - kLaceChunk; i < kShoeSize; ++i) {
            if (i > kShoeSize - kLaceChunk) s += ',';
            s += std::to_string(g::lace_x[static_cast<size_t>(i)]);
        }
        return s;
    });
    register_sequencer_globals();
    for (const plat::Kind* k : {obj_cut_lace_burn_ctrl::static_kind(), obj_time_delays::static_kind(),
                                obj_clear_naturals::static_kind(), obj_P1::static_kind(), obj_B1::static_kind(),
                                obj_P2::static_kind(), obj_B2::static_kind(), obj_P3::static_kind(),
                                obj_B3::static_kind(), obj_scores::static_kind(), obj_black_card::static_kind()})
        plat::register_kind(k);
    // The card pictures are painted once, up front, so the first deal does no work for them.
    card_sprite(std::string(kCardBack));
    for (const std::string& c : standard_deck()) card_sprite(c);
    register_card_art();
    register_shoe_prep_art();
}

}  // namespace core
