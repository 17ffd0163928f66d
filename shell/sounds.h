// The game's sounds, made in code at start-up.
#pragma once

namespace shell {
namespace snd {
inline constexpr const char* click = "click";      // buttons
inline constexpr const char* chip = "chip";        // a chip laid on a mat (may overlap itself)
inline constexpr const char* lost = "lost";        // the lost marker (may overlap itself)
inline constexpr const char* card = "card";        // a card dealt
inline constexpr const char* shuffle = "shuffle";  // the shoe being shuffled
inline constexpr const char* won = "won";          // the method won the shoe
inline constexpr const char* bonfire = "bonfire";  // a bonfire lit
inline constexpr const char* call = "call";        // a bet advised
inline constexpr const char* alert = "alert";      // last round, rejection
inline constexpr const char* coins = "coins";      // a payout
}  // namespace snd

// Defines every sound of the list above.
void define_sounds();

}  // namespace shell
