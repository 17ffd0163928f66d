// The shoe and the hand: shoe lists, their text dumps, the card pictures and the reseeding of the
// random source at the points a shoe is built and cut.
//
// The card lists are built anew for every shoe by the shoe preparation (core/shoe_prep.h) from the
// pure rules of core/rules/cards.h; the card objects (core/card_objects.h) and the dealing
// sequencer (core/sequencer.h) read `laced_shoe` through card_at(), which never reads past its end.
#pragma once
#include <array>
#include <string>

#include "core/core_globals.h"
#include "core/rules/cards.h"
#include "platform/engine/engine.h"

// The cut position, the turned card's burn count and the burned cards dealt so far, the user's-cut
// flag.
#define DEALING_NUMBERS(X) X(separator) X(burn_val) X(burn_count) X(cut_done)
#define DEALING_STRINGS(X) X(seq_num)

namespace g {
#define BACCARAT_NUM(n) inline double n = 0;
#define BACCARAT_STR(n) inline std::string n;
DEALING_NUMBERS(BACCARAT_NUM)
DEALING_STRINGS(BACCARAT_STR)
#undef BACCARAT_NUM
#undef BACCARAT_STR

// The 52 codes in building order (after a build: the last of its eight deck shuffles).
inline core::CardList standard_deck;
// The shoe after its shuffles and the random cut (the same list is named `cut_shoe_list`, and, at
// the moment of the user's cut, `cut_shoe_first`).
inline core::CardList shoe_list;
// The shoe after the user's cut, the 52-card lace chunk last.
inline core::CardList cut_shoe;
// The dealing order: the turned card, the burned cards, then the hands.
inline core::CardList laced_shoe;
// The insertion position drawn for each lace-chunk card, indexed 364 to 415 (0 elsewhere).
inline std::array<int, core::kShoeSize> lace_x{};
}  // namespace g

namespace core {

// Registers the dealing globals (shoe lists, cut and burn numbers) by name, and paints the cards.
void register_dealing_globals();

// ---- random source ----
// Reseeds plat::rng() from entropy, as every shoe build and every cut does; while a seed was given
// (plat::rng_seed_fixed(): --seed, the tests) the seeded sequence simply goes on, so a seed
// reproduces whole sessions.
void reseed_shoe_rng();

// ---- the shoe lists ----
// A new standard deck in building order; writes "A_standard_deck.txt".
void script_generate_deck();
// A new shoe_list from standard_deck: eight deck shuffles, deck order shuffle, fourteen shuffles,
// random cut, each stage dumped to its file.
void script_generate_shoe_list();
// Writes shoe_list to "Shoe_list.txt".
void script_save_shoe_to_file();
// Writes a list to a file of the storage folder in the dump layout; append 0 replaces the file.
void script_save_list(const CardList& list, const std::string& file_name, double append);
// The user's cut at g::separator and the lacing: makes cut_shoe and laced_shoe, fills lace_x and
// writes the four cut and lacing dumps.
void script_arrange_cut_shoe();
// Releases the deck and the shoe list (the preparation controller going away).
void release_shoe_build();

// The code at a 0-based position of laced_shoe; the card back "0" outside the list, so no path can
// read past its end.
std::string card_at(double position);

// ---- card pictures ----
// The picture of a card code: the face of one of the 52 codes, the back for "0", null for others.
const plat::Sprite* card_sprite(const std::string& code);
// Sets the instance's picture from its card code; any other value leaves the picture as it is.
void map_sprites(plat::Instance& self, const std::string& spr);

}  // namespace core
